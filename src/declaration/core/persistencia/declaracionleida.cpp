#include "declaration/core/persistencia/declaracionleida.h"
#include "declaration/core/persistencia/grabacion.h"
#include "platform/database.h"
#include "platform/vbruntime.h"

namespace {

// Every column of the declaration's rows; the detail and annex rows leave
// out the key, which every row read shares. cNumero first: it tells the
// bare header.
const QString kCabecera = QStringLiteral("SELECT cNumero, DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, fec_pro,"
                                         " bcolibrad, nrocheque, cheque, efectivo, rectifica, estado");
// A send's header also holds what the host and the order number wrote.
const QString kCabeceraEnviada = QStringLiteral(", CORREL, NORDEN, FEC_ENV, CONTROL");
// By box: a box has one row per declaration.
const QString kDetalle = QStringLiteral("SELECT Casilla, i_valor, idcasilla, cNumero FROM ");
// By month and type: one row each.
const QString kAnexos = QStringLiteral("SELECT per_pag, tipo_asist, saluti, compen, otrcre, pago_r, pago_iean_r,"
                                       " pago_iean, fec_pago, FACTOR, cNumero FROM ");

// Each value's type and text, Null apart from "", one after another.
void pAgregarFilas(QByteArray &b, const QList<QVariantList> &filas)
{
    for (const QVariantList &fila : filas) {
        for (const QVariant &v : fila) {
            b += char(v.typeId());
            if (v.isNull()) {
                b += '\x18';
            } else {
                const QString t = v.toString();
                b.append(reinterpret_cast<const char *>(t.utf16()), t.size() * qsizetype(sizeof(char16_t)));
            }
            b += '\x1f';
        }
        b += '\x1e';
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
    const QList<QVariantList> cab = db.selectValues(
        kCabecera + (t.porCorrel ? kCabeceraEnviada : QString()) + QStringLiteral(" FROM ") + t.cabecera + condicion,
        llave);
    const QList<QVariantList> det =
        db.selectValues(kDetalle + t.detalle + condicion + QStringLiteral(" ORDER BY Casilla") + desempate, llave);
    const QList<QVariantList> anexos = db.selectValues(
        kAnexos + t.anexos + condicion + QStringLiteral(" ORDER BY per_pag, tipo_asist") + desempate, llave);

    DeclaracionGuardada g;
    // The header an annex calculator writes before the first save is no
    // declaration until the calculator's rows are under it.
    const bool desnuda = cab.size() == 1 && vb::Trim(vb::CStr(cab.first().at(0))) == QLatin1String("0");
    if (det.isEmpty() && (cab.isEmpty() || (desnuda && anexos.isEmpty())))
        return g;
    g.cabeceraSola = desnuda && det.isEmpty();
    QByteArray &b = g.huella;
    b.reserve(16 * 12 * cab.size() + 48 * det.size() + 40 * anexos.size());
    pAgregarFilas(b, cab);
    b += '\x1d';
    pAgregarFilas(b, det);
    b += '\x1d';
    pAgregarFilas(b, anexos);
    return g;
}

QByteArray fHuellaDeclaracion(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    return fDeclaracionGuardada(db, ruc, t).huella;
}

DeclaracionLeida fDeclaracionLeida(const Database &db, const QString &ruc, const TablasDeclaracion &t)
{
    const DeclaracionGuardada g = fDeclaracionGuardada(db, ruc, t);
    return {ruc, g.huella, g.cabeceraSola};
}

CambioAjeno fCambio(const DeclaracionGuardada &ahora, const QString &ruc, const DeclaracionLeida &leida)
{
    // A stored declaration's window reads it when it opens; a new one's
    // knows of none until it or its calculator writes.
    const QByteArray esperada = leida.ruc == ruc ? leida.huella : QByteArray();
    if (ahora.huella == esperada)
        return CambioAjeno::Ninguno;
    if (esperada.isEmpty())
        return ahora.cabeceraSola ? CambioAjeno::Anexos : CambioAjeno::Registrada;
    return ahora.huella.isEmpty() ? CambioAjeno::Eliminada : CambioAjeno::Modificada;
}

QString fEliminadaAlConfirmar()
{
    return QStringLiteral("Otro usuario eliminó esta declaración mientras usted confirmaba su eliminación.");
}

QString fCambioAjeno(const Database &db, const QString &ruc, const DeclaracionLeida &leida)
{
    switch (fCambio(fDeclaracionGuardada(db, ruc), ruc, leida)) {
    case CambioAjeno::Ninguno:
        return QString();
    case CambioAjeno::Registrada:
        return QStringLiteral("Otro usuario grabó una declaración de este contribuyente después de que usted abrió"
                              " esta ventana. Para no reemplazarla, no se ha grabado nada: salga sin grabar y ábrala"
                              " con la opción modificar declaración.");
    case CambioAjeno::Anexos:
        return QStringLiteral("Otro usuario está registrando una declaración de este contribuyente y grabó sus anexos"
                              " después de que usted abrió esta ventana. Para no tomar ni reemplazar sus importes, no"
                              " se ha grabado nada: salga sin grabar.");
    case CambioAjeno::Eliminada:
        return QStringLiteral("Otro usuario eliminó esta declaración después de que usted la abrió o la grabó en"
                              " esta ventana. No se ha grabado nada: salga sin grabar y, si aún la necesita,"
                              " regístrela con la opción nueva declaración.");
    case CambioAjeno::Modificada:
        break;
    }
    return QStringLiteral("Otro usuario modificó esta declaración después de que usted la abrió o la grabó en esta"
                          " ventana. Para no deshacer sus cambios, no se ha grabado nada: salga sin grabar y vuelva"
                          " a abrirla con la opción modificar declaración.");
}
