#include "declaration/core/persistencia/declaracionleida.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QHash>
#include <QSqlDriver>

QString fLlaveSql()
{
    return QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=?");
}

QVariantList fLlave(const QString &ruc)
{
    return {ruc, gsPeriodo, gsFormulario};
}

bool fMismaColumna(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        if (x != y && !(x < 128 && y < 128 && QChar::toLower(x) == QChar::toLower(y)))
            return false;
    }
    return true;
}

namespace {

// What is read of a table once per database file (not per path as given),
// and kept only when the read succeeded. Handed out as a copy (its lists are
// shared): a later insert may move the hash's entries.
template <class T, class Leer>
T fUnaVezPorTabla(QHash<QString, T> &hechas, const Database &db, const QString &tabla, Leer leer)
{
    const QString clave = db.canonicalPath() + QChar(0x1f) + tabla;
    auto it = hechas.constFind(clave);
    if (it == hechas.constEnd())
        it = hechas.insert(clave, leer());
    return *it;
}

} // namespace

QStringList fColumnasTabla(const Database &db, const QString &tabla)
{
    static QHash<QString, QStringList> columnas;
    return fUnaVezPorTabla(columnas, db, tabla, [&] {
        QStringList nombres;
        for (const QVariantList &fila :
             db.selectValues(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabla}))
            nombres << fila.first().toString();
        // An error, not an answer: a table missing for a moment is read again next time.
        if (nombres.isEmpty())
            throw DbError(dberr::ErrorSql, QStringLiteral("Error en la instrucción SQL (no such table: %1).").arg(tabla));
        return nombres;
    });
}

namespace {

// The columns every row read under one key shares.
bool esDeLaLlave(const QString &columna)
{
    for (const char *c : {"DOC_ID_D", "TIP_DOC_D", "PERIODO", "FORMULARIO"})
        if (fMismaColumna(columna, QLatin1String(c)))
            return true;
    return false;
}

// The columns of tabla compared, key left out, and "SELECT" with them.
struct Comparadas {
    QStringList columnas;
    QString select;
};

// Built once per table, as its columns are read once.
Comparadas fComparadas(const Database &db, const QString &tabla)
{
    static QHash<QString, Comparadas> hechas;
    return fUnaVezPorTabla(hechas, db, tabla, [&] {
        Comparadas c;
        QStringList nombres;
        for (const QString &n : fColumnasTabla(db, tabla)) {
            if (esDeLaLlave(n))
                continue;
            c.columnas << n;
            nombres << db.handle().driver()->escapeIdentifier(n, QSqlDriver::FieldName);
        }
        c.select = QStringLiteral("SELECT ") + nombres.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla;
        return c;
    });
}

void pAgregarEntero(QByteArray &b, qint32 n)
{
    b.append(reinterpret_cast<const char *>(&n), sizeof n);
}

// The number of rows, then each value's type and length (-1 for Null) before
// its text: no run of characters reads the same in another column or row.
void pAgregarFilas(QByteArray &b, const QList<QVariantList> &filas)
{
    pAgregarEntero(b, qint32(filas.size()));
    for (const QVariantList &fila : filas) {
        for (const QVariant &v : fila) {
            pAgregarEntero(b, v.typeId());
            if (v.isNull()) {
                pAgregarEntero(b, -1);
                continue;
            }
            // Bytes as stored: read as text, any two invalid sequences would be alike.
            if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray bytes = v.toByteArray();
                pAgregarEntero(b, qint32(bytes.size()));
                b.append(bytes);
                continue;
            }
            const QString t = v.toString();
            const qsizetype largo = t.size() * qsizetype(sizeof(char16_t));
            pAgregarEntero(b, qint32(largo));
            b.append(reinterpret_cast<const char *>(t.utf16()), largo);
        }
    }
}

} // namespace

TablasDeclaracion TablasDeclaracion::enviada(const QString &correl)
{
    TablasDeclaracion t;
    t.cabecera = QStringLiteral("HCAB");
    t.detalle = QStringLiteral("HDET");
    t.anexos = QStringLiteral("HACTA");
    t.porCorrel = true;
    t.correl = correl;
    return t;
}

QString TablasDeclaracion::condicion() const
{
    return fLlaveSql() + (porCorrel ? QStringLiteral(" AND CORREL=?") : QString());
}

QVariantList TablasDeclaracion::llave(const QString &ruc) const
{
    QVariantList p = fLlave(ruc);
    if (porCorrel)
        p << correl;
    return p;
}

DeclaracionGuardada fDeclaracionGuardada(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    const QVariantList llave = t.llave(ruc);
    const QString condicion = t.condicion();
    // HDET and HACTA have no unique key: rows of one box or month keep the
    // order they were added in.
    const QString desempate = t.porCorrel ? QStringLiteral(", rowid") : QString();
    const Comparadas cc = fComparadas(db, t.cabecera);
    const Comparadas cd = fComparadas(db, t.detalle);
    const Comparadas ca = fComparadas(db, t.anexos);
    const QList<QVariantList> cab = db.selectValues(cc.select + condicion, llave);
    const QList<QVariantList> det =
        db.selectValues(cd.select + condicion + QStringLiteral(" ORDER BY Casilla") + desempate, llave);
    QList<QVariantList> anexos =
        db.selectValues(ca.select + condicion + QStringLiteral(" ORDER BY per_pag, tipo_asist") + desempate, llave);

    DeclaracionGuardada g;
    // The header an annex calculator writes before the first save is no
    // declaration until the calculator's rows are under it.
    qsizetype numero = 0;
    while (numero < cc.columnas.size() && !fMismaColumna(cc.columnas.at(numero), QStringLiteral("cNumero")))
        ++numero;
    const bool desnuda = cab.size() == 1 && numero < cc.columnas.size()
        && vb::Trim(vb::CStr(cab.first().at(numero))) == QLatin1String("0");
    if (det.isEmpty() && (cab.isEmpty() || (desnuda && anexos.isEmpty())))
        return g;
    g.cabeceraSola = desnuda && det.isEmpty();
    QByteArray &b = g.huella;
    b.reserve(12 + 16 * 16 * cab.size() + 64 * det.size() + 48 * anexos.size());
    pAgregarFilas(b, cab);
    pAgregarFilas(b, det);
    pAgregarFilas(b, anexos);
    g.columnasAnexos = ca.columnas;
    g.anexos = std::move(anexos);
    return g;
}

