/*
 * Builds and runs the main window: a dark background with a centred picture, four menus, a
 * ten-slot toolbar whose buttons call the same slots as the menus, and the status bar. Each
 * command first clears the status bar's company name, then runs inside comando, which turns a
 * runtime or database error into a message and restores the pointer. Commands backed by other
 * subsystems call what registro holds, and pActualizarComandos enables them only when something is
 * held there. MDIForm_Load must run after construction: it reads the settings and opens the
 * database, and false means the program must end. Mouse moves over the background and the toolbar
 * are filtered so that the company name is cleared once the pointer leaves the zone
 * fConservaRazonSocial keeps.
 */
#include "shell/ui/mdifrm.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/ayuda.h"
#include "shell/ui/barradeestadozrv.h"
#include "shell/core/errorejecucion.h"
#include "shell/ui/frmacercade.h"
#include "shell/ui/frmconsfac.h"
#include "shell/ui/frmconstasas.h"
#include "shell/ui/frmconsultas.h"
#include "shell/ui/iconos.h"
#include "shell/ui/modventanas.h"
#include "shell/core/modglobal.h"
#include "shell/core/settings.h"
#include "platform/gui/ventanadueno.h"
#include "platform/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that window;
// instancia() hands it to the window utilities.
MDIFrm *g_instancia = nullptr;

// The windows opened directly from the main window: one instance each,
// replaced by every command, made over the window in front.
QPointer<FrmConsTasas> gFrmConsTasas;
QPointer<FrmConsFac> gFrmConsFac;
QPointer<FrmConsultas> gFrmConsultas;
QPointer<frmAcercade> gfrmAcercade;

// At most one instance per pointer: any still alive is deleted, a fresh one is made over
// ownerWindow(), shown modally, then deleted and the pointer cleared. If the dialog was destroyed
// elsewhere the QPointer is already null, and deleting null does nothing.
template <class W>
void abrirModal(QPointer<W> &instancia)
{
    delete instancia.data();
    instancia = new W(ownerWindow());
    instancia->exec();
    delete instancia.data();
    instancia = nullptr;
}

// An error escaping a command is reported and the command ends.
template <class F>
void comando(F &&f)
{
    // Only ErrorEjecucion and DbError are caught; any other exception goes on to the caller. The
    // pointer is restored before the message so the box does not appear under the hourglass.
    try {
        f();
    } catch (const ErrorEjecucion &e) {
        pPunteroNormal();
        msg::MsgBox(fTextoError(e.numero, e.descripcion), 0, QStringLiteral("Error"));
    } catch (const DbError &e) {
        pPunteroNormal();
        msg::MsgBox(fTextoError(e.number, e.description), 0, QStringLiteral("Error"));
    }
}
}

MDIFrm::MDIFrm(QWidget *parent) : QMainWindow(parent)
{
    g_instancia = this;
    setObjectName(QStringLiteral("MDIFrm"));
    setWindowTitle(QStringLiteral("951 Declaración Pago Anual Impuesto a la Renta 3RA. CATEGORIA - 1998 v 2.0"));
    // No minimise and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    QPalette pal = Picture2->palette();
    // The background label fills itself with this colour; the picture sits on top of it.
    pal.setColor(QPalette::Window, QColor(0, 48, 96));
    Picture2->setPalette(pal);
    imgFondo = new QLabel(Picture2);
    imgFondo->setObjectName(QStringLiteral("imgFondo"));
    imgFondo->setPixmap(iconos::fondo());
    // The layout keeps the picture centred in the background whatever the window's size.
    auto *centro = new QHBoxLayout(Picture2);
    centro->addWidget(imgFondo, 0, Qt::AlignCenter);
    setCentralWidget(Picture2);

    BarradeEstadoZRV1 = new BarradeEstadoZRV(this);
    BarradeEstadoZRV1->setObjectName(QStringLiteral("BarradeEstadoZRV1"));
    setStatusBar(BarradeEstadoZRV1);

    // crearBarra must run before pActualizarComandos and before the toolbar is watched: both
    // dereference the buttons and tlbMenu, which are null until then.
    crearMenus();
    crearBarra();
    pActualizarComandos();
    // F1 in every window of the program, with the help file of the moment.
    new TeclaAyuda([this] { return sArchivoAyuda; }, this);
    // The load keeps the frame inside the screen as far as it is known then.
    pAlEnmarcar(this, [this] { pDentroDePantalla(this); });

    // With tracking on, moves arrive without a button held; the window's own moves reach
    // mouseMoveEvent, those of the watched children reach eventFilter.
    setMouseTracking(true);
    vigilarMovimiento(Picture2);
    vigilarMovimiento(imgFondo);
    vigilarMovimiento(tlbMenu);
    // Buttons and separators are child widgets: the pointer's moves reach them, not the bar.
    for (QWidget *b : tlbMenu->findChildren<QWidget *>())
        vigilarMovimiento(b);
}

