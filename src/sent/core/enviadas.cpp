/*
 * Lists the sent declarations the chooser shows, deletes one send and stores its order number,
 * always working on HCAB, HDET and HACTA rows selected by kLlave. Both writes go through
 * fEscribirVigilada with an EscrituraVigilada. Its propia check re-reads the stored NORDEN through
 * fNumeroOrdenGuardado and compares it with what the screen showed; only when that check passes
 * does escribir change rows. The state fEscribirVigilada reports (Escrita, Propia or Ajena) is
 * then turned into texts or a RegistroOrden for the caller.
 */
#include "enviadas.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QSqlRecord>
#include <optional>

namespace {

// Four placeholders, bound by llave in the order docIdD, gsPeriodo, gsFormulario, correl; the
// document type is fixed in the text.
const QString kLlave = QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=? AND CORREL=?");

const QString kNumeroOrdenAjenoEnLista = QStringLiteral(
    "Otro usuario registró un número de orden en esta declaración enviada después de que la lista la mostró. Para"
    " no perderlo, no se ha eliminado nada: si aún desea eliminarla, vuelva a elegir Eliminar.");

// gsPeriodo and gsFormulario are read at call time, not captured earlier.
QVariantList llave(const QString &docIdD, const QString &correl)
{
    return {docIdD, gsPeriodo, gsFormulario, correl};
}

// A value that is not a valid date keeps its text form instead of being dropped.
QString fecha(const QVariant &v)
{
    const QDate d = Database::toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : vb::CStr(v);
}

} // namespace

QList<DeclaracionEnviada> fDeclaracionesEnviadas(const Database &db)
{
    // CONT supplies the name and the user filter; rowid orders a RUC's sends by insertion.
    const QList<QSqlRecord> filas = db.select(
        QStringLiteral("SELECT A.DOC_ID_D, B.NOMBRE, A.PERIODO, A.FORMULARIO, A.NORDEN, A.FEC_ENV, A.CONTROL,"
                       " A.CORREL FROM HCAB AS A, CONT AS B"
                       " WHERE A.DOC_ID_D=B.DOC_ID_D AND A.TIP_DOC_D=6 AND B.TIP_DOC_D=6 AND"
                       " A.PERIODO=? AND A.FORMULARIO=? AND B.USUARIO=?"
                       " ORDER BY A.DOC_ID_D ASC, A.rowid"),
        {gsPeriodo, gsFormulario, gsUsuario});
    QList<DeclaracionEnviada> l;
    l.reserve(filas.size());
    for (const QSqlRecord &r : filas)
        l.append({vb::CStr(r.value(0)), vb::CStr(r.value(1)), vb::CStr(r.value(2)), vb::CStr(r.value(3)),
                  vb::CStr(r.value(4)), fecha(r.value(5)), vb::CStr(r.value(6)), vb::CStr(r.value(7))});
    return l;
}

namespace {

// HACTA, HDET and HCAB, in that order.
void pBorrarEnvio(Database &db, const QString &docIdD, const QString &correl)
{
    // One bound list serves all three statements, since they share the key.
    const QVariantList p = llave(docIdD, correl);
    db.exec(QStringLiteral("DELETE FROM HACTA") + kLlave, p);
    db.exec(QStringLiteral("DELETE FROM HDET") + kLlave, p);
    db.exec(QStringLiteral("DELETE FROM HCAB") + kLlave, p);
}

// The order number of the send as the chooser lists it; nullopt without its row.
std::optional<QString> fNumeroOrdenGuardado(const Database &db, const QString &docIdD, const QString &correl)
{
    // Only the first row's first column is read; the NORDEN comes back as text.
    const QList<QVariantList> filas = db.selectValues(QStringLiteral("SELECT NORDEN FROM HCAB") + kLlave,
                                                      llave(docIdD, correl));
    if (filas.isEmpty())
        return std::nullopt;
    return vb::CStr(filas.first().first());
}

} // namespace

