/*
 * Lists the stored declarations in a grid and, according to iOpcion set before showing, opens the
 * chosen one in the declaration window (1) or deletes it after a confirmation (3). Form_Load
 * relabels the title, prompt and action button for the option and fills the grid. Form_Activate
 * fills it again on every activation, so the list is current after the declaration window closes.
 * CmdOpciones_Click takes the chosen row's RUC from the first column's stored data and runs the
 * action inside pComando. pRegistrarFrmContAbrir installs a modal instance behind
 * registro::contAbrir.
 */
#include "frmcontabrir.h"
#include "declaration/core/persistencia/carga.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/modglobal.h"
#include "shell/ui/mdifrm.h"
#include "shell/ui/modventanas.h"
#include "shell/ui/registroventanas.h"
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The state column's pictures: one for "1", one for "9", a default one.
QIcon fIconoEstado(const QString &estado)
{
    // A 16×16 transparent picture drawn with antialiasing: a green tick for "1", a red cross for
    // "9", a grey square for any other value.
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    if (estado == QLatin1String("1")) {
        p.setPen(QPen(QColor(0, 128, 0), 2.5));
        p.drawLine(3, 8, 7, 12);
        p.drawLine(7, 12, 13, 4);
    } else if (estado == QLatin1String("9")) {
        p.setPen(QPen(QColor(192, 0, 0), 2.5));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
    } else {
        p.setPen(QPen(QColor(0, 0, 128), 1));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(3, 3, 10, 10);
    }
    return QIcon(px);
}

} // namespace

FrmContAbrir::FrmContAbrir(QWidget *parent)
    : SelectorDeclaraciones(parent, QStringLiteral("Declaraciones Registradas"), {QStringLiteral("Estado")})
{
    setObjectName(QStringLiteral("FrmContAbrir"));
    setWindowTitle(QStringLiteral("Actualizar Declaraciones"));
    pDisponer(CmdOpciones, [this](int i) { CmdOpciones_Click(i); });
}

void FrmContAbrir::Form_Load()
{
    // Placed and sized before it is centred over the main window; the hourglass stays on until the
    // grid is filled.
    pPosicionForm(this, 0, 0, 4530, 7755);
    pPunteroReloj();
    pCentrarForm(MDIFrm::instancia(), this);
    // Any other iOpcion keeps the constructor's title and the default prompt and button text.
    if (iOpcion == 1) {
        setWindowTitle(QStringLiteral("Modificar Declaraciones"));
        Label1->setText(QStringLiteral("Seleccione la Declaración que desea modificar :"));
        CmdOpciones[0]->setText(QStringLiteral("&Modificar"));
    } else if (iOpcion == 3) {
        setWindowTitle(QStringLiteral("Eliminar Declaraciones"));
        Label1->setText(QStringLiteral("Seleccione la Declaración que desea eliminar :"));
        CmdOpciones[0]->setText(QStringLiteral("&Eliminar"));
    }
    pCargadatos();
    pPunteroNormal();
}

void FrmContAbrir::Form_Activate()
{
    pCargadatos();
}

void FrmContAbrir::pCargadatos()
{
    QList<DeclaracionRegistrada> filas;
    // When the read does not succeed, the grid is left as it was.
    if (!fLeido([&filas](Database &db) { filas = fDeclaracionesRegistradas(db); }))
        return;
    QList<QStringList> textos;
    // Five columns; the state column gets no text because it shows only an icon.
    for (const DeclaracionRegistrada &d : filas)
        textos << QStringList{d.docIdD, d.nombre, d.periodo, d.formulario, QString()};
    // lPosicionFila lets a reload put the selection back on the row opened last.
    pLlenarGrilla(textos, lPosicionFila, [&filas](QTableWidgetItem *celda, int fila, int columna) {
        const DeclaracionRegistrada &d = filas.at(fila);
        if (columna == 0) {
            celda->setData(Qt::UserRole, d.docIdD);   // as stored, for the deletion
        } else if (columna == 4) {
            // The icon is chosen from the state converted to text, while the raw value is kept in
            // the cell's data.
            celda->setIcon(fIconoEstado(vb::CStr(d.estado)));
            celda->setData(Qt::UserRole, d.estado);
        }
    });
}

void FrmContAbrir::CmdOpciones_Click(int index)
{
    // Index 1 is "&Salir": it clears the status bar and closes the chooser.
    if (index == 1) {
        pLimpiarBarra();
        reject();
        return;
    }
    pPunteroReloj();
    const int fila = fFilaElegida();
    // With no row chosen, the hourglass is reset and nothing else happens.
    if (fila < 0) {
        pPunteroNormal();
        return;
    }
    const QString ruc = grdContrib->item(fila, 0)->data(Qt::UserRole).toString();
    const QString nombre = grdContrib->item(fila, 1)->text();
    pComando([&] {
        if (iOpcion == 1) {
            // Recorded before the declaration window opens, so the reload after it returns selects
            // this row again.
            lPosicionFila = fila;
            // If no declaration window is registered, nothing opens, but the grid is still
            // reloaded.
            if (registro::nuevaDeclaracion())
                registro::nuevaDeclaracion()(1, QVariantList{vb::Trim(ruc), vb::Trim(nombre)});
            pPunteroNormal();
            pCargadatos();
        } else if (iOpcion == 3) {
            // The declaration the user confirms deleting is the one stored
            // when asked: another user's change meanwhile is not deleted.
            const DeclaracionLeida preguntada = fDeclaracionLeida(*gdbBase, ruc);
            const int r = msg::MsgBox(QStringLiteral("¿Confirma que va a eliminar la declaración de") + QStringLiteral("\r\n\r\n")
                                          + vb::Trim(nombre) + QStringLiteral("?"),
                                      292, windowTitle());
            if (r == msg::Yes) {
                // Each text that the deletion returns is shown in its own message box, with the
                // normal pointer back first. The grid is then reloaded to drop the deleted row.
                for (const QString &texto : fEliminarDeclaracion(*gdbBase, ruc, preguntada).fTextos()) {
                    pPunteroNormal();
                    msg::MsgBox(texto, 48, windowTitle());
                }
                pCargadatos();
            }
            pPunteroNormal();
        } else {
            pPunteroNormal();
        }
    });
}

void FrmContAbrir::grdContrib_DblClick()
{
    // A double click acts like the action button.
    CmdOpciones_Click(0);
}

void pRegistrarFrmContAbrir()
{
    registro::contAbrir() = [](int iOpcion) {
        // A modal chooser on the stack, destroyed when exec returns.
        FrmContAbrir w(ownerWindow());
        w.iOpcion = iOpcion;
        w.exec();
    };
}
