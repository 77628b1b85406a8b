#pragma once
// What the next run does with the journals that killed or cut-off runs
// left: a registration whose record is in the database is finished, one
// whose record is not is taken back, so that the host never finds a row
// without its files nor files without their row; and the undoing of a
// registration that did not commit, which a living run does too.
#include "common/publicacion/carpetapublicacion.h"
#include "common/publicacion/diariocontrol.h"
#include "platform/database.h"

#include <vector>

namespace recuperacion {

// A registration that did not commit, taken back last rename first: a name
// that holds the file renamed onto it gets back the file it replaced (from
// its copy), or goes; a name still held by its reservation goes; a copy
// whose file was not replaced goes. The sources left go too when
// borrarTemporales (a dead run's: a living run's belong to their objects).
// Every file is touched only while it is the one written down. False when
// something could not be undone.
bool fDeshacer(const std::vector<diario::Nombre> &nombres, const diario::Lugares &lugares, bool borrarTemporales);

// The copies of the replaced files go, each only while it is the copy made.
bool fQuitarCopias(const std::vector<diario::Nombre> &nombres, const diario::Lugares &lugares);

// Syncs the folders whose entries the renames touch; a folder gone since
// has nothing left to sync. False when one could not be synced.
bool fSincronizar(const std::vector<diario::Nombre> &nombres, const diario::Lugares &lugares);

// A temporaries folder whose entries a resolution changed.
struct Tocada {
    int carpeta = -1;   // in the run's folders
    Temporales temporales;
};

// Under the write lock (no registration of this database runs meanwhile):
// the journals of this database (base, registro::fBase) that dead runs left in the run's folders'
// temporaries are resolved, the copies no journal names removed, and the
// records whose journals are gone removed (in the caller's transaction;
// the caller syncs the folders returned before it commits). *resueltos:
// how many journals went.
std::vector<Tocada> fResolver(Database &db, const QByteArray &base, CarpetasPublicacion &carpetas,
                              int *resueltos = nullptr);

// Whether a look (nothing held, no lock) finds anything to resolve: a
// journal, or a copy of a replaced file, in the run's temporaries.
bool fHayQueResolver(CarpetasPublicacion &carpetas);

} // namespace recuperacion