MDIFrm::~MDIFrm()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

MDIFrm *MDIFrm::instancia() { return g_instancia; }

void MDIFrm::crearMenus()
{
    // Stores each action through a reference to its member, names it and connects it to its slot;
    // raya does the same for separators so every member is set.
    auto item = [this](QMenu *menu, QAction *&accion, const QString &nombre, const QString &caption,
                       void (MDIFrm::*slot)()) {
        accion = menu->addAction(caption);
        accion->setObjectName(nombre);
        connect(accion, &QAction::triggered, this, slot);
    };
    auto raya = [](QMenu *menu, QAction *&accion, const QString &nombre) {
        accion = menu->addSeparator();
        accion->setObjectName(nombre);
    };

    mnuDeclara = menuBar()->addMenu(QStringLiteral("&Declaraciones"));
    mnuDeclara->setObjectName(QStringLiteral("mnuDeclara"));
    item(mnuDeclara, mnuNueva, QStringLiteral("mnuNueva"), QStringLiteral("&Nueva"), &MDIFrm::mnuNueva_Click);
    item(mnuDeclara, mnuModificar, QStringLiteral("mnuModificar"), QStringLiteral("&Modificar"),
         &MDIFrm::mnuModificar_Click);
    item(mnuDeclara, mnuEliminar, QStringLiteral("mnuEliminar"), QStringLiteral("&Eliminar"),
         &MDIFrm::mnuEliminar_Click);
    raya(mnuDeclara, rayita1, QStringLiteral("rayita1"));
    item(mnuDeclara, mnuImprimir, QStringLiteral("mnuImprimir"), QStringLiteral("&Imprimir"),
         &MDIFrm::mnuImprimir_Click);
    raya(mnuDeclara, rayita, QStringLiteral("rayita"));
    item(mnuDeclara, mnuSalir, QStringLiteral("mnuSalir"), QStringLiteral("&Salir"), &MDIFrm::mnuSalir_Click);

    mnuDeclarEnv = menuBar()->addMenu(QStringLiteral("Declaraciones &Enviadas"));
    mnuDeclarEnv->setObjectName(QStringLiteral("mnuDeclarEnv"));
    item(mnuDeclarEnv, mnuRegistrar, QStringLiteral("mnuRegistrar"), QStringLiteral("&Registrar número de orden"),
         &MDIFrm::mnuRegistrar_Click);
    item(mnuDeclarEnv, mnuEliminar1, QStringLiteral("mnuEliminar1"), QStringLiteral("&Eliminar"),
         &MDIFrm::mnuEliminar1_Click);
    raya(mnuDeclarEnv, Raya, QStringLiteral("Raya"));
    item(mnuDeclarEnv, mnuImprimir1, QStringLiteral("mnuImprimir1"), QStringLiteral("&Imprimir"),
         &MDIFrm::mnuImprimir1_Click);

    mnuConsultas = menuBar()->addMenu(QStringLiteral("&Consultas"));
    mnuConsultas->setObjectName(QStringLiteral("mnuConsultas"));
    item(mnuConsultas, mnutasas, QStringLiteral("mnutasas"), QStringLiteral("&Tasas Vigentes"),
         &MDIFrm::mnutasas_Click);
    item(mnuConsultas, mnuFactores, QStringLiteral("mnuFactores"), QStringLiteral("&Factores de Actualización"),
         &MDIFrm::mnuFactores_Click);
    item(mnuConsultas, mnuDocIdent, QStringLiteral("mnuDocIdent"), QStringLiteral("&Bancos"),
         &MDIFrm::mnuDocIdent_Click);

    mnuayuda = menuBar()->addMenu(QStringLiteral("&Ayuda"));
    mnuayuda->setObjectName(QStringLiteral("mnuayuda"));
    item(mnuayuda, mnuContenido, QStringLiteral("mnuContenido"), QStringLiteral("&Contenido"),
         &MDIFrm::mnuContenido_Click);
    raya(mnuayuda, rayita2, QStringLiteral("rayita2"));
    item(mnuayuda, mnuAcercaDe, QStringLiteral("mnuAcercaDe"), QStringLiteral("Acerca &de ZRV"),
         &MDIFrm::mnuAcercaDe_Click);
}

