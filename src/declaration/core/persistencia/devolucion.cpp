#include "declaration/core/persistencia/devolucion.h"
#include <QSqlDriver>

namespace {

// The annex rows of ruc as `conocida` had them when loaded or saved; none,
// with the bare header, for a new declaration not saved yet.
void pDevolverAnexos(Database &db, const QString &ruc, const EstadoConocido &conocida)
{
    const QVariantList llave = fLlave(ruc);
    db.exec(QStringLiteral("DELETE FROM ACTA") + fLlaveSql(), llave);
    if (conocida.fNuncaGrabada()) {
        db.exec(QStringLiteral("DELETE FROM CAB") + fLlaveSql(), llave);
        return;
    }
    QStringList columnas;
    for (const QString &c : conocida.columnasAnexos)
        columnas << db.handle().driver()->escapeIdentifier(c, QSqlDriver::FieldName);
    QList<Registro> filas;
    for (const QVariantList &valores : conocida.anexosGuardados) {
        Registro fila{{QStringLiteral("DOC_ID_D"), llave.at(0)},
                      {QStringLiteral("TIP_DOC_D"), 6},
                      {QStringLiteral("PERIODO"), llave.at(1)},
                      {QStringLiteral("FORMULARIO"), llave.at(2)}};
        for (int i = 0; i < valores.size() && i < columnas.size(); ++i) {
            // Read back as a null of the column's type; only an empty QVariant binds NULL.
            const QVariant &x = valores.at(i);
            fila.append({columnas.at(i), x.isNull() ? QVariant() : x});
        }
        filas << fila;
    }
    db.addNewAll(QStringLiteral("ACTA"), filas);
}

} // namespace

TextosEscritura fDevolverAnexos(Database &db, const QString &ruc, bool ventanaNueva, DeclaracionLeida &leida)
{
    if (!leida.fAnexosPorDevolver(ruc, ventanaNueva))
        return {};
    const bool nueva = leida.fDe(ruc)->fNuncaGrabada();
    EscrituraVigilada e;
    e.que = QStringLiteral("La devolución de los anexos de la declaración de ") + ruc
        + QStringLiteral(" a como estaban");
    e.hecho = nueva ? QStringLiteral("La declaración sin grabar y sus anexos fueron eliminados")
                    : QStringLiteral("Los anexos de la declaración fueron devueltos a como estaban");
    e.ruc = ruc;
    // Found as the window knows it: as it left it, or, after a write it could
    // not read back, as that write may have left it.
    e.escribir = [&ruc, ventanaNueva](Database &d, const DeclaracionLeida &conocida) {
        if (conocida.fAnexosPorDevolver(ruc, ventanaNueva))
            pDevolverAnexos(d, ruc, *conocida.fDe(ruc));
    };
    const ResultadoEscritura r = fEscribirVigilada(db, e, leida);
    // Another user deleted it: nothing is left to put back.
    if (r.estado == ResultadoEscritura::Estado::Ajena && r.cambio != CambioAjeno::Eliminada)
        return {fAnexosAjenosAlSalir(nueva), QString()};
    return {QString(), r.aviso};
}

QString fAnexosAjenosAlSalir(bool nueva)
{
    if (nueva)
        return QStringLiteral("Otro usuario modificó esta declaración después de que usted grabó sus anexos en esta"
                              " ventana. Para no deshacer sus cambios, no se ha eliminado nada.");
    return QStringLiteral("Otro usuario modificó esta declaración después de que usted grabó sus anexos en esta"
                          " ventana. Para no deshacer sus cambios, sus anexos quedan como él los dejó.");
}
