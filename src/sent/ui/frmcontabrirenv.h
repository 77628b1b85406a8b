#pragma once
// The chooser of the sent declarations of the current user (giModoEnviada,
// set by the main window before it opens this window): 1 opens the chosen
// send read-only in Frm381Env to register its order number, 3 deletes the
// send with its detail and annex rows.
#include "sent/core/enviadas.h"
#include "shell/ui/selector.h"

class QPushButton;

class FrmContAbrirEnv : public SelectorDeclaraciones {
    Q_OBJECT
public:
    explicit FrmContAbrirEnv(QWidget *parent = nullptr);
    ~FrmContAbrirEnv() override;

    long lPosicion = 0;   // row opened last, restored on each activation

    // grdContrib's columns 0-7 are DeclaracionEnviada's fields in order.
    QPushButton *CmdOpciones[2];   // 0 the operation, 1 "&Salir"

    // The send of the current row; empty when the list is.
    DeclaracionEnviada filaActual() const;

    void Form_Load() override;
    // Not while the viewer is open over it (the window is disabled then).
    void Form_Activate() override;

public slots:
    void CmdOpciones_Click(int index);
    void grdContrib_DblClick() override;

private:
    // Reads the list again; the current row is `fila` (bounded), or none.
    void pCargarLista(int fila);
    QList<DeclaracionEnviada> m_filas;
};

// The chooser while it is open (the viewer enables it again through it).
extern FrmContAbrirEnv *gfrmContAbrirEnv;
