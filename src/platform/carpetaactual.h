#pragma once
// The program's current folder, changed to the system folder at start-up.
#include <QString>

namespace carpetaactual {

// $QX_WINDIR and $QX_PRINTER_PDF name the user's folders relative to the
// folder the program was started in: a relative one is made absolute against
// the current folder, in the environment itself, which the settings lookup,
// the printer library (opened later) and every program started from here read.
void fijarCarpetasDelUsuario();

// Makes folder the current folder; false when it cannot (nothing changed).
// The user's folders are fixed first (fijarCarpetasDelUsuario).
bool cambiar(const QString &folder);

} // namespace carpetaactual
