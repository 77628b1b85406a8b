/*
 * Runs the validation and the cancel of the declaration window. CmdValidar_Click goes through the
 * reporting rules, the payment warnings, the taxpayer and cheque checks and the inconsistency
 * list, then writes through fEscribirDeclaracion with state 0 or 9. cmdCancelar_Click either asks
 * whether to save and hands over to CmdValidar_Click, or puts back annex rows for each taxpayer
 * involved through fDevolverAnexos. Both read and set the globals giEstadoGrabacion,
 * giHayInconsistencias and gsAceptaInconsistencias; a giEstadoGrabacion of 3 marks a validation
 * started by the cancel.
 */
#include "declaration/core/comandos/validacion.h"
#include "declaration/core/comandos/errorcomando.h"
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/persistencia/devolucion.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"

namespace {

void pAvisosPago(VentanaDeclaracion &v)
{
    const double a = fImporteCasilla(v.modelo().texto(180));
    const double b = fImporteCasilla(v.modelo().texto(146));
    // Example: box 180 at 100 and box 146 at 50 warn of an excess; 30 against 50 warns of an
    // order. Box 180 at 0 against box 146 at -20 is excluded here and fails a < b, so no message
    // appears.
    if (a > b && !(b < 0 && a == 0)) {
        v.pPuntero(0);
        msg::MsgBox(QStringLiteral("El importe a pagar es mayor que el saldo definitivo a pagar.")
                        + QStringLiteral(" Se generará un pago en exceso."),
                    64, v.caption());
    } else if (a < b) {
        v.pPuntero(0);
        msg::MsgBox(QStringLiteral("El importe a pagar es menor que el saldo definitivo a pagar.")
                        + QStringLiteral("La KAVEN emitirá una Orden de Pago."),
                    64, v.caption());
    }
}

// A cheque needs its bank and its number before anything is stored.
bool fChequeCompleto(VentanaDeclaracion &v)
{
    // Only the payment form "C" needs a bank and a number; any other form passes.
    if (v.control(Campos::FormaPago) != QLatin1String("C"))
        return true;
    const QString banco = vb::Trim(v.control(Campos::Banco));
    // "XX" counts as no bank chosen.
    if (banco.isEmpty() || banco == QLatin1String("XX")) {
        v.pPuntero(0);
        // Frame 4 is brought up only for a missing bank; a missing number only turns to page 4.
        v.pMostrarFrame(4);
        v.pMostrarPagina(4);
        msg::MsgBox(QStringLiteral("Ingrese el banco."), 49, v.caption());
        return false;
    }
    if (vb::Trim(v.control(Campos::NumCheque)).isEmpty()) {
        v.pPuntero(0);
        v.pMostrarPagina(4);
        msg::MsgBox(QStringLiteral("Debe ingresar el número de cheque."), 16, v.caption());
        return false;
    }
    return true;
}

} // namespace

