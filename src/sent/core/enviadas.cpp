#include "enviadas.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include <QSqlRecord>
#include <optional>

namespace {

const QString kLlave = QStringLiteral(" WHERE DOC_ID_D=? AND TIP_DOC_D=6 AND PERIODO=? AND FORMULARIO=? AND CORREL=?");

QVariantList llave(const QString &docIdD, const QString &correl)
{
    return {docIdD, gsPeriodo, gsFormulario, correl};
}

QString fecha(const QVariant &v)
{
    const QDate d = Database::toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : vb::CStr(v);
}

} // namespace

QList<DeclaracionEnviada> fDeclaracionesEnviadas(const Database &db)
{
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
    const QVariantList p = llave(docIdD, correl);
    db.exec(QStringLiteral("DELETE FROM HACTA") + kLlave, p);
    db.exec(QStringLiteral("DELETE FROM HDET") + kLlave, p);
    db.exec(QStringLiteral("DELETE FROM HCAB") + kLlave, p);
}

// The order number of the send as the chooser lists it; nullopt without its row.
std::optional<QString> fNumeroOrdenGuardado(const Database &db, const QString &docIdD, const QString &correl)
{
    const QList<QVariantList> filas = db.selectValues(QStringLiteral("SELECT NORDEN FROM HCAB") + kLlave,
                                                      llave(docIdD, correl));
    if (filas.isEmpty())
        return std::nullopt;
    return vb::CStr(filas.first().first());
}

} // namespace

QString fEliminarEnviada(Database &db, const DeclaracionEnviada &mostrada)
{
    Transaction t(db, true);
    // Looked at under the write lock: a number another user registered after
    // the list showed the send is not deleted unseen.
    const std::optional<QString> guardado = fNumeroOrdenGuardado(db, mostrada.docIdD, mostrada.correl);
    if (!guardado)
        return fEliminadaAlConfirmar();
    if (vb::Trim(*guardado) != vb::Trim(mostrada.norden))
        return QStringLiteral("Otro usuario registró un número de orden en esta declaración enviada después de que"
                              " la lista la mostró. Para no perderlo, no se ha eliminado nada: si aún desea"
                              " eliminarla, vuelva a elegir Eliminar.");
    pBorrarEnvio(db, mostrada.docIdD, mostrada.correl);
    t.commit();
    return QString();
}

double fNumeroOrden(const QString &texto)
{
    return vb::Val(vb::Trim(texto));
}

namespace {

int fEscribirNumeroOrden(Database &db, const QString &docIdD, const QString &correl, double norden)
{
    return db.exec(QStringLiteral("UPDATE HCAB SET NORDEN=?") + kLlave, QVariantList{norden} + llave(docIdD, correl));
}

} // namespace

bool fRegistrarNumeroOrden(Database &db, const QString &docIdD, const QString &correl, double norden)
{
    Transaction t(db, true);
    if (fEscribirNumeroOrden(db, docIdD, correl, norden) == 0)
        return false;
    t.commit();
    return true;
}

RegistroOrden fRegistrarNumeroOrden(Database &db, const QString &docIdD, const QString &correl, double norden,
                                    EnvioLeido &leido)
{
    Transaction t(db, true);
    // Looked at under the write lock: no other registration comes in between.
    const std::optional<QString> guardado = fNumeroOrdenGuardado(db, docIdD, correl);
    if (!guardado)
        return RegistroOrden::SinEnvio;
    const TablasDeclaracion envio = TablasDeclaracion::enviada(correl);
    if (vb::Trim(*guardado) != vb::Trim(leido.norden) || leido.filas.ruc != docIdD
        || fHuellaDeclaracion(db, docIdD, envio) != leido.filas.huella)
        return RegistroOrden::CambioAjeno;
    if (fEscribirNumeroOrden(db, docIdD, correl, norden) == 0)
        return RegistroOrden::SinEnvio;
    EnvioLeido escrito{fDeclaracionLeida(db, docIdD, envio), fNumeroOrdenGuardado(db, docIdD, correl).value_or(QString())};
    t.commit();
    leido = escrito;
    return RegistroOrden::Registrado;
}
