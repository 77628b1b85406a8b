#pragma once
// The chooser of the user's stored declarations: opens one in the
// declaration window (iOpcion 1) or deletes it with all its rows (iOpcion 3).
#include "shell/ui/selector.h"

class QPushButton;

class FrmContAbrir : public SelectorDeclaraciones {
    Q_OBJECT
public:
    explicit FrmContAbrir(QWidget *parent = nullptr);

    int iOpcion = 0;            // 1 modify, 3 delete; set before showing
    long lPosicionFila = 0;     // row opened last, restored on reload

    // Loads or reloads the list.
    void pCargadatos();

    QPushButton *CmdOpciones[2];   // 0 the action, 1 "&Salir"

public slots:
    void CmdOpciones_Click(int index);
    void grdContrib_DblClick() override;

private:
    void Form_Load() override;
    // Every activation, the return from the declaration window included.
    void Form_Activate() override;
};

// Plugs the chooser into the main window's "&Modificar" and "&Eliminar".
void pRegistrarFrmContAbrir();
