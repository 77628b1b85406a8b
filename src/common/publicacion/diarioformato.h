#pragma once
// What a publication's journal writes down, line by line, and reading it
// back. Its lines, fields separated by one blank:
//
//   QX-DIARIO 3 <database>                 the database its record is written in
//   CARPETA <k> <id>                       folder k of the journal: a folder of the run
//   TEMPORALES <k> <name> <id>             folder k's temporaries subfolder
//   NOMBRE R <k> <C|T> <id> <from> <to> <replaced id> <copy>
//   NOMBRE N <k> <C|T> <id> <from> <to>    a rename in folder k; R replaces a file
//                                          (kept as <copy> in k's temporaries, "-"
//                                          none), N takes a free name only
//   COPIA <i> <id>                         rename i's copy is a copy of bytes, this file
//   RESERVA <i> [<id>]                     rename i's name reserved with an empty file
//
// An <id> is a file's device, inode and birth (three fields, fileid::text);
// a name is a plain name in folder k ("C") or in its temporaries ("T"),
// percent-encoded, "-" for none.
#include "platform/fileid.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace diario {

// The names a publication gives its files among a folder's temporaries: a
// prefix no name the host reads starts with, and a suffix by kind.
inline constexpr char kPrefijo[] = ".qx-";
inline constexpr char kSufijoTemporal[] = ".tmp";   // a file being composed
inline constexpr char kSufijoDiario[] = ".dia";     // a journal
inline constexpr char kSufijoCopia[] = ".ant";      // a replaced file's copy

struct CarpetaAnotada {
    fileid::FileId id;
    QByteArray temporales;        // "" none written down
    fileid::FileId idTemporales;
};

// One rename: from (in folder carpeta, or in its temporaries) onto to (in
// folder carpeta).
struct Nombre {
    bool sinReemplazo = false;    // the name is taken only while free (noreplace)
    int carpeta = -1;
    bool desdeTemporales = false;
    fileid::FileId archivo;       // the file renamed
    QByteArray desde, hacia;
    fileid::FileId reemplazado;   // the file hacia named before (none: the name was free)
    QByteArray copia;             // its second name in carpeta's temporaries ("" none)
    fileid::FileId copiaId;       // the copy: a hard link is reemplazado, a copy of bytes its own
    bool reservaAnunciada = false;   // noreplace may have reserved hacia with an empty file
    fileid::FileId reserva;       // that empty file, once made
};

struct Contenido {
    QByteArray base;
    std::vector<CarpetaAnotada> carpetas;
    std::vector<Nombre> nombres;
};

QByteArray fCabecera(const QByteArray &base);
QByteArray fLineaCarpeta(int k, const fileid::FileId &id);
QByteArray fLineaTemporales(int k, const QByteArray &nombre, const fileid::FileId &id);
QByteArray fLineaNombre(const Nombre &n);
QByteArray fLineaCopia(size_t i, const fileid::FileId &id);
QByteArray fLineaReserva(size_t i);
QByteArray fLineaReserva(size_t i, const fileid::FileId &id);

// What the bytes write down. A line not ended (the last write of a run cut
// off) was never synced, so what it announced was never done: it is left
// out; bytes with nothing written down name nothing (*c stays empty).
// False, with why, when it is not a journal of this version or a line is
// not understood.
bool fLeer(const QByteArray &datos, Contenido *c, QString *porque);

} // namespace diario
