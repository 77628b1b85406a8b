// The windows on a desktop with a real window manager (openbox on a private
// Xvfb): what the window manager is told of the main window, the declaration
// window, a calculator and a message box, and a calculator opened over the
// declaration window, in front of it and minimised and brought back with it.
#include "annexes/ui/frmanexo131.h"
#include "annexes/ui/registroanexos.h"
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "declaration/ui/frm381.h"
#include "platform/gui/msgboxwidget.h"
#include "platform/msgbox.h"
#include "shell/core/modglobal.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/mdifrm.h"
#include "shell/ui/registroventanas.h"
#include "../../declaration/persistencia/comunpersist.h"
#include "../../support/escritorioprueba.h"
#include "../comunanexos.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>
#include <functional>

using namespace comunanexos;
using escritorio::Escritorio;
using escritorio::esperar;

namespace {

// The window type a window manager takes: the first of _NET_WM_WINDOW_TYPE;
// without one, a dialog's when the window is some window's transient, else
// a normal window's.
QString fTipo(Escritorio &e, xcb_window_t w)
{
    const QStringList tipos = e.atomos(w, "_NET_WM_WINDOW_TYPE");
    if (!tipos.isEmpty())
        return tipos.first();
    return e.propiedad(w, "WM_TRANSIENT_FOR").isEmpty() ? QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL")
                                                        : QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG");
}

// Counts the keys that reach one window's controls.
class Teclas : public QObject {
public:
    explicit Teclas(QWidget *ventana) : m_ventana(ventana) { qApp->installEventFilter(this); }
    int cuantas() const { return m_cuantas; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QWidget *>(o)->window() == m_ventana)
            ++m_cuantas;
        return false;
    }

private:
    QWidget *m_ventana;
    int m_cuantas = 0;
};

// X's names of the keys the tests press.
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kShift = 0xffe1;

} // namespace

class TstEscritorio : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Escritorio> m_e;

    // The main window, and the declaration window opened over it modally.
    std::unique_ptr<MDIFrm> m_principal;
    std::unique_ptr<Frm381> m_declaracion;

    // The program opens it as a child of the main window (hija).
    void abrirDeclaracion(bool hija = false)
    {
        m_principal = std::make_unique<MDIFrm>();
        m_principal->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
        m_declaracion = std::make_unique<Frm381>(hija ? m_principal.get() : nullptr);
        gfrmDeclaracion = m_declaracion.get();
        m_declaracion->modelo()->setCampo(Campos::OptIEAN, "0");
        m_declaracion->modelo()->setCampo(Campos::OptAnexo, "");
        m_declaracion->setWindowModality(Qt::ApplicationModal);
        m_declaracion->show();
        QVERIFY(QTest::qWaitForWindowActive(m_declaracion.get()));
    }

    // Runs f while box 131's calculator is open over the declaration window,
    // opened as the box opens it; the calculator is closed after f.
    void conCalculadora(const std::function<void(FrmAnexo &)> &f)
    {
        bool abierta = false;
        QTimer::singleShot(0, qApp, [&] {
            QPointer<FrmAnexo> w = qobject_cast<FrmAnexo *>(QApplication::activeModalWidget());
            abierta = w;
            if (!w)
                return;
            f(*w);
            if (w && w->isVisible())
                w->done(QDialog::Rejected);
        });
        pAbrirAnexo(kRuc, 1, QStringLiteral("frmanexo131"), QString(), QString());
        QVERIFY(abierta);
    }