bool CmdValidar_Click(VentanaDeclaracion &v, Database &db)
{
    // Cleared on each run, so an "A" left by an earlier closing validation does not carry over.
    gsAceptaInconsistencias.clear();
    if (!v.ValidaDeclaracion())
        return false;

    // The payment warnings only inform the user; they never stop the validation.
    pAvisosPago(v);
    v.pPuntero(11);
    if (!fContribuyenteAceptado(v))
        return false;
    if (!fChequeCompleto(v))
        return false;

    // Closing means the validation was started by cmdCancelar_Click, which set the state to 3
    // first.
    const bool cerrando = giEstadoGrabacion == 3;
    if (giHayInconsistencias == 1) {
        // Page 5 is left while the list is shown and is turned back to afterwards.
        const bool enPagina5 = v.paginaActual() == 5;
        if (enPagina5)
            v.pMostrarPagina(0);
        // When closing, the list is not shown and the inconsistencies are taken as accepted with
        // "A", which makes the declaration inconsistent below.
        if (cerrando)
            gsAceptaInconsistencias = QStringLiteral("A");
        else
            v.pMostrarInconsistencias();
        if (enPagina5)
            v.pMostrarPagina(5);
    }
    // Example: giHayInconsistencias at 1 gives state 9; at 0 with no "A" it gives state 0.
    const bool consistente = giHayInconsistencias != 1 && gsAceptaInconsistencias != QLatin1String("A");

    // A new declaration takes its RUC from the combo's first 11 characters; a stored one takes it
    // from the TxtNumRuc control.
    const QString ruc = v.iAccion() == 0 ? vb::Trim(vb::Left(v.control(Campos::CmbRuc), 11))
                                         : v.control(Campos::TxtNumRuc);
    const SituacionAnexo s{v.respuesta(Campos::OptIEAN), v.respuesta(Campos::OptAnexo)};
    if (!fEscribirDeclaracion(v, db, ruc, s, consistente ? 0 : 9))
        return false;

    v.pPuntero(0);
    v.modelo().bModificado = false;
    // An inconsistent declaration that is not closing gets no message here, since its list has
    // already been shown.
    if (consistente) {
        msg::MsgBox(cerrando ? QStringLiteral("Toda la información de la declaración fue grabada satisfactoriamente.")
                             : QStringLiteral("La información de la declaración no presenta inconsistencias."),
                    48, v.caption());
    } else if (cerrando) {
        msg::MsgBox(QStringLiteral("La información del formulario fue grabada con inconsistencias.") + QLatin1Char('\n')
                        + QStringLiteral("En estas condiciones no podrá ser enviado a KAVEN."),
                    48, v.caption());
    }
    // The state is 2 after each validation that wrote.
    giEstadoGrabacion = 2;
    return true;
}

bool cmdCancelar_Click(VentanaDeclaracion &v, Database &db)
{
    const int estadoAnterior = giEstadoGrabacion;
    // Set before the question, so that the validation it may run sees a closing window.
    giEstadoGrabacion = 3;
    if (v.modelo().bModificado
        && msg::MsgBox(QStringLiteral("¿El formulario ha sido modificado, desea guardar los cambios?"), 36,
                       v.caption())
               == msg::Yes) {
        // True from the validation means the declaration was written, so the window closes.
        if (CmdValidar_Click(v, db))
            return true;
        // Stopped: the window stays with the user's edits, and is no longer closing.
        if (giEstadoGrabacion == 3)
            giEstadoGrabacion = estadoAnterior;
        return false;
    }

    // A stored declaration's taxpayer is the one opened. A new one's is the
    // one chosen now, and every one chosen before whose annexes this window
    // stored: none of them was saved unless its rows say so.
    const bool nueva = v.iAccion() == 0;
    // The first RUC is the chosen combo's for a new declaration, or the accepted sRuc() for a
    // stored one.
    QStringList rucs{nueva ? vb::Trim(vb::Left(v.control(Campos::CmbRuc), 11)) : v.sRuc()};
    if (nueva)
        for (const QString &r : v.leida().fContribuyentes())
            if (!rucs.contains(r))
                rucs << r;
    TextosEscritura t;
    for (const QString &ruc : rucs) {
        try {
            const TextosEscritura uno = fDevolverAnexos(db, ruc, nueva, v.leida());
            // Across taxpayers only the first non-empty ajeno and the first non-empty aviso are
            // kept.
            if (t.ajeno.isEmpty())
                t.ajeno = uno.ajeno;
            if (t.aviso.isEmpty())
                t.aviso = uno.aviso;
        } catch (const DbError &e) {
            // What was put back stays put back; the next Salir tries the rest.
            pMostrarTextos(v, t);
            giEstadoGrabacion = estadoAnterior;
            v.pPuntero(0);
            pMostrarError(e);
            return false;
        }
    }
    pMostrarTextos(v, t);
    // The status bar is cleared with an empty RUC and an empty name.
    v.pBarraEstado(QString(), QString());
    return true;
}
