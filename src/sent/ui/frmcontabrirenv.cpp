/*
 * Lists the current user's sent declarations in a grid and acts on the chosen row according to
 * giModoEnviada: in mode 1 it opens Frm381Env modally over it to register the order number, in
 * mode 3 it asks for confirmation and deletes the send. The list is read again on load, after each
 * operation and on every activation, with the current row restored from lPosicion. The global
 * gfrmContAbrirEnv points at the latest instance and is cleared only by that instance's
 * destructor.
 */
#include "sent/ui/frmcontabrirenv.h"
#include "platform/msgbox.h"
#include "sent/ui/frm381env.h"
#include "shell/core/modglobal.h"
#include "shell/ui/mdifrm.h"
#include "shell/ui/modventanas.h"
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

FrmContAbrirEnv *gfrmContAbrirEnv = nullptr;

namespace {

QStringList textos(const DeclaracionEnviada &d)
{
    // This order fixes grid columns 0 to 7, which the hidden column 7 and the right alignment of
    // columns 4, 6 and 7 rely on.
    return {d.docIdD, d.nombre, d.periodo, d.formulario, d.norden, d.fecEnv, d.control, d.correl};
}

} // namespace

FrmContAbrirEnv::FrmContAbrirEnv(QWidget *parent)
    : SelectorDeclaraciones(parent, QStringLiteral("Declaraciones Enviadas"),
                            {QStringLiteral("N. Orden"), QStringLiteral("Fecha Env."), QStringLiteral("Control"),
                             QStringLiteral("Correl")})
{
    // A newer chooser replaces the pointer; the destructor clears it only while it still points
    // here.
    gfrmContAbrirEnv = this;
    setObjectName(QStringLiteral("FrmContAbrirEnv"));
    setWindowTitle(QStringLiteral("Registrar número de orden"));
    pDisponer(CmdOpciones, [this](int i) { CmdOpciones_Click(i); });
    Label1->setText(QStringLiteral("Seleccione la Declaración que desea actualizar :"));
    CmdOpciones[0]->setText(QStringLiteral("&Modificar"));
}

FrmContAbrirEnv::~FrmContAbrirEnv()
{
    if (gfrmContAbrirEnv == this)
        gfrmContAbrirEnv = nullptr;
}

void FrmContAbrirEnv::Form_Load()
{
    pPosicionForm(this, 0, 0, 4530, 9195);
    pPunteroReloj();
    pCentrarForm(MDIFrm::instancia(), this);
    // Modes other than 1 and 3 keep the captions set in the constructor.
    if (giModoEnviada == 1) {
        CmdOpciones[0]->setText(QStringLiteral("&Registrar"));
        Label1->setText(QStringLiteral(
            "Seleccione la Declaración en la que desea registrar el número de orden asignado por KAVEN :"));
        setWindowTitle(QStringLiteral("Registrar número de orden"));
    } else if (giModoEnviada == 3) {
        CmdOpciones[0]->setText(QStringLiteral("&Eliminar"));
        Label1->setText(QStringLiteral("Seleccione la Declaración que desea eliminar :"));
        setWindowTitle(QStringLiteral("Eliminar Declaraciones Enviadas"));
    }
    // Column 7 holds CORREL and is hidden in both modes handled here.
    grdContrib->setColumnHidden(7, giModoEnviada == 1 || giModoEnviada == 3);
    pCargarLista(0);
    // An empty list leaves the grid disabled; only this load sets it, so the reload on activation
    // never enables it again.
    grdContrib->setEnabled(!m_filas.isEmpty());
    pPunteroNormal();
}

void FrmContAbrirEnv::Form_Activate()
{
    pCargarLista(static_cast<int>(lPosicion));
    if (grdContrib->isEnabled())
        grdContrib->setFocus(Qt::OtherFocusReason);
}

void FrmContAbrirEnv::pCargarLista(int fila)
{
    QList<DeclaracionEnviada> filas;
    // On a false return nothing is replaced: the grid and m_filas keep their previous contents.
    if (!fLeido([&filas](Database &db) { filas = fDeclaracionesEnviadas(db); }))
        return;
    m_filas = filas;
    QList<QStringList> lista;
    for (const DeclaracionEnviada &d : filas)
        lista << textos(d);
    pLlenarGrilla(lista, fila, [](QTableWidgetItem *celda, int, int columna) {
        if (columna == 4 || columna == 6 || columna == 7)
            celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    });
}

DeclaracionEnviada FrmContAbrirEnv::filaActual() const
{
    const int fila = grdContrib->currentRow();
    // A row outside m_filas, such as -1 with no selection, yields an empty DeclaracionEnviada.
    return fila >= 0 && fila < m_filas.size() ? m_filas.at(fila) : DeclaracionEnviada{};
}

void FrmContAbrirEnv::CmdOpciones_Click(int index)
{
    // Index 1 is "&Salir": it clears the status bar and closes.
    if (index == 1) {
        pLimpiarBarra();
        reject();
        return;
    }
    if (index != 0)
        return;
    pPunteroReloj();
    // A negative fFilaElegida means no row is chosen, and nothing happens.
    if (fFilaElegida() < 0) {
        pPunteroNormal();
        return;
    }
    const DeclaracionEnviada d = filaActual();
    try {
        if (giModoEnviada == 3) {
            // The send the user confirms deleting is the one stored when asked.
            const DeclaracionLeida preguntada =
                fDeclaracionLeida(fBase(), d.docIdD, TablasDeclaracion::enviada(d.correl));
            const int r = msg::MsgBox(QStringLiteral("¿Confirma que va a eliminar la declaración seleccionada?"), 292,
                                      windowTitle());
            if (r == msg::Yes) {
                gsCorrel = d.correl;
                // gsCorrel is set before the delete; each text the result yields is shown in its
                // own message box.
                for (const QString &texto : fEliminarEnviada(fBase(), d, preguntada).fTextos()) {
                    pPunteroNormal();
                    msg::MsgBox(texto, 48, windowTitle());
                }
                // Only the load disables the grid: emptied here it stays enabled.
                pCargarLista(0);
            }
        } else if (giModoEnviada == 1) {
            // The chooser is disabled while the viewer runs; lPosicion saves the row so the reload
            // afterwards returns to it.
            setEnabled(false);
            lPosicion = grdContrib->currentRow();
            {
                // Not a child of this window: it stays usable while this one is disabled.
                Frm381Env w(MDIFrm::instancia());
                w.fila = d;
                w.frmSelector = this;
                // exec blocks until the viewer closes; the viewer is destroyed at the closing
                // brace, before the list is read again.
                w.exec();
            }
            // Its unload enabled this window again; a viewer that failed to
            // load must not leave it disabled for good.
            setEnabled(true);
            pPunteroNormal();
            pCargarLista(static_cast<int>(lPosicion));
        }
        pPunteroNormal();
    } catch (const DbError &e) {
        // Enabled here too, since a DbError in mode 1 after setEnabled(false) would otherwise
        // leave the chooser disabled.
        setEnabled(true);
        pMostrarError(e);
    }
}

void FrmContAbrirEnv::grdContrib_DblClick()
{
    // A double-click does the same as the first button.
    CmdOpciones_Click(0);
}