private slots:
    void initTestCase()
    {
        m_e = std::make_unique<Escritorio>();
        QVERIFY2(esperar([this] { return m_e->gestor() != 0; }), "openbox did not start");
        registro::limpiar();
        pRegistrarAnexos();
        msg::installWidgetHandler();
    }

    void init()
    {
        QVERIFY(comunpersist::iniciar(m_env, m_db));
        QCOMPARE(cargarFac(*m_db), 22);
    }

    void cleanup()
    {
        gfrmDeclaracion = nullptr;
        m_declaracion.reset();
        m_principal.reset();
        comunpersist::terminar(m_env, m_db);
    }

    // What a desktop is told of each window: a normal window or a dialog,
    // so that task bars and Alt+Tab list them, and Qt's hints without
    // minimise and maximise, which GNOME, KDE and Xfce follow (openbox
    // offers both all the same). Each can still be moved and closed.
    void tipoYBotones_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("ventana principal") << "principal" << "_NET_WM_WINDOW_TYPE_NORMAL";
        QTest::newRow("declaración") << "declaracion" << "_NET_WM_WINDOW_TYPE_DIALOG";
        QTest::newRow("calculadora de la casilla 131") << "calculadora" << "_NET_WM_WINDOW_TYPE_DIALOG";
        QTest::newRow("mensaje") << "mensaje" << "_NET_WM_WINDOW_TYPE_DIALOG";
    }
    void tipoYBotones()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, tipo);
        QString visto;
        QStringList tipos, acciones;
        QList<uint32_t> motif;
        const auto leer = [&](QWidget *w) {
            QVERIFY(esperar([&] { return !m_e->acciones(w->winId()).isEmpty(); }));
            visto = fTipo(*m_e, w->winId());
            tipos = m_e->atomos(w->winId(), "_NET_WM_WINDOW_TYPE");
            acciones = m_e->acciones(w->winId());
            motif = m_e->propiedad(w->winId(), "_MOTIF_WM_HINTS");
        };
        if (ventana == "principal") {
            m_principal = std::make_unique<MDIFrm>();
            m_principal->show();
            leer(m_principal.get());
        } else if (ventana == "declaracion") {
            abrirDeclaracion(true);
            leer(m_declaracion.get());
        } else if (ventana == "calculadora") {
            abrirDeclaracion(true);
            conCalculadora([&](FrmAnexo &c) { leer(&c); });
        } else {
            m_principal = std::make_unique<MDIFrm>();
            m_principal->show();
            QVERIFY(QTest::qWaitForWindowActive(m_principal.get()));
            QTimer::singleShot(0, qApp, [&] {
                QWidget *caja = QApplication::activeModalWidget();
                QVERIFY(caja);
                leer(caja);
                QTest::keyClick(caja, Qt::Key_Return);
            });
            msg::MsgBox(QStringLiteral("Prueba"), 64, QStringLiteral("Mensaje"));
        }
        QCOMPARE(visto, tipo);
        QVERIFY2(!tipos.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_TOOLBAR")), qPrintable(tipos.join(' ')));
        // flags, functions, decorations: functions and decorations given
        // (1, 2), none of them all (1) or minimise (functions 8, decorations
        // 32) or maximise (16, 64); the close function (32) is there.
        QCOMPARE(motif.size(), 5);
        QCOMPARE(motif[0] & 3u, 3u);
        QCOMPARE(motif[1] & (1u | 8u | 16u | 32u), 32u);
        QCOMPARE(motif[2] & (1u | 32u | 64u), 0u);
        QVERIFY2(acciones.contains(QStringLiteral("_NET_WM_ACTION_CLOSE")), qPrintable(acciones.join(' ')));
        QVERIFY2(acciones.contains(QStringLiteral("_NET_WM_ACTION_MOVE")), qPrintable(acciones.join(' ')));
    }

    // The calculator opens in front of the declaration window, as its
    // transient, however the declaration window was opened; a click on what
    // shows of the declaration window leaves it in front and active. Opened
    // behind, nothing on screen would answer the user.
    void calculadoraDelante_data()
    {
        QTest::addColumn<bool>("hija");
        QTest::newRow("declaración hija de la ventana principal") << true;
        QTest::newRow("declaración sin padre") << false;
    }
    void calculadoraDelante()
    {
        QFETCH(bool, hija);
        abrirDeclaracion(hija);
        // Where some of it shows beside the calculator (moved below).
        m_declaracion->move(0, 0);
        QVERIFY(esperar([&] { return m_declaracion->frameGeometry().topLeft() == QPoint(0, 0); }));
        conCalculadora([&](FrmAnexo &c) {
            QVERIFY(QTest::qWaitForWindowActive(&c));
            const xcb_window_t calculadora = c.winId(), declaracion = m_declaracion->winId();
            QVERIFY(esperar([&] { return m_e->estado(calculadora) == 1; }));
            QCOMPARE(m_e->propiedad(calculadora, "WM_TRANSIENT_FOR").value(0), uint32_t(declaracion));
            QVERIFY2(esperar([&] { return m_e->encima(calculadora, declaracion); }), "the calculator is behind");
            c.move(240, 120);
            QVERIFY(esperar([&] { return c.frameGeometry().topLeft() == QPoint(240, 120); }));
            const QRect d = m_declaracion->geometry();
            m_e->clic(QPoint((d.left() + 240) / 2, d.center().y()));
            QTest::qWait(300);
            QVERIFY2(esperar([&] { return m_e->encima(calculadora, declaracion) && c.isActiveWindow(); }),
                     "the calculator went behind");
        });
    }

    // The calculator minimised through the window manager (its key, a task
    // bar's menu) takes the declaration window it opens over with it, as a
    // window manager does with a window's transients; brought back from the
    // task bar, through either window under it, both are on screen again and
    // the calculator, in front, takes the keys: Escape closes it, and then
    // the declaration window takes them.
    void calculadoraMinimizada_data()
    {
        QTest::addColumn<bool>("principal");   // the task bar's button: the main window's, else the declaration's
        QTest::newRow("botón de la declaración") << false;
        QTest::newRow("botón de la ventana principal") << true;
    }
    void calculadoraMinimizada()
    {
        QFETCH(bool, principal);
        abrirDeclaracion(true);
        const xcb_window_t declaracion = m_declaracion->winId();
        Teclas teclas(m_declaracion.get());
        bool cerrada = false;
        conCalculadora([&](FrmAnexo &c) {
            QVERIFY(QTest::qWaitForWindowActive(&c));
            const xcb_window_t calculadora = c.winId();
            QVERIFY(esperar([&] { return m_e->estado(calculadora) == 1 && m_e->activa() == calculadora; }));
            // Qt hands the focus that a window under a modal one gets on to
            // the modal one: such a request still on its way to the window
            // manager brings both windows back at once, and the user
            // minimises again.
            const auto minimizadas = [&] { return m_e->estado(calculadora) == 3 && m_e->estado(declaracion) == 3; };
            for (int i = 0; i < 3 && !minimizadas(); ++i) {
                m_e->minimizar(calculadora);
                esperar(minimizadas, 3000);
            }
            QVERIFY2(minimizadas(),
                     qPrintable(QStringLiteral("WM_STATE: calculator %1, declaration window %2")
                                    .arg(m_e->estado(calculadora))
                                    .arg(m_e->estado(declaracion))));
            m_e->activar(principal ? m_principal->winId() : declaracion);
            QVERIFY2(esperar([&] {
                         return m_e->estado(calculadora) == 1 && m_e->estado(declaracion) == 1
                             && m_e->encima(calculadora, declaracion) && m_e->activa() == calculadora
                             && c.isActiveWindow();
                     }),
                     qPrintable(QStringLiteral("WM_STATE: calculator %1, declaration window %2; in front %3, "
                                               "focused %4, active %5")
                                    .arg(m_e->estado(calculadora))
                                    .arg(m_e->estado(declaracion))
                                    .arg(m_e->encima(calculadora, declaracion))
                                    .arg(m_e->activa() == calculadora)
                                    .arg(c.isActiveWindow())));
            QCOMPARE(QApplication::activeModalWidget(), &c);
            QVERIFY(m_e->tecla(kEscape));
            cerrada = esperar([&] { return !c.isVisible(); });
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(cerrada, "Escape did not close the calculator");
        QCOMPARE(teclas.cuantas(), 0);
        QVERIFY(esperar([&] { return m_e->activa() == declaracion && m_declaracion->isActiveWindow(); }));
        QVERIFY(m_e->tecla(kShift));
        QVERIFY2(esperar([&] { return teclas.cuantas() > 0; }), "the declaration window takes no keys");
    }
};

QX_MAIN_OPENBOX(TstEscritorio)
#include "tst_escritorio.moc"
