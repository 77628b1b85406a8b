#pragma once
// What the three choosers over the user's declarations share (stored, sent,
// to print): the instruction label over the list in its frame; the load at
// the first show and the reading again at every activation that is no return
// from a message box of its own; the list filled from rows of texts with the
// current row kept inside it; that row in the main window's status bar; and
// the "Error" box of a failed reading or command.
#include "shell/ui/activaciones.h"
#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class Database;
struct DbError;
struct ErrorEjecucion;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class SelectorDeclaraciones : public QDialog {
    Q_OBJECT
public:
    QLabel *Label1;
    QGroupBox *Frame1;
    QTableWidget *grdContrib;   // whole rows, one at a time, read-only; column 0 the RUC, 1 the name

public slots:
    // The chooser's first operation.
    virtual void grdContrib_DblClick() = 0;
    // While the window is enabled (a viewer open over it disables it), the
    // current row's RUC and name, trimmed, go to the status bar.
    void grdContrib_RowColChange();

protected:
    // Label1, and Frame1 titled `marco` around the list: the columns "RUC",
    // "Razón Social", "Periodo" and "Formulario", then `otrasColumnas`; the
    // name takes the width the others leave.
    SelectorDeclaraciones(QWidget *parent, const QString &marco, const QStringList &otrasColumnas);

    // At the first show, before the dialog would place itself.
    virtual void Form_Load() = 0;
    // At every later activation while the window is enabled; an error it
    // raises is shown and the window stays as it is.
    virtual void Form_Activate() = 0;

    // Lays out Label1, Frame1 and two buttons under them, made here: 0 the
    // operation, 1 "&Salir". alPulsar gets the button's index.
    void pDisponer(QPushButton *(&botones)[2], const std::function<void(int)> &alPulsar);

    // Shows the rows, a text per column, and makes `fila` current: a row
    // beyond the list (some went meanwhile) falls back to the last one, an
    // empty list has none. The status bar follows. `ajustar` finishes a cell
    // (a picture, an alignment, a stored value).
    using AjusteCelda = std::function<void(QTableWidgetItem *celda, int fila, int columna)>;
    void pLlenarGrilla(const QList<QStringList> &filas, long fila, const AjusteCelda &ajustar = {});
    // The current row, or -1 when the list has none.
    int fFilaElegida() const;

    // Runs a reading of the list on the open database; false when it failed
    // (said in the "Error" box).
    static bool fLeido(const std::function<void(Database &)> &leer);
    // Runs a command; an error it raises is shown, and the command ends.
    static void pComando(const std::function<void()> &comando);
    // The open database, or the error that there is none.
    static Database &fBase();
    // "&Salir": the status bar keeps only the period and the form code.
    static void pLimpiarBarra();
    // The box of a failed reading or command, with the normal pointer.
    static void pMostrarError(const DbError &e);
    static void pMostrarError(const ErrorEjecucion &e);

    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    bool m_cargada = false;
    Activaciones m_activaciones{this};
};
