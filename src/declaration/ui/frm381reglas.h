#pragma once
// Binds the answers, the tab pages, the date box, the help line and the rule
// runs of the declaration window to its ReglasDeclaracion, and mirrors what
// they leave in EstadoVentana on the window's controls.
#include <QString>
#include <functional>

class Frm381;
class ReglasDeclaracion;
struct EstadoVentana;

// Binds every Frm381 as it is built (keeps any earlier hook) and installs the
// rule runs of the save and the validation (reglasVentana()). Call before
// pRegistrarGrabacion or after it: both orders work.
void pRegistrarReglas();

// The rules of the window: bound on first use when the window was built
// without pRegistrarReglas.
ReglasDeclaracion &fReglas(Frm381 &w);

namespace enlace381 {
// `v`, read with Frm381::pLeerVentana before a call into the answers,
// checks or rules, applied on the window after it: page (signals blocked),
// frames, page-0 controls, help context, help line and the focus asked for.
void pAplicarVentana(Frm381 &w, EstadoVentana &v);
// Focus to a control named as the checks name it ("TxtValor(n)", "CmbRuc",
// "TxtTelefono", "cmdCancelar", ...); a disabled or unknown control keeps it
// where it is.
void pEnfocar(Frm381 &w, const QString &control);
// alMover runs when the mouse moves over the window background, a content
// frame or the rectification frame (the general help line).
void pInstalarAyudaFondo(Frm381 &w, std::function<void()> alMover);
}