DeclaracionLeida::DeclaracionLeida(const QString &ruc, DeclaracionGuardada g)
    : m_ruc(ruc), m_huella(g.huella), m_cabeceraSola(g.cabeceraSola), m_huellaGuardada(std::move(g.huella)),
      m_columnasAnexos(std::move(g.columnasAnexos)), m_anexosGuardados(std::move(g.anexos))
{
}

const DeclaracionLeida *DeclaracionLeida::fDe(const QString &ruc) const
{
    if (ruc == m_ruc)
        return this;
    const auto i = m_otras.find(ruc);
    return i == m_otras.end() ? nullptr : i->second.get();
}

QStringList DeclaracionLeida::fContribuyentes() const
{
    QStringList l;
    if (!m_ruc.isEmpty())
        l << m_ruc;
    for (const auto &o : m_otras)
        l << o.first;
    return l;
}

void DeclaracionLeida::pPasarA(const QString &ruc)
{
    if (ruc == m_ruc)
        return;
    auto otras = std::move(m_otras);
    m_otras.clear();
    std::shared_ptr<const DeclaracionLeida> previa;
    if (const auto i = otras.find(ruc); i != otras.end()) {
        previa = std::move(i->second);
        otras.erase(i);
    }
    if (!m_ruc.isEmpty()) {
        const QString antes = m_ruc;
        otras[antes] = std::make_shared<const DeclaracionLeida>(std::move(*this));
    }
    // Knowing none of ruc's, the window expects none stored and had none loaded.
    *this = previa ? *previa : DeclaracionLeida();
    m_ruc = ruc;
    m_otras = std::move(otras);
}

void DeclaracionLeida::pTomar(const DeclaracionLeida &otra)
{
    auto otras = std::move(m_otras);
    *this = otra;
    m_otras = std::move(otras);
}

void DeclaracionLeida::pTrasGrabar(const DeclaracionLeida &ahora)
{
    pPasarA(ahora.m_ruc);
    pTomar(ahora);
    m_incierta.reset();
}

void DeclaracionLeida::pTrasAnexos(const DeclaracionLeida &ahora)
{
    pPasarA(ahora.m_ruc);
    m_huella = ahora.m_huella;
    m_cabeceraSola = ahora.m_cabeceraSola;
    m_incierta.reset();
}

void DeclaracionLeida::pTrasIncierta(const DeclaracionLeida &escrita, bool anexos)
{
    pPasarA(escrita.m_ruc);
    DeclaracionLeida otra;
    otra.pTomar(*this);
    if (anexos)
        otra.pTrasAnexos(escrita);
    else
        otra.pTrasGrabar(escrita);
    m_incierta = std::make_shared<const DeclaracionLeida>(std::move(otra));
}

CambioAjeno DeclaracionLeida::fComparar(const DeclaracionGuardada &ahora, const QString &ruc)
{
    // A stored declaration's window reads it when it opens; a new one's
    // knows of none until it or its calculator writes.
    pPasarA(ruc);
    if (ahora.huella == m_huella) {
        m_incierta.reset();
        return CambioAjeno::Ninguno;
    }
    if (m_incierta && ahora.huella == m_incierta->m_huella) {
        const std::shared_ptr<const DeclaracionLeida> escrita = std::move(m_incierta);
        pTomar(*escrita);
        return CambioAjeno::Ninguno;
    }
    if (m_huella.isEmpty())
        return ahora.cabeceraSola ? CambioAjeno::Anexos : CambioAjeno::Registrada;
    return ahora.huella.isEmpty() ? CambioAjeno::Eliminada : CambioAjeno::Modificada;
}

bool DeclaracionLeida::fAnexosPorDevolver(const QString &ruc, bool ventanaNueva) const
{
    // A new declaration never saved loses its bare header with the rows,
    // but only the one this window's calculator stored: a window whose
    // calculators stored nothing for this taxpayer removes nothing.
    const DeclaracionLeida *d = ruc.isEmpty() ? nullptr : fDe(ruc);
    if (!d)
        return false;
    const bool propios = d->m_huella != d->m_huellaGuardada
        && (!d->fNuncaGrabada() || (ventanaNueva && d->m_cabeceraSola));
    return propios || (d->m_incierta && d->m_incierta->fAnexosPorDevolver(ruc, ventanaNueva));
}

DeclaracionLeida fDeclaracionLeidaAhora(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    return DeclaracionLeida(ruc, fDeclaracionGuardada(db, ruc, t));
}

DeclaracionLeida fDeclaracionLeida(Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    // One read: a write landing between the three tables' reads would
    // leave a state the declaration never had. Nothing to commit: the
    // scope's end lets the read lock go.
    const Transaction lectura(db, false);
    return fDeclaracionLeidaAhora(db, ruc, t);
}
