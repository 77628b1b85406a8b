/*
 * A dialog to choose a declaration and preview or print it. The constructor lays out the widgets
 * in twips for the sent list, and Form_Load narrows them when bEstadoContri is false. pLlenarLista
 * reads the rows into m_filas and the grid. The buttons, a double click and Enter on the grid hand
 * the chosen row's fDatosFila to pVistaPrevia. lPosicion keeps that row, so Form_Activate refills
 * the list at it.
 */
#include "printing/ui/frmtipprnr.h"
#include "shell/core/modglobal.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/mdifrm.h"
#include "shell/ui/modventanas.h"
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Twips to pixels at the screen's current ratio, used for every position and size here.
int fPx(double twips)
{
    return fTwipsAPixeles(twips, fTwipsPorPixel());
}

void fColocar(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(fPx(left), fPx(top), fPx(width), fPx(height));
}

} // namespace

FrmTipPrnR::FrmTipPrnR(QWidget *parent)
    : SelectorDeclaraciones(parent, QStringLiteral("Declaraciones Enviadas"),
                            {QStringLiteral("N.Orden"), QStringLiteral("Fecha Env."), QStringLiteral("Control"),
                             QStringLiteral("Corr")})
{
    setObjectName(QStringLiteral("FrmTipPrnR"));
    setWindowTitle(QStringLiteral("Imprimir Declaraciones Enviadas"));
    Label1->setText(QStringLiteral("Seleccione la Declaración que desea imprimir :"));
    grdContrib->installEventFilter(this);
    ChkAnexo = new QCheckBox(QStringLiteral("Con Anexos"), this);
    ChkAnexo->setObjectName(QStringLiteral("ChkAnexo"));
    const QString textos[3] = {QStringLiteral("&Preliminar"), QStringLiteral("&Imprimir"), QStringLiteral("&Salir")};
    for (int i = 0; i < 3; ++i) {
        CmdImprimir[i] = new QPushButton(textos[i], this);
        CmdImprimir[i]->setObjectName(QStringLiteral("CmdImprimir_%1").arg(i));
        CmdImprimir[i]->setAutoDefault(false);
        connect(CmdImprimir[i], &QPushButton::clicked, this, [this, i] { CmdImprimir_Click(i); });
    }

    // The designed layout is the sent list's; the load narrows it for the saved one.
    fColocar(Label1, 120, 120, 8760, 255);
    fColocar(Frame1, 120, 420, 8760, 3180);
    fColocar(grdContrib, 150, 300, 8460, 2730);
    fColocar(ChkAnexo, 240, 3720, 1500, 300);
    const int lefts[3] = {4880, 6210, 7540};
    for (int i = 0; i < 3; ++i)
        fColocar(CmdImprimir[i], lefts[i], 3720, 1215, 375);
    // The grid's small print, as designed (the saved list's narrower grid
    // fixes the name's width at 3300 twips).
    QFont letra = grdContrib->font();
    letra.setPointSize(8);
    grdContrib->setFont(letra);
    grdContrib->horizontalHeader()->setFont(letra);
    pTamanoForm(this, 4650, 9120);
}

void FrmTipPrnR::Form_Load()
{
    if (!bEstadoContri) {
        // Keeps the current height and narrows the form to 7000 twips wide.
        pTamanoForm(this, qRound(fAltoTwips(this)), 7000);
        setWindowTitle(QStringLiteral("Imprimir Declaraciones"));
        Frame1->setTitle(QStringLiteral("Declaraciones Registradas"));
        Frame1->resize(fPx(6600), Frame1->height());
        const int lefts[3] = {2710, 4045, 5380};
        for (int i = 0; i < 3; ++i)
            CmdImprimir[i]->move(fPx(lefts[i]), CmdImprimir[i]->y());
        grdContrib->resize(fPx(6300), grdContrib->height());
        // Interactive mode lets column 1 take the fixed 3300-twip width set next.
        grdContrib->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
        grdContrib->setColumnWidth(1, fPx(3300));
        for (int c = 4; c <= 7; ++c)
            grdContrib->setColumnHidden(c, true);
    }
    pCentrarForm(MDIFrm::instancia(), this);
    // Only a list that was read and found empty disables the grid. A failed read leaves the grid
    // enabled, so Form_Activate tries again.
    if (pLlenarLista(0) && m_filas.isEmpty())
        grdContrib->setEnabled(false);
}

bool FrmTipPrnR::pLlenarLista(long fila)
{
    // A list that cannot be read shows empty.
    m_filas.clear();
    grdContrib->setRowCount(0);
    // A failed read returns false with m_filas and the grid already emptied.
    if (!fLeido([this](Database &db) {
            m_filas = fDeclaracionesImpresion(db, bEstadoContri, gsPeriodo, gsFormulario, gsUsuario);
        }))
        return false;
    QList<QStringList> textos;
    for (const FilaImpresion &f : m_filas)
        textos << QStringList{f.docIdD, f.nombre, f.periodo, f.formulario, f.norden, f.fecEnv, f.control, f.correl};
    pLlenarGrilla(textos, fila);
    return true;
}

void FrmTipPrnR::Form_Activate()
{
    // A list empty at load is not read again: its grid stays disabled.
    if (grdContrib->isEnabled() && pLlenarLista(lPosicion))
        grdContrib->setFocus();
}

void FrmTipPrnR::CmdImprimir_Click(int Index)
{
    if (Index == 2) {
        close();
        pLimpiarBarra();
        return;
    }
    const int fila = fFilaElegida();
    // No selection, or a row beyond the list read, does nothing.
    if (fila < 0 || fila >= m_filas.size())
        return;
    // Kept so the next activation reselects this row.
    lPosicion = fila;
    const bool conAnexos = ChkAnexo->isChecked();
    QVariantList aDatos;
    for (const QString &s : fDatosFila(m_filas.at(fila)))
        aDatos << s;
    // Preliminar passes 1 and Imprimir passes 2 to pVistaPrevia.
    pComando([&] { pVistaPrevia(Index == 0 ? 1 : 2, conAnexos, bEstadoContri, aDatos); });
}

void FrmTipPrnR::grdContrib_DblClick()
{
    CmdImprimir_Click(0);
}

bool FrmTipPrnR::eventFilter(QObject *o, QEvent *e)
{
    if (o == grdContrib && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Return and Enter preview the row and are consumed here, so the grid does not handle them
        // as well.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            CmdImprimir_Click(0);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
