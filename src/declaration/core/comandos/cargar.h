#pragma once
// The load of a stored declaration into its window: what persistence read,
// put into the boxes, controls and window variables.
#include "declaration/core/comandos/ventanadeclaracion.h"
#include "declaration/core/persistencia/carga.h"

// Loads the DET rows of the declaration of sRuc into the window (each box
// assignment runs the box's change handling) and the cheque data of CAB,
// and keeps what is stored then as the window's leida().
// False when the declaration has no DET row: the caller empties the boxes.
// A new declaration (iAccion 0) never starts from stored rows: the rows found
// under the previously accepted RUC belong to another taxpayer, so it returns
// false without reading. A Null column reads as the empty text. Raises DbError.
bool pCargarCasillas(VentanaDeclaracion &v, Database &db,
                     const OrigenCarga &origen = OrigenCarga::declaracion());

// Puts one stored value into its box, control or window variable. Box 113
// also keeps its stored value as it is (Campos::sValor113).
void pMostrarCasilla(VentanaDeclaracion &v, const QString &codigo, const QString &valor,
                     const FormatosCarga &formatos = FormatosCarga::declaracion());
