#pragma once
// The print chooser: the saved (CAB) or sent (HCAB) declarations of the
// current user's taxpayers for the period and form code; the chosen one is
// previewed or printed, with or without its annex pages, and the dialog
// stays open for the next one.
#include "printing/core/listaimpresion.h"
#include "shell/ui/selector.h"

class QCheckBox;
class QPushButton;

class FrmTipPrnR : public SelectorDeclaraciones {
    Q_OBJECT
public:
    explicit FrmTipPrnR(QWidget *parent = nullptr);

    bool bEstadoContri = false;   // False saved declarations, True sent ones; set before showing
    long lPosicion = 0;           // the row chosen last, from 0

    QCheckBox *ChkAnexo;
    QPushButton *CmdImprimir[3];  // 0 "&Preliminar", 1 "&Imprimir", 2 "&Salir"

public slots:
    void CmdImprimir_Click(int Index);
    void grdContrib_DblClick() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Form_Load() override;
    // Back from a preview: the list as it is now, at the row chosen last.
    void Form_Activate() override;
    // Runs the list query and fills the grid at `fila`; false when it failed (shown).
    bool pLlenarLista(long fila);

    QList<FilaImpresion> m_filas;
};