TextosEscritura fEliminarEnviada(Database &db, const DeclaracionEnviada &mostrada, DeclaracionLeida preguntada)
{
    // Filled by propia and read only when the write was refused as Propia.
    QString motivo;
    EscrituraVigilada e;
    e.que = QStringLiteral("La eliminación de la declaración enviada de ") + vb::Trim(mostrada.docIdD)
        + QStringLiteral(" (correlativo ") + mostrada.correl + QLatin1Char(')');
    e.hecho = QStringLiteral("La declaración enviada fue eliminada");
    e.ruc = mostrada.docIdD;
    e.tablas = TablasDeclaracion::enviada(mostrada.correl);
    // A number another user registered after the list showed the send is
    // not deleted unseen.
    e.propia = [&](Database &d) {
        const std::optional<QString> guardado = fNumeroOrdenGuardado(d, mostrada.docIdD, mostrada.correl);
        if (!guardado)
            motivo = fEliminadaAlConfirmar();
        else if (vb::Trim(*guardado) != vb::Trim(mostrada.norden))
            motivo = kNumeroOrdenAjenoEnLista;
        return motivo.isEmpty();
    };
    e.escribir = [&](Database &d, const DeclaracionLeida &) { pBorrarEnvio(d, mostrada.docIdD, mostrada.correl); };
    const ResultadoEscritura r = fEscribirVigilada(db, e, preguntada);
    switch (r.estado) {
    case ResultadoEscritura::Estado::Escrita:
        return {QString(), r.aviso};
    case ResultadoEscritura::Estado::Propia:
        return {motivo, QString()};
    case ResultadoEscritura::Estado::Ajena:
        break;
    }
    return {fTextoCambioAlEliminar(r.cambio), QString()};
}

double fNumeroOrden(const QString &texto)
{
    // Val reads the leading number: "  0042abc" gives 42 and "" gives 0.
    return vb::Val(vb::Trim(texto));
}

ResultadoRegistro fRegistrarNumeroOrden(Database &db, const QString &docIdD, const QString &correl, double norden,
                                        EnvioLeido &leido)
{
    // A viewer whose load failed knows nothing it could check.
    if (leido.filas.ruc() != docIdD)
        return {RegistroOrden::SinLeer, QString()};
    RegistroOrden motivo = RegistroOrden::Registrado;
    QString antes, escrito;
    EscrituraVigilada e;
    e.que = QStringLiteral("El registro del número de orden de la declaración enviada de ") + vb::Trim(docIdD)
        + QStringLiteral(" (correlativo ") + correl + QLatin1Char(')');
    e.hecho = QStringLiteral("El número de orden fue registrado");
    e.ruc = docIdD;
    e.tablas = TablasDeclaracion::enviada(correl);
    // The number the viewer showed is the chooser's: another user's
    // registered after the list read it is not replaced unseen. After a
    // registration it could not read back, the number it wrote is the
    // viewer's too.
    e.propia = [&](Database &d) {
        const std::optional<QString> guardado = fNumeroOrdenGuardado(d, docIdD, correl);
        if (!guardado)
            motivo = RegistroOrden::SinEnvio;
        else if (vb::Trim(*guardado) != vb::Trim(leido.norden)
                 && (leido.nordenIncierto.isNull() || vb::Trim(*guardado) != vb::Trim(leido.nordenIncierto)))
            motivo = RegistroOrden::CambioAjeno;
        return motivo == RegistroOrden::Registrado;
    };
    e.escribir = [&](Database &d, const DeclaracionLeida &) {
        // Reading before and after the UPDATE records the stored text of the double actually
        // written, not the number passed in.
        antes = fNumeroOrdenGuardado(d, docIdD, correl).value_or(QString());
        d.exec(QStringLiteral("UPDATE HCAB SET NORDEN=?") + kLlave, QVariantList{norden} + llave(docIdD, correl));
        escrito = fNumeroOrdenGuardado(d, docIdD, correl).value_or(QString());
    };
    ResultadoEscritura r;
    try {
        r = fEscribirVigilada(db, e, leido.filas);
    } catch (const DbError &) {
        // Not known whether it was stored: the number found before it
        // (the viewer's, checked above) or the one written.
        if (leido.filas.fIncierta() && !escrito.isNull()) {
            leido.norden = antes;
            leido.nordenIncierto = escrito;
        }
        throw;
    }
    switch (r.estado) {
    case ResultadoEscritura::Estado::Escrita:
        leido.norden = escrito;
        leido.nordenIncierto.clear();
        return {RegistroOrden::Registrado, r.aviso};
    case ResultadoEscritura::Estado::Propia:
        return {motivo, QString()};
    case ResultadoEscritura::Estado::Ajena:
        break;
    }
    // A send deleted by another user is SinEnvio; any other outside change is CambioAjeno.
    return {r.cambio == CambioAjeno::Eliminada ? RegistroOrden::SinEnvio : RegistroOrden::CambioAjeno, QString()};
}
