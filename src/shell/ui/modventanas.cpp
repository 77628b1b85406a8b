/*
 * Converts between twips and pixels of the primary screen and places, sizes and centres windows by
 * outer size, taking off the frame that fMarco measures. pDentroDePantalla pulls a frame back
 * inside its screen's available area, and AlEnmarcar runs a placement once more at the window's
 * first activation, when a window manager's frame is known. Also writes the main window's status
 * bar through MDIFrm::instancia, shows or hides named frames, widens combo lists by average
 * character width, posts TAB keystrokes and sets or clears the override cursor.
 */
#include "shell/ui/modventanas.h"
#include "shell/ui/barradeestadozrv.h"
#include "shell/core/errorejecucion.h"
#include "shell/ui/mdifrm.h"
#include "platform/gui/fuente.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

// 1440 twips per inch: 96 dpi gives 15, 120 dpi gives 12. With no screen 96 dpi is used; a dpi of
// zero or less gives 15.
double fTwipsPorPixel()
{
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    const double dpi = pantalla ? pantalla->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

QFont fFuenteDiseno()
{
    return interfaceFont();
}

namespace {
// Width and height are outer sizes, so the frame comes off what resize() gets.
// Windows are placed before they are shown: the platform window is made now,
// so that its frame is known as far as the platform can tell before mapping
// (a window manager's decorations only once it has framed the window).
QSize fMarco(const QWidget *ventana)
{
    if (ventana->isWindow()) {
        // winId() forces the native window so that windowHandle() exists before the window is
        // shown.
        ventana->winId();
        if (const QWindow *w = ventana->windowHandle()) {
            const QMargins m = w->frameMargins();
            // Both sides added: margins 4, 24, 4, 4 (left, top, right, bottom) give a frame 8 wide
            // and 28 high.
            return QSize(m.left() + m.right(), m.top() + m.bottom());
        }
    }
    // Widgets that are not windows, or that have no handle, use the difference between the frame
    // and client geometries.
    return ventana->frameGeometry().size() - ventana->geometry().size();
}
}

double fAnchoTwips(const QWidget *ventana)
{
    return fPixelesATwips(ventana->geometry().width() + fMarco(ventana).width(), fTwipsPorPixel());
}

double fAltoTwips(const QWidget *ventana)
{
    return fPixelesATwips(ventana->geometry().height() + fMarco(ventana).height(), fTwipsPorPixel());
}

void pCentrarForm(QWidget *principal, QWidget *ventana)
{
    if (!principal || !ventana)
        return;
    const PosicionCentrada p = fPosicionCentrada(fAnchoTwips(principal), fAltoTwips(principal),
                                                 fAnchoTwips(ventana), fAltoTwips(ventana));
    const double tpp = fTwipsPorPixel();
    // The centred position comes back in twips and is turned into pixels with the same ratio used
    // to measure.
    ventana->move(fTwipsAPixeles(static_cast<double>(p.left), tpp), fTwipsAPixeles(p.top, tpp));
}

void pPosicionForm(QWidget *ventana, int iLeft, int iTop, int iHeight, int iWidth)
{
    if (!ventana)
        return;
    // The window is brought back to its normal state first, so that the move and resize below act
    // on its normal geometry.
    ventana->setWindowState(ventana->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized
                                                        | Qt::WindowFullScreen));
    const double tpp = fTwipsPorPixel();
    const QSize marco = fMarco(ventana);
    ventana->move(fTwipsAPixeles(iLeft, tpp), fTwipsAPixeles(iTop, tpp));
    // resize takes the inner size, so the frame comes off: a width converting to 648 px with an 8
    // px frame gives 640. qMax keeps at least one pixel when the frame is larger than the
    // requested size.
    ventana->resize(qMax(1, fTwipsAPixeles(iWidth, tpp) - marco.width()),
                    qMax(1, fTwipsAPixeles(iHeight, tpp) - marco.height()));
}

namespace {
// The window's frame on the screen and the area it has to lie in.
struct MarcoEnPantalla {
    QRect marco;
    QRect area;
};

MarcoEnPantalla fMarcoEnPantalla(const QWidget *ventana)
{
    // A window's pos() is its frame's top-left.
    return {QRect(ventana->pos(), ventana->size() + fMarco(ventana)), ventana->screen()->availableGeometry()};
}

class AlEnmarcar : public QObject {
public:
    AlEnmarcar(QWidget *ventana, std::function<void()> f) : QObject(ventana), m_f(std::move(f))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The filter is removed and deletion deferred before f runs, so f runs only once even if
        // it causes more activation changes, and this object still exists while f runs. Returning
        // false lets the event reach the window. The window is its parent, so a window that is
        // never activated takes it along when destroyed.
        if (evento->type() == QEvent::ActivationChange && static_cast<QWidget *>(objeto)->isActiveWindow()) {
            objeto->removeEventFilter(this);
            deleteLater();
            m_f();
        }
        return false;
    }

private:
    std::function<void()> m_f;
};
}

