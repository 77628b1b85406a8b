#pragma once
// "&Grabar" of the declaration window, and what "&Validar Decla." shares
// with it: the window's values handed to the save, the taxpayer checks, and
// what the window is told after the write.
#include "declaration/core/comandos/ventanadeclaracion.h"
#include "declaration/core/persistencia/grabacion.h"

// Everything the save stores in DET for the window as it stands: the 97
// boxes and the 18 special codes, before leaving out empty values and the
// boxes of the variant not in force.
QList<ValorDet> fValoresDet(VentanaDeclaracion &v);

// ACTA, CAB (with the state given) and DET of the window under this RUC,
// when the stored declaration is still the one the window read or wrote. A
// database error, or a declaration another user changed, is shown with the
// pointer back to normal, and nothing is written: false then. Written with
// an error on its COMMIT, the window says that too.
bool fEscribirDeclaracion(VentanaDeclaracion &v, Database &db, const QString &ruc,
                          const SituacionAnexo &s, int estado);

// What a write leaves the window to say, with the pointer back to normal.
void pMostrarTextos(VentanaDeclaracion &v, const TextosEscritura &t);

// The taxpayer checks of a new declaration (no taxpayer chosen, or one that
// already has a declaration): message, page 0, focus to the combo; false then.
bool fContribuyenteAceptado(VentanaDeclaracion &v);

// "&Grabar". Returns true when the declaration was written.
bool CmdGrabar_Click(VentanaDeclaracion &v, Database &db);
