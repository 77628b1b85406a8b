/*
 * Builds and runs the save of the declaration window. fValoresDet collects every box text and
 * special code as DET values. fEscribirDeclaracion packs them with the header fields into a
 * DeclaracionAGrabar for fGrabarDeclaracion, and pMostrarTextos shows the texts the write returns.
 * CmdGrabar_Click runs the RUC-of-eight check, the taxpayer checks and the period check before it
 * writes, then sets giEstadoGrabacion around its closing message. The validation also uses
 * fContribuyenteAceptado.
 */
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/comandos/errorcomando.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include "shell/core/servicios.h"

QList<ValorDet> fValoresDet(VentanaDeclaracion &v)
{
    QList<ValorDet> l;
    const QList<int> casillas = v.aCasillas();
    // The 18 extra places are for the special codes appended after the boxes.
    l.reserve(casillas.size() + 18);
    for (int n : casillas)
        l.append({fCodigoCasilla(n), vb::Trim(v.modelo().texto(n))});

    for (const CodigosDeclaracion::CodigoEspecial &e : CodigosDeclaracion::CodigosCasillaEspecial()) {
        // A code that is not numeric gives 0 and falls to the default: an answer read by e.fuente.
        const int c = e.codigo.toInt();
        QString valor;
        switch (c) {
        case 2: valor = v.sRuc(); break;
        // The masked period goes through fFecha200; the load's case 200 builds the masked form
        // back from the stored digits.
        case 200: valor = fFecha200(v.control(Campos::MkePeriodo)); break;
        case 28: case 5: valor = vb::Trim(v.control(e.fuente)); break;
        // The four name fields are cut to kLargoNombre characters and are not trimmed.
        case 996: case 997: case 998: case 999: valor = vb::Left(v.control(e.fuente), CodigosDeclaracion::kLargoNombre); break;
        case 992:
            // Code 992 is derived from three answers plus gsTasa, which the load set from the
            // stored 992.
            valor = CodigosDeclaracion::fCodigoTasa(v.respuesta(Campos::OptTipoCont),
                                                    v.respuesta(Campos::OptConvEstab),
                                                    v.respuesta(Campos::OptAgraria), gsTasa);
            break;
        case 721: valor = CodigosDeclaracion::VersionPrograma; break;
        case 987: valor = v.control(Campos::FormaPago); break;
        default: valor = v.respuesta(e.fuente); break;   // the yes/no answers
        }
        l.append({e.codigo, valor});
    }
    return l;
}

void pMostrarTextos(VentanaDeclaracion &v, const TextosEscritura &t)
{
    // Shown once the write lock is let go.
    for (const QString &texto : t.fTextos()) {
        v.pPuntero(0);
        msg::MsgBox(texto, 48, v.caption());
    }
}

bool fEscribirDeclaracion(VentanaDeclaracion &v, Database &db, const QString &ruc,
                          const SituacionAnexo &s, int estado)
{
    DeclaracionAGrabar d;
    d.ruc = ruc;
    d.situacion = s;
    d.valores = fValoresDet(v);
    d.cabecera.formapago = v.control(Campos::FormaPago);
    d.cabecera.banco = v.control(Campos::Banco);
    d.cabecera.numcheque = v.control(Campos::NumCheque);
    d.cabecera.casilla180 = v.modelo().texto(180);
    // Only the exact answer "1" counts as a rectification; "0" and "" both give false.
    d.cabecera.rectifica = v.respuesta(Campos::OptRectifica) == QLatin1String("1");
    d.cabecera.estado = estado;
    d.casilla332 = v.modelo().texto(332);
    d.casilla333 = v.modelo().texto(333);
    TextosEscritura t;
    try {
        // The window's leida() goes with the write so that it can be compared with what is stored
        // now.
        t = fGrabarDeclaracion(db, d, v.leida());
    } catch (const DbError &e) {
        // On a database error nothing is shown from t; the pointer is reset before the message
        // box.
        v.pPuntero(0);
        pMostrarError(e);
        return false;
    }
    // The texts are shown even when ajeno holds one, and then the result is false.
    pMostrarTextos(v, t);
    return t.ajeno.isEmpty();
}

