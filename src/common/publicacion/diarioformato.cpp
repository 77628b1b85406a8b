#include "common/publicacion/diarioformato.h"

#include <QList>

namespace diario {

namespace {

const QByteArray kCabecera = "QX-DIARIO 3";

QByteArray fCampo(const QByteArray &valor)
{
    return valor.isEmpty() ? QByteArray("-") : valor.toPercentEncoding(QByteArray(), "-");
}

QByteArray fValor(const QByteArray &campo)
{
    return campo == "-" ? QByteArray() : QByteArray::fromPercentEncoding(campo);
}

bool fIndice(const QByteArray &campo, size_t limite, size_t *i)
{
    bool ok = false;
    const qulonglong v = campo.toULongLong(&ok);
    *i = size_t(v);
    return ok && v < limite;
}

bool fId(const QList<QByteArray> &c, int desde, fileid::FileId *id)
{
    return c.size() >= desde + 3 && fileid::parse(c[desde], c[desde + 1], c[desde + 2], id);
}

} // namespace

QByteArray fCabecera(const QByteArray &base)
{
    return kCabecera + ' ' + base + '\n';
}

QByteArray fLineaCarpeta(int k, const fileid::FileId &id)
{
    return "CARPETA " + QByteArray::number(k) + ' ' + fileid::text(id) + '\n';
}

QByteArray fLineaTemporales(int k, const QByteArray &nombre, const fileid::FileId &id)
{
    return "TEMPORALES " + QByteArray::number(k) + ' ' + fCampo(nombre) + ' ' + fileid::text(id) + '\n';
}

QByteArray fLineaNombre(const Nombre &n)
{
    QByteArray l = "NOMBRE " + QByteArray(n.sinReemplazo ? "N " : "R ") + QByteArray::number(n.carpeta)
                   + (n.desdeTemporales ? " T " : " C ") + fileid::text(n.archivo) + ' ' + fCampo(n.desde) + ' '
                   + fCampo(n.hacia);
    if (!n.sinReemplazo)
        l += ' ' + fileid::text(n.reemplazado) + ' ' + fCampo(n.copia);
    return l + '\n';
}

QByteArray fLineaCopia(size_t i, const fileid::FileId &id)
{
    return "COPIA " + QByteArray::number(quint64(i)) + ' ' + fileid::text(id) + '\n';
}

QByteArray fLineaReserva(size_t i)
{
    return "RESERVA " + QByteArray::number(quint64(i)) + '\n';
}

QByteArray fLineaReserva(size_t i, const fileid::FileId &id)
{
    return "RESERVA " + QByteArray::number(quint64(i)) + ' ' + fileid::text(id) + '\n';
}

bool fLeer(const QByteArray &datos, Contenido *c, QString *porque)
{
    QList<QByteArray> lineas = datos.split('\n');
    lineas.removeLast();
    if (lineas.isEmpty())
        return true;
    const QList<QByteArray> cabecera = lineas.first().split(' ');
    if (cabecera.size() != 3 || cabecera[0] + ' ' + cabecera[1] != kCabecera || cabecera[2].isEmpty()) {
        *porque = QStringLiteral("no es un diario de esta versión");
        return false;
    }
    c->base = cabecera[2];
    for (int i = 1; i < lineas.size(); ++i) {
        const QList<QByteArray> f = lineas[i].split(' ');
        size_t k = 0;
        bool ok = false;
        if (f.first() == "CARPETA" && f.size() == 5) {
            CarpetaAnotada a;
            ok = fIndice(f[1], c->carpetas.size() + 1, &k) && k == c->carpetas.size() && fId(f, 2, &a.id);
            if (ok)
                c->carpetas.push_back(a);
        } else if (f.first() == "TEMPORALES" && f.size() == 6 && fIndice(f[1], c->carpetas.size(), &k)) {
            CarpetaAnotada &a = c->carpetas[k];
            ok = a.temporales.isEmpty() && fId(f, 3, &a.idTemporales);
            a.temporales = fValor(f[2]);
            ok = ok && !a.temporales.isEmpty();
        } else if (f.first() == "NOMBRE" && f.size() >= 9) {
            Nombre n;
            n.sinReemplazo = f[1] == "N";
            ok = (n.sinReemplazo ? f.size() == 9 : f[1] == "R" && f.size() == 13)
                 && fIndice(f[2], c->carpetas.size(), &k) && (f[3] == "C" || f[3] == "T") && fId(f, 4, &n.archivo);
            n.carpeta = int(k);
            n.desdeTemporales = f[3] == "T";
            n.desde = fValor(f[7]);
            n.hacia = fValor(f[8]);
            if (ok && !n.sinReemplazo) {
                ok = fId(f, 9, &n.reemplazado);
                n.copia = fValor(f[12]);
                n.copiaId = n.reemplazado;
                ok = ok && n.copia.isEmpty() != n.reemplazado.valid();
            }
            if (ok)
                c->nombres.push_back(n);
        } else if (f.first() == "COPIA" && f.size() == 5 && fIndice(f[1], c->nombres.size(), &k)) {
            Nombre &n = c->nombres[k];
            ok = !n.copia.isEmpty() && fId(f, 2, &n.copiaId);
        } else if (f.first() == "RESERVA" && (f.size() == 2 || f.size() == 5) && fIndice(f[1], c->nombres.size(), &k)
                   && c->nombres[k].sinReemplazo) {
            Nombre &n = c->nombres[k];
            n.reservaAnunciada = true;
            ok = f.size() == 2 || fId(f, 2, &n.reserva);
        }
        if (!ok) {
            *porque = QStringLiteral("su línea %1 no se entiende").arg(i + 1);
            return false;
        }
    }
    return true;
}

} // namespace diario