void MDIFrm::crearBarra()
{
    tlbMenu = new QToolBar(this);
    tlbMenu->setObjectName(QStringLiteral("tlbMenu"));
    tlbMenu->setMovable(false);
    tlbMenu->setFloatable(false);
    tlbMenu->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlbMenu->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, tlbMenu);

    struct Boton { const char *texto; QIcon (*icono)(); };
    // Ten slots, where a null text marks a separator, so slots 6, 8 and 9 are separators. Every
    // slot is stored in m_botones, separators included, so boton(n) and the number passed to
    // tlbMenu_ButtonClick both equal the slot's position plus one.
    const Boton botones[10] = {
        {"Nueva", iconos::nueva}, {"Modificar", iconos::modificar}, {"Eliminar", iconos::eliminar},
        {"Imprimir", iconos::imprimir}, {"Salir", iconos::salir}, {nullptr, nullptr},
        {"Num. Orden", iconos::numOrden}, {nullptr, nullptr}, {nullptr, nullptr},
        {"Ayuda", iconos::ayuda},
    };
    for (int i = 0; i < 10; ++i) {
        const int indice = i + 1;
        QAction *a;
        if (botones[i].texto) {
            a = tlbMenu->addAction(botones[i].icono(), QString::fromUtf8(botones[i].texto));
            // The number is captured by value, so each button sends its own, e.g. "Num. Orden"
            // sends 7.
            connect(a, &QAction::triggered, this, [this, indice] { tlbMenu_ButtonClick(indice); });
        } else {
            a = tlbMenu->addSeparator();
        }
        a->setObjectName(QStringLiteral("tlbMenu_%1").arg(indice));
        m_botones << a;
    }
}

QAction *MDIFrm::boton(int indice) const
{
    // An index outside 1..size gives null: boton(0) and boton(11) are null, boton(7) is
    // m_botones[6].
    return indice >= 1 && indice <= m_botones.size() ? m_botones.at(indice - 1) : nullptr;
}

void MDIFrm::pActualizarComandos()
{
    // A registro entry that is an empty std::function converts to false, so its commands stay
    // disabled until registered. mnuImprimir1 and mnuEliminar1 have no toolbar button; both
    // sent-declaration commands follow contAbrirEnv.
    const bool nueva = static_cast<bool>(registro::nuevaDeclaracion());
    const bool elegir = static_cast<bool>(registro::contAbrir());
    const bool imprimir = fHayTipoImpresion();
    const bool enviadas = static_cast<bool>(registro::contAbrirEnv());
    mnuNueva->setEnabled(nueva);
    boton(1)->setEnabled(nueva);
    mnuModificar->setEnabled(elegir);
    boton(2)->setEnabled(elegir);
    mnuEliminar->setEnabled(elegir);
    boton(3)->setEnabled(elegir);
    mnuImprimir->setEnabled(imprimir);
    boton(4)->setEnabled(imprimir);
    mnuImprimir1->setEnabled(imprimir);
    mnuRegistrar->setEnabled(enviadas);
    boton(7)->setEnabled(enviadas);
    mnuEliminar1->setEnabled(enviadas);
}

bool MDIFrm::MDIForm_Load()
{
    gsFormulario = QStringLiteral("0951");
    gsPeriodo = QStringLiteral("1998");
    // Left and top -60, height 7320, width 9720, all in twips and outer sizes; at 15 twips per
    // pixel that is 648 by 488 pixels at -4, -4.
    pPosicionForm(this, -60, -60, 7320, 9720);
    // The legacy place hides the frame's edge; under a window manager the
    // title bar would be out of reach.
    pDentroDePantalla(this);
    show();
    pPunteroReloj();
    // The result is not checked: fAbrirBase returns false at once when the settings failed, so the
    // one test below covers both, and the message has already been shown.
    pLeerIni();
    if (!fAbrirBase()) {
        pPunteroNormal();
        return false;
    }
    // Set only after the database opens, so a failed start leaves it empty; the F1 handler reads
    // it at the moment of the key press.
    sArchivoAyuda = gsSysPath + QStringLiteral("0951/") + QStringLiteral("Qx951.hlp");
    // No RUC and no company name yet; only the period and the form code.
    pBarraEstado(QString(), QString(), gsPeriodo, gsFormulario);
    pPunteroNormal();
    return true;
}

void MDIFrm::MostrarHelp()
{
    pMostrarAyuda(sArchivoAyuda);
}

void MDIFrm::limpiarRazonSocial()
{
    BarradeEstadoZRV1->setRazonsocial(QString());
}

void MDIFrm::mnuNueva_Click()
{
    limpiarRazonSocial();
    // An unregistered command returns before comando, leaving the pointer untouched.
    if (!registro::nuevaDeclaracion())
        return;
    comando([] {
        pPunteroReloj();
        registro::nuevaDeclaracion()(0, QVariantList());
    });
    // Clears the hourglass set inside the call whether it ended normally or by an error;
    // pPunteroNormal pops every override cursor.
    pPunteroNormal();
}

void MDIFrm::mnuModificar_Click()
{
    limpiarRazonSocial();
    if (!registro::contAbrir())
        return;
    // Modes 1 and 3 tell the opened window whether it modifies or deletes.
    comando([] { registro::contAbrir()(1); });
    pPunteroNormal();
}

