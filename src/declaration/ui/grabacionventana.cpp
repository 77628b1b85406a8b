/*
 * Adapts Frm381 to the core's VentanaDeclaracion view, so that the load, save, validation and
 * cancel commands can read the window's state and move its pages, focus and pointer. The same code
 * installs those commands on every new window through the alCrear hook. The rule runs come from
 * the shared ReglasVentana, filled by another stage. Each adapter method checks that its function
 * is set before calling it. fComando wraps every command: any DbError resets the pointer, is shown
 * to the user, and makes the command count as failed.
 */
#include "grabacionventana.h"
#include "declaration/core/casillas/listacasillas.h"
#include "declaration/core/comandos/cargar.h"
#include "declaration/core/comandos/errorcomando.h"
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/comandos/validacion.h"
#include "declaration/ui/frm381.h"
#include "declaration/ui/frmconsist.h"
#include "declaration/ui/maskedbox.h"
#include "declaration/ui/txtcasilla.h"
#include "platform/msgbox.h"
#include "shell/core/modglobal.h"
#include "shell/ui/modventanas.h"
#include <QComboBox>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTabWidget>

ReglasVentana &reglasVentana()
{
    // A function-local static: one instance, created on the first call, shared by the stage that
    // fills it and the code that reads it.
    static ReglasVentana r;
    return r;
}

ModeloCasillas &VentanaFrm381::modelo() { return *m_w.modelo(); }
QList<int> VentanaFrm381::aCasillas() const
{
    // Before the load sets the window's list, the fixed list from ListaCasillas is used.
    return m_w.aCasillas.isEmpty() ? ListaCasillas::aCasillas() : m_w.aCasillas;
}
int VentanaFrm381::iAccion() const { return m_w.iAccion; }
QString VentanaFrm381::sRuc() const { return m_w.sRuc; }
QString VentanaFrm381::sPuedeRegistrar() const { return m_w.sPuedeRegistrar; }
QString VentanaFrm381::caption() const { return m_w.windowTitle(); }
DeclaracionLeida &VentanaFrm381::leida() { return m_w.leida; }

bool VentanaFrm381::DeclaracionCompleta()
{
    // Without the rules nothing proves the declaration consistent.
    return reglasVentana().DeclaracionCompleta && reglasVentana().DeclaracionCompleta(m_w);
}

bool VentanaFrm381::ValidaDeclaracion()
{
    // Unset, this gives false, the same as a failed validation.
    return reglasVentana().ValidaDeclaracion && reglasVentana().ValidaDeclaracion(m_w);
}

bool VentanaFrm381::ValidaPeriodo(const QString &fecha)
{
    // Unset, the period is accepted, unlike the other two rule runs.
    return !reglasVentana().ValidaPeriodo || reglasVentana().ValidaPeriodo(m_w, fecha);
}

void VentanaFrm381::pPuntero(int p)
{
    // 11 selects the hourglass; any other value restores the normal pointer.
    if (p == 11)
        pPunteroReloj();
    else
        pPunteroNormal();
}

void VentanaFrm381::pMostrarPagina(int pagina)
{
    // A page brought to the front by a check is not an entry by the user.
    m_w.pTraerPagina(pagina);
}

int VentanaFrm381::paginaActual() const { return m_w.SSTab1->currentIndex(); }

void VentanaFrm381::pEnfocar(const QString &control)
{
    // Recognises only CmbRuc, MkePeriodo and names of exactly the form "TxtValor(digits)"; any
    // other name leaves the focus where it is.
    static const QRegularExpression caja(QStringLiteral("^TxtValor\\((\\d+)\\)$"));
    QWidget *w = nullptr;
    if (control == QLatin1String("CmbRuc"))
        w = m_w.CmbRuc;
    else if (control == QLatin1String("MkePeriodo"))
        w = m_w.MkePeriodo;
    else if (const auto m = caja.match(control); m.hasMatch())
        w = m_w.TxtValor(m.captured(1).toInt());
    if (w && w->isEnabled())
        w->setFocus(Qt::OtherFocusReason);
}

void VentanaFrm381::pMostrarFrame(int elemento)
{
    // Only shows the frame, never hides it.
    if (QWidget *f = m_w.Frame1(elemento))
        f->setVisible(true);
}

void VentanaFrm381::pMostrarInconsistencias()
{
    FrmConsist lista(&m_w);
    lista.exec();
}

void VentanaFrm381::pBarraEstado(const QString &ruc, const QString &nombre)
{
    ::pBarraEstado(ruc, nombre, gsPeriodo, gsFormulario);
}

namespace {

template <class F>
bool fComando(F &&f)
{
    try {
        // A missing database goes through the same DbError path, so the user sees a message and
        // the command returns false.
        if (!gdbBase)
            throw DbError(91, QStringLiteral("No hay una base de datos abierta."));
        return f();
    } catch (const DbError &e) {
        pPunteroNormal();
        pMostrarError(e);
    }
    return false;
}

} // namespace

void pRegistrarGrabacion()
{
    auto previo = Frm381::alCrear();
    // The earlier hook runs first, which keeps the bindings made by the other registration stage.
    Frm381::alCrear() = [previo](Frm381 &w) {
        if (previo)
            previo(w);
        w.pCargarCasillas = [](Frm381 &f) {
            bool hay = false;
            const bool leida = fComando([&] {
                VentanaFrm381 v(f);
                hay = pCargarCasillas(v, *gdbBase);
                return true;
            });
            // When the read failed, the load reports true, so the caller does not take the "no DET
            // row" path.
            if (!leida) {
                // A declaration read only in part must not be saved over the stored one.
                QMetaObject::invokeMethod(&f, "reject", Qt::QueuedConnection);
                return true;
            }
            return hay;
        };
        w.CmdGrabar_Click = [&w] {
            VentanaFrm381 v(w);
            fComando([&] { return CmdGrabar_Click(v, *gdbBase); });
        };
        // This is checked as each window is built, not at registration, so the order of the two
        // registrations does not matter.
        if (reglasVentana().ValidaDeclaracion) {
            w.CmdValidar_Click = [&w] {
                VentanaFrm381 v(w);
                fComando([&] { return CmdValidar_Click(v, *gdbBase); });
            };
        }
        w.cmdCancelar_Click = [&w] {
            VentanaFrm381 v(w);
            // The window closes only when the cancel command returns true without a DbError.
            if (fComando([&] { return cmdCancelar_Click(v, *gdbBase); }))
                w.reject();
        };
    };
}
