#pragma once
// The checks a journal passes before anything it names is touched: the
// shape of every name it writes down, the folders it names told for the
// run's own by their identity, and each file checked by its identity on
// its folder's descriptor just before it is renamed or removed.
#include "common/publicacion/carpetapublicacion.h"
#include "common/publicacion/diarioformato.h"

#include <QString>
#include <vector>

namespace diario {

// "" when every rename names what a publication may: its destination a
// plain name of its folder (no temporaries name), its source a temporaries
// name in that folder or in its temporaries subfolder, its copy a
// temporaries name ending ".ant" in that subfolder; otherwise why not.
QString fFueraDeLugar(const Contenido &c);
QString fFueraDeLugar(const Nombre &n, const CarpetaAnotada &carpeta);

// Where the journal's folders are in this run: the descriptors of each
// (its temporaries -1 when it has none now, or another folder is under the
// name written down). Not owned: the run's folders keep them.
struct Lugar {
    int carpeta = -1;
    int temporales = -1;
    int indice = -1;                           // in the run's folders
    CarpetaPublicacion *publicacion = nullptr; // that folder
};
using Lugares = std::vector<Lugar>;

// Each folder the journal names found among the run's own by its identity.
// A journal that another account could have written (confiable false: in a
// temporaries folder open to all, where the file system keeps no owners)
// may name only folders where every account can change the files by hand
// as well. "" when they hold, otherwise why not.
QString fUbicar(const Contenido &c, CarpetasPublicacion &carpetas, bool confiable, Lugares *lugares);

// Whether nombre, in the folder open at dirfd, is a regular file that is
// the file id.
bool fEs(int dirfd, const QByteArray &nombre, const fileid::FileId &id);

// Whether nombre is free in the folder (no entry at all).
bool fLibre(int dirfd, const QByteArray &nombre);

} // namespace diario