void pDentroDePantalla(QWidget *ventana)
{
    if (!ventana || !ventana->screen())
        return;
    const auto [marco, area] = fMarcoEnPantalla(ventana);
    // Each coordinate is clamped to at most the area's far edge minus the frame's size, then to at
    // least the area's near edge, which wins when the frame is larger than the area. With an area
    // of 0..1919 and a frame 648 wide at x 1500, x becomes 1920 - 648 = 1272; at x -4 it becomes
    // 0.
    const QPoint p(qMax(area.left(), qMin(marco.x(), area.right() + 1 - marco.width())),
                   qMax(area.top(), qMin(marco.y(), area.bottom() + 1 - marco.height())));
    if (p != marco.topLeft())
        ventana->move(p);
}

bool fDentroDePantalla(const QWidget *ventana)
{
    // With no window or screen there is nothing to test, and the answer is true.
    if (!ventana || !ventana->screen())
        return true;
    const auto [marco, area] = fMarcoEnPantalla(ventana);
    return area.contains(marco);
}

void pAlEnmarcar(QWidget *ventana, std::function<void()> f)
{
    if (ventana)
        new AlEnmarcar(ventana, std::move(f));
}

void pTamanoForm(QWidget *ventana, int iHeight, int iWidth)
{
    if (!ventana)
        return;
    const double tpp = fTwipsPorPixel();
    const QSize marco = fMarco(ventana);
    ventana->resize(qMax(1, fTwipsAPixeles(iWidth, tpp) - marco.width()),
                    qMax(1, fTwipsAPixeles(iHeight, tpp) - marco.height()));
}

void pBarraEstado(const QString &sRuc, const QString &sRazon, const QString &sPeriodo,
                  const QString &sFormulario)
{
    MDIFrm *principal = MDIFrm::instancia();
    if (!principal)
        return;
    BarradeEstadoZRV *barra = principal->BarradeEstadoZRV1;
    barra->setNumdoc(sRuc);
    barra->setRazonsocial(sRazon);
    barra->setPeriodo_ejercicio(sPeriodo);
    barra->setFormulario(sFormulario);
}

void pMostrarFrame(QWidget *ventana, bool b0, bool b1, bool b2, bool b3, bool b4, bool b5)
{
    Q_UNUSED(b0);
    Q_UNUSED(b3);
    if (!ventana)
        throw errores::elementoInexistente();
    // All four frames are looked up before any visibility changes, so a missing one throws and
    // leaves the others as they were.
    const int indices[] = {1, 2, 4, 5};
    const bool flags[] = {b1, b2, b4, b5};
    QWidget *frames[4];
    for (int i = 0; i < 4; ++i) {
        frames[i] = ventana->findChild<QWidget *>(QStringLiteral("Frame1_%1").arg(indices[i]));
        if (!frames[i])
            throw errores::elementoInexistente();
    }
    for (int i = 0; i < 4; ++i)
        frames[i]->setVisible(flags[i]);
}

int fAnchoCaracter(QWidget *ventana)
{
    // The average over these 52 letters is worked out by fAnchoCaracterDeMedida from their total
    // width.
    static const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFont fuente = ventana ? ventana->font() : QApplication::font();
    return fAnchoCaracterDeMedida(QFontMetrics(fuente).horizontalAdvance(letras));
}

void pAnchoCombo(QWidget *ventana, QComboBox *combo, int nChars)
{
    const int ancho = fAnchoDesplegable(nChars, fAnchoCaracter(ventana));
    // A null combo, or one without a view, is left alone; a negative width is taken as 0.
    if (combo && combo->view())
        combo->view()->setMinimumWidth(qMax(0, ancho));
}

void pTabular(const QString &sTecla, QWidget *origen)
{
    if (!fEsTeclaTab(sTecla))
        return;
    // After a message box no window may be active again (no window manager
    // to give the activation back), and the application then has no focus
    // widget although the window's focused control still gets the keys: the
    // control that got the ENTER, or the modal window's focused one, moves on.
    QWidget *destino = origen ? origen : QApplication::focusWidget();
    // Without an origin or a focused widget, the modal window's focused control is used, or the
    // modal window itself, and otherwise the active window.
    if (!destino) {
        if (QWidget *modal = QApplication::activeModalWidget())
            destino = modal->focusWidget() ? modal->focusWidget() : modal;
    }
    if (!destino)
        destino = QApplication::activeWindow();
    if (!destino)
        return;
    // Posted, not sent, so press and release are handled after the current event returns.
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
}

void pPunteroReloj()
{
    // When an override cursor exists it is replaced rather than stacked, so repeated calls leave a
    // single entry; pPunteroNormal pops all of them, including any pushed elsewhere.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void pPunteroNormal()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}