void MDIFrm::mnuEliminar_Click()
{
    limpiarRazonSocial();
    if (!registro::contAbrir())
        return;
    comando([] { registro::contAbrir()(3); });
    pPunteroNormal();
}

void MDIFrm::mnuImprimir_Click()
{
    limpiarRazonSocial();
    // No registry check here; the false/true argument separates saved from sent declarations, and
    // the pointer is not restored after a normal end.
    comando([] { pAbrirTipoImpresion(false); });
}

void MDIFrm::mnuRegistrar_Click()
{
    limpiarRazonSocial();
    if (!registro::contAbrirEnv())
        return;
    // Set before the call because the sent-declaration window reads it: 1 registers an order
    // number, 3 deletes.
    giModoEnviada = 1;
    comando([] {
        pPunteroReloj();
        registro::contAbrirEnv()();
    });
    pPunteroNormal();
}

void MDIFrm::mnuEliminar1_Click()
{
    limpiarRazonSocial();
    if (!registro::contAbrirEnv())
        return;
    giModoEnviada = 3;
    comando([] {
        pPunteroReloj();
        registro::contAbrirEnv()();
    });
    pPunteroNormal();
}

void MDIFrm::mnuImprimir1_Click()
{
    limpiarRazonSocial();
    comando([] { pAbrirTipoImpresion(true); });
}

void MDIFrm::mnutasas_Click()
{
    limpiarRazonSocial();
    // Each consultation window has its own QPointer, so one of each can exist at a time.
    comando([] { abrirModal(gFrmConsTasas); });
}

void MDIFrm::mnuFactores_Click()
{
    limpiarRazonSocial();
    comando([] { abrirModal(gFrmConsFac); });
}

void MDIFrm::mnuDocIdent_Click()
{
    limpiarRazonSocial();
    comando([] { abrirModal(gFrmConsultas); });
}

void MDIFrm::mnuContenido_Click()
{
    limpiarRazonSocial();
    // The help runs outside comando, so its errors are not turned into a message here.
    MostrarHelp();
}

void MDIFrm::mnuAcercaDe_Click()
{
    limpiarRazonSocial();
    comando([] { abrirModal(gfrmAcercade); });
}

void MDIFrm::mnuSalir_Click()
{
    // The database is closed before the window goes, so nothing can use it after.
    gdbBase.reset();
    // The pointer is cleared after the delete so later code sees no utility object rather than a
    // deleted one.
    delete goUtilitario;
    goUtilitario = nullptr;
    hide();
    // exit tells the event loop to end with code 0; the loop stops once this slot has returned.
    QCoreApplication::exit(0);
}

void MDIFrm::tlbMenu_ButtonClick(int indice)
{
    // Numbers follow crearBarra's table; separators never trigger. Button 10 calls MostrarHelp
    // directly, so unlike mnuContenido_Click it leaves the company name as it is.
    switch (indice) {
    case 1: mnuNueva_Click(); break;
    case 2: mnuModificar_Click(); break;
    case 3: mnuEliminar_Click(); break;
    case 4: mnuImprimir_Click(); break;
    case 5: mnuSalir_Click(); break;
    case 7: mnuRegistrar_Click(); break;
    case 10: MostrarHelp(); break;
    default: break;   // separators
    }
}

// Tracking makes moves arrive without a button held; the filter routes them to eventFilter.
void MDIFrm::vigilarMovimiento(QWidget *w)
{
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

// A move over the toolbar or any of its child widgets is mapped into toolbar coordinates, and its
// x is checked against each slot's left edge and width, separators included, so span i belongs to
// button i + 1. Moves over the background clear the name. The event is always passed on, so the
// widgets still see their moves.
bool MDIFrm::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseMove) {
        auto *w = qobject_cast<QWidget *>(objeto);
        if (w && (w == tlbMenu || tlbMenu->isAncestorOf(w))) {
            const auto *me = static_cast<QMouseEvent *>(evento);
            const int x = w->mapTo(tlbMenu, me->position().toPoint()).x();
            QList<QPair<int, int>> spans;
            for (QAction *a : m_botones) {
                const QRect r = tlbMenu->actionGeometry(a);
                spans << qMakePair(r.left(), r.width());
            }
            if (!fConservaRazonSocial(x, spans))
                limpiarRazonSocial();
        } else if (w == Picture2 || w == imgFondo) {
            limpiarRazonSocial();
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void MDIFrm::mouseMoveEvent(QMouseEvent *e)
{
    // Moves the toolbar did not take come up here too: the toolbar rule has decided them.
    if (!tlbMenu->geometry().contains(e->position().toPoint()))
        limpiarRazonSocial();
    QMainWindow::mouseMoveEvent(e);
}