namespace {

// Steps 1 to 4 of the save, shared with the validation's taxpayer checks.
bool fRucDeOcho(VentanaDeclaracion &v)
{
    // Only a trimmed RUC of exactly eight characters stops the save; true here means stop, and the
    // user is told to change the RUC.
    if (vb::Trim(v.sRuc()).size() != 8)
        return false;
    msg::MsgBox(QStringLiteral("No puede grabar declaraciones con RUC de 8, modifique el RUC de 8 a 11 en el Modulo de Registro de Declarantes."),
                64, v.caption());
    v.pPuntero(0);
    return true;
}

} // namespace

bool fContribuyenteAceptado(VentanaDeclaracion &v)
{
    // A modification skips both checks; only a new declaration needs a chosen taxpayer.
    if (v.iAccion() != 0)
        return true;
    // The combo's first 11 characters, trimmed, are the RUC; empty means no taxpayer was chosen.
    if (vb::Trim(vb::Left(v.control(Campos::CmbRuc), 11)).isEmpty()) {
        v.pMostrarPagina(0);
        msg::MsgBox(QStringLiteral("Debe seleccionar un Contribuyente."), 16, v.caption());
        v.pEnfocar(QStringLiteral("CmbRuc"));
        v.pPuntero(0);
        return false;
    }
    if (v.sPuedeRegistrar() == QLatin1String("N")) {
        v.pMostrarPagina(0);
        msg::MsgBox(QStringLiteral("La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro contribuyente."),
                    16, v.caption());
        v.pEnfocar(QStringLiteral("CmbRuc"));
        v.pPuntero(0);
        return false;
    }
    return true;
}

bool CmdGrabar_Click(VentanaDeclaracion &v, Database &db)
{
    if (fRucDeOcho(v))
        return false;
    // The hourglass comes after the RUC check, and every later stop puts the pointer back with
    // pPuntero(0).
    v.pPuntero(11);
    if (!fContribuyenteAceptado(v))
        return false;

    const QString fecha = v.control(Campos::MkePeriodo);
    // An untouched mask skips the check, so a blank period is saved as it is; any other text must
    // be a date that ValidaPeriodo accepts.
    if (fecha != Campos::MascaraVacia && (!vb::IsDate(fecha) || !v.ValidaPeriodo(fecha))) {
        v.pMostrarPagina(0);
        msg::MsgBox(QStringLiteral("La Fecha no es Válida."), 16, v.caption());
        v.pEnfocar(QStringLiteral("MkePeriodo"));
        v.pPuntero(0);
        return false;
    }

    const SituacionAnexo s{v.respuesta(Campos::OptIEAN), v.respuesta(Campos::OptAnexo)};
    // The silent run only reads the window: its answer is taken before the
    // writes so that the transaction stays short.
    const bool completa = v.DeclaracionCompleta();

    // The state is 0 when the silent run finds the declaration complete, and 9 otherwise.
    if (!fEscribirDeclaracion(v, db, v.sRuc(), s, completa ? 0 : 9))
        return false;

    // A value of 3 picks message 152 as a warning; 1 picks message 151 as information.
    giEstadoGrabacion = completa ? 1 : 3;
    v.pPuntero(0);
    // The flag is cleared once the write has succeeded and before the message, so an error from
    // the message does not leave the window marked modified.
    v.modelo().bModificado = false;
    try {
        if (giEstadoGrabacion != 3)
            msg::MsgBox(fDescError(151), 64, v.caption());
        else
            msg::MsgBox(fDescError(152), 48, v.caption());
    } catch (const DbError &e) {
        // The declaration is already written, so an error here is only shown and the function
        // still returns true.
        pMostrarError(e);
    }
    // Whatever the message was, the state goes back to 1.
    giEstadoGrabacion = 1;
    return true;
}
