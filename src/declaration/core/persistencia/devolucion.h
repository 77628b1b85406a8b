#pragma once
// "&Salir" without saving leaves the stored declaration as its window
// loaded it or last saved it: the annex rows its calculators stored since
// are put back as they were.
#include "declaration/core/persistencia/escrituravigilada.h"

// Puts back the annex rows of `ruc` as `leida` had them when loaded or
// saved (none, with the bare header, for a new declaration this window's
// calculator began: `ventanaNueva`), while what is stored is still what the
// window knows. A window whose calculators stored nothing for this taxpayer
// writes nothing and never waits for another program's lock. Raises DbError
// (nothing put back then). A new declaration's window that wrote for more
// than one taxpayer puts back each (DeclaracionLeida::fContribuyentes).
TextosEscritura fDevolverAnexos(Database &db, const QString &ruc, bool ventanaNueva, DeclaracionLeida &leida);

// The calculators' rows found changed by another user: they stay as stored.
QString fAnexosAjenosAlSalir(bool nueva);
