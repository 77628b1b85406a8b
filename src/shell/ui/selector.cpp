/*
 * Base dialog for a chooser over declarations: it builds an instruction label and a read-only,
 * single-row-selection table inside a titled frame, and leaves the operations to subclasses
 * through virtual slots. A subclass calls pDisponer once to add its two buttons and lay everything
 * out, then pLlenarGrilla whenever it reads the list again. The first show runs Form_Load once,
 * and later qualifying activations run Form_Activate through pComando. Database readings and
 * commands pass through fLeido and pComando, which catch the errors and show them. The current
 * row's RUC and name go to the status bar, together with the shared period and form globals.
 */
#include "shell/ui/selector.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/vbruntime.h"
#include "shell/core/errorejecucion.h"
#include "shell/core/modglobal.h"
#include "shell/ui/modventanas.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SelectorDeclaraciones::SelectorDeclaraciones(QWidget *parent, const QString &marco, const QStringList &otrasColumnas)
    : QDialog(parent)
{
    // Column 1 is always "Razón Social", which is why it is the only stretched section.
    const QStringList columnas = QStringList{QStringLiteral("RUC"), QStringLiteral("Razón Social"),
                                             QStringLiteral("Periodo"), QStringLiteral("Formulario")}
                                 + otrasColumnas;
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Frame1 = new QGroupBox(marco, this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    grdContrib = new QTableWidget(0, int(columnas.size()), Frame1);
    QTableWidget *g = grdContrib;
    g->setObjectName(QStringLiteral("grdContrib"));
    g->setHorizontalHeaderLabels(columnas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    // The other columns take what they show; the name takes the rest.
    g->setWordWrap(false);
    QHeaderView *cabecera = g->horizontalHeader();
    cabecera->setMinimumSectionSize(24);
    for (int i = 0; i < columnas.size(); ++i)
        cabecera->setSectionResizeMode(i, i == 1 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);

    connect(g, &QTableWidget::cellDoubleClicked, this, [this] { grdContrib_DblClick(); });
    // Moving between cells of the same row changes nothing, so the status bar is updated only when
    // the row itself changes.
    connect(g, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (fila != anterior)
            grdContrib_RowColChange();
    });
}

void SelectorDeclaraciones::pDisponer(QPushButton *(&botones)[2], const std::function<void(int)> &alPulsar)
{
    auto *marco = new QVBoxLayout(Frame1);
    marco->addWidget(grdContrib);
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    // Each lambda captures its own index, so alPulsar receives 0 for the operation button and 1
    // for "&Salir"; the caller sets button 0's text.
    for (int i = 0; i < 2; ++i) {
        botones[i] = new QPushButton(this);
        botones[i]->setObjectName(QStringLiteral("CmdOpciones_%1").arg(i));
        // In a QDialog, push buttons default to auto-default, which would let Enter press one of
        // them.
        botones[i]->setAutoDefault(false);
        fila->addWidget(botones[i]);
        connect(botones[i], &QPushButton::clicked, this, [alPulsar, i] { alPulsar(i); });
    }
    botones[1]->setText(QStringLiteral("&Salir"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(Frame1);
    v->addLayout(fila);
}

void SelectorDeclaraciones::pLlenarGrilla(const QList<QStringList> &filas, long fila, const AjusteCelda &ajustar)
{
    {
        // The rows come in whole: the status bar follows the row made current at the end.
        const QSignalBlocker bloqueo(grdContrib);
        // Clearing first discards every old item, so a short new row never shows leftover cells in
        // the columns it leaves unfilled.
        grdContrib->setRowCount(0);
        grdContrib->setRowCount(int(filas.size()));
        for (int f = 0; f < filas.size(); ++f) {
            const QStringList &textos = filas.at(f);
            for (int c = 0; c < textos.size(); ++c) {
                auto *celda = new QTableWidgetItem(textos.at(c));
                if (ajustar)
                    ajustar(celda, f, c);
                grdContrib->setItem(f, c, celda);
            }
        }
        if (!filas.isEmpty())
            grdContrib->setCurrentCell(int(qBound(0L, fila, long(filas.size()) - 1)), 0);
    }
    // The blocker has already gone out of scope here, and the suppressed currentCellChanged is
    // replaced by this single call; on an empty list currentRow is -1, so the bar is left as it
    // was.
    grdContrib_RowColChange();
}

int SelectorDeclaraciones::fFilaElegida() const
{
    const int fila = grdContrib->currentRow();
    return fila >= 0 && fila < grdContrib->rowCount() ? fila : -1;
}

void SelectorDeclaraciones::grdContrib_RowColChange()
{
    if (!isEnabled())
        return;
    const int fila = grdContrib->currentRow();
    // Rows filled with fewer than two cells have no name to show and are skipped.
    if (fila < 0 || !grdContrib->item(fila, 0) || !grdContrib->item(fila, 1))
        return;
    pBarraEstado(vb::Trim(grdContrib->item(fila, 0)->text()), vb::Trim(grdContrib->item(fila, 1)->text()), gsPeriodo,
                 gsFormulario);
}

bool SelectorDeclaraciones::fLeido(const std::function<void(Database &)> &leer)
{
    try {
        // fBase throws DbError when there is no open database, so that case also ends in the error
        // box and a false result.
        leer(fBase());
        return true;
    } catch (const DbError &e) {
        pMostrarError(e);
        return false;
    }
}

void SelectorDeclaraciones::pComando(const std::function<void()> &comando)
{
    // Only DbError and ErrorEjecucion are caught; any other exception propagates to the caller.
    try {
        comando();
    } catch (const DbError &e) {
        pMostrarError(e);
    } catch (const ErrorEjecucion &e) {
        pMostrarError(e);
    }
}

Database &SelectorDeclaraciones::fBase()
{
    if (!gdbBase)
        throw DbError(dberr::SinConexion, QStringLiteral("No hay una base de datos abierta."));
    return *gdbBase;
}

void SelectorDeclaraciones::pLimpiarBarra()
{
    pBarraEstado(QString(), QString(), gsPeriodo, gsFormulario);
}

void SelectorDeclaraciones::pMostrarError(const DbError &e)
{
    // The normal pointer is restored first, so a busy cursor doesn't remain over the modal box.
    pPunteroNormal();
    msg::MsgBox(fTextoError(e.number, e.description), 0, QStringLiteral("Error"));
}

void SelectorDeclaraciones::pMostrarError(const ErrorEjecucion &e)
{
    pPunteroNormal();
    msg::MsgBox(fTextoError(e.numero, e.descripcion), 0, QStringLiteral("Error"));
}

void SelectorDeclaraciones::showEvent(QShowEvent *e)
{
    // Loaded first: the window's own place and size stand, and the dialog
    // centres itself only where the load placed nothing.
    if (!m_cargada) {
        // The flag is set before the call, so Form_Load runs once even if it triggers another
        // show.
        m_cargada = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

void SelectorDeclaraciones::changeEvent(QEvent *e)
{
    // m_cargada keeps activations that arrive before the load from running Form_Activate.
    QDialog::changeEvent(e);
    // Every activation reads the list again (the first one, the return from
    // a window it opened), but not the end of a message box of its own.
    if (m_activaciones.activacion(e) && m_cargada && isEnabled())
        pComando([this] { Form_Activate(); });
}
