#pragma once
// What the next run does with the journals that killed or cut-off runs
// left: a registration whose record is in the database is finished, one
// whose record is not is taken back, so that the host never finds a row
// without its files nor files without their row; and the undoing of a
// registration that did not commit, which a living run does too.
#include "common/publicacion/carpetapublicacion.h"
#include "common/publicacion/diarioformato.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/database.h"

#include <QList>
#include <utility>
#include <vector>

namespace recuperacion {

// Where a journal acts: the folder it names files of and the temporaries
// it lies in (descriptors the run's folders keep).
struct Lugar {
    int carpeta = -1;
    int temporales = -1;
    bool duenos = true;   // the file system keeps owners there
};

// A registration that did not commit, taken back last rename first: a name
// that holds what the run put there gets back the file it replaced (from
// its copy), or goes; a name still held by the run's reservation goes; a
// copy whose file was not replaced goes back, or goes. The sources left go
// too when borrarOrigenes (a dead run's: a living run's belong to their
// objects). Each file is touched only while it holds the bytes written
// down. False when something could not be undone.
bool fDeshacer(const diario::Diario &d, const Lugar &l, bool borrarOrigenes);

// Syncs the folder and the temporaries whose entries the journal touches.
bool fSincronizar(const Lugar &l);

// Tells once in a run, on standard error, that a journal was left as it
// is, and why.
void fAviso(const QString &ruta, const QString &porque);

struct Resolucion {
    int resueltos = 0;
    // The temporaries whose entries changed, or whose journals' absence
    // lets a record go: on the disk before the commit.
    std::vector<std::pair<int, Temporales>> aSincronizar;
    // The records that can go once those are synced: no journal of theirs
    // can remain in any of the temporaries their marks name.
    QList<QByteArray> registrosQuitables;
};

// Under the write lock (no registration of this database runs meanwhile):
// the journals of this database (tabla, registro::fLeer in the same
// transaction; no identifier yet: none is this database's) that dead runs
// left in the temporaries of the run's folders are resolved, and the copies
// whose journal is gone removed. Nothing is written to the database.
Resolucion fResolver(const registro::Tabla &tabla, CarpetasPublicacion &carpetas);

// Whether a look (nothing held, no lock) finds anything to resolve: a
// journal, or a copy of a replaced file, in the run's temporaries.
bool fHayQueResolver(CarpetasPublicacion &carpetas);

} // namespace recuperacion
