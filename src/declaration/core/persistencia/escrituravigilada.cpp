/*
 * Runs one declaration write inside a write transaction and commits it only while the stored rows
 * still match what the window knows. Inside the transaction it first runs the caller's own check,
 * then compares, writes, reads the result back and commits. A COMMIT that throws is settled by
 * reading the stored rows again in a fresh read transaction and comparing fingerprints. Every
 * outcome that counts as written moves `leida` on, so the window's next write is compared against
 * the state this one left. The file also holds the texts shown when another user's change stopped
 * a write.
 */
#include "declaration/core/persistencia/escrituravigilada.h"
#include "common/avisoconfirmar.h"
#include "platform/runlog.h"
#include <optional>


ResultadoEscritura fEscribirVigilada(Database &db, const EscrituraVigilada &e, DeclaracionLeida &leida)
{
    ResultadoEscritura r;
    // Held in an optional so the catch below can end the failed write transaction with reset()
    // before opening a read transaction on the same connection.
    std::optional<Transaction> t(std::in_place, db, true);
    // Looked at under the write lock: no other user's write comes in between.
    if (e.propia && !e.propia(db)) {
        r.estado = ResultadoEscritura::Estado::Propia;
        return r;
    }
    // Compared after the lock is taken; returning early on any difference destroys the transaction
    // uncommitted, so nothing is written.
    r.cambio = leida.fComparar(fDeclaracionGuardada(db, e.ruc, e.tablas), e.ruc);
    if (r.cambio != CambioAjeno::Ninguno) {
        r.estado = ResultadoEscritura::Estado::Ajena;
        return r;
    }
    e.escribir(db, leida);
    // Read back before the commit, inside the same transaction, so `nueva` is exactly what the
    // commit makes durable.
    DeclaracionGuardada escrita = fDeclaracionGuardada(db, e.ruc, e.tablas);
    // Copied out because `escrita` is moved into `nueva` on the next line, and the fingerprint is
    // still needed if the commit fails.
    const QByteArray huellaEscrita = escrita.huella;
    const DeclaracionLeida nueva(e.ruc, std::move(escrita));
    try {
        t->commit();
    } catch (const DbError &error) {
        // The COMMIT may have taken effect before it failed (its rows on
        // the disk, the folder's sync failing after): what is stored now
        // says whether this write happened.
        t.reset();
        // Stays empty when the reread itself throws, which marks the outcome as unknown.
        std::optional<DeclaracionGuardada> ahora;
        try {
            const Transaction lectura(db, false);
            ahora = fDeclaracionGuardada(db, e.ruc, e.tablas);
        } catch (const DbError &) {
        }
        if (!ahora) {
            // Nobody can tell: the window's next write takes either state as its own.
            leida.pTrasIncierta(nueva, e.anexos);
            throw error;
        }
        // A different fingerprint means this write's rows are not what is stored, so it did not
        // happen; the error is rethrown and `leida` is left as it was.
        if (ahora->huella != huellaEscrita)
            throw error;
        runlog::write(QStringLiteral("%1 se realizó, aunque la base de datos informó el error %2 al confirmar los"
                                     " cambios: %3")
                          .arg(e.que)
                          .arg(error.number)
                          .arg(error.description));
        r.aviso = fAvisoAlConfirmar(e.hecho, error);
    }
    // Reached after a clean commit or a failed one confirmed by the reread; `nueva` becomes the
    // window's known state either way.
    if (e.anexos)
        leida.pTrasAnexos(nueva);
    else
        leida.pTrasGrabar(nueva);
    return r;
}

QStringList TextosEscritura::fTextos() const
{
    QStringList l;
    // Order is fixed: the other user's change first, then the commit warning; with only `aviso`
    // set the list has one element.
    for (const QString &t : {ajeno, aviso})
        if (!t.isEmpty())
            l << t;
    return l;
}

QString fTextoCambioAjeno(CambioAjeno c)
{
    switch (c) {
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
        // Falls through to the text after the switch, which also serves any value not listed in
        // it.
        break;
    }
    return QStringLiteral("Otro usuario modificó esta declaración después de que usted la abrió o la grabó en esta"
                          " ventana. Para no deshacer sus cambios, no se ha grabado nada: salga sin grabar y vuelva"
                          " a abrirla con la opción modificar declaración.");
}

QString fTextoCambioAlEliminar(CambioAjeno c)
{
    // Every other value, Ninguno included, gets the modified-declaration text.
    if (c == CambioAjeno::Eliminada)
        return fEliminadaAlConfirmar();
    return QStringLiteral("Otro usuario modificó esta declaración mientras usted confirmaba su eliminación. Para"
                          " no perder sus cambios, no se ha eliminado nada: si aún desea eliminarla, vuelva a"
                          " elegir Eliminar.");
}

QString fEliminadaAlConfirmar()
{
    return QStringLiteral("Otro usuario eliminó esta declaración mientras usted confirmaba su eliminación.");
}
