#pragma once
// What a publication's journal writes down, line by line, and reading it
// back. A registration keeps one journal in each folder it publishes in,
// among that folder's temporaries, all named after the registration's key
// (".qx-<key>.dia"); each names only plain names of its own folder and of
// the temporaries it lies in. Its lines, fields separated by one blank:
//
//   QX-DIARIO 4 <database> <key>
//   NUEVO <T|C> <from> <to> <size> <digest>
//   REEMPLAZA <T|C> <from> <to> <size> <digest> <old size> <old digest>
//   RESERVA <i>
//
// NUEVO takes a name that was free; REEMPLAZA replaces the file the name
// held, kept meanwhile as the copy ".qx-<key>-<i>.ant" beside the journal
// (i: the rename's place among the journal's renames, from 0); RESERVA says
// that rename i may have reserved its name with an empty file of its own
// (a file system with neither a no-replace rename nor hard links). <from>
// is a temporary name in the temporaries ("T") or in the folder itself
// ("C"); names are percent-encoded. A file is known by its size and the
// BLAKE2b-256 digest of its bytes, never by a number the kernel or a mount
// hands out.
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
inline constexpr char kSufijoMarca[] = ".marca";    // the mark of a temporaries folder

// No journal of the programs comes near this size: a larger file under a
// journal's name is not one, and is not read.
inline constexpr qint64 kTamanoMaximo = 64 * 1024;

// A file's bytes as a journal knows them.
struct Huella {
    qint64 tamano = -1;
    QByteArray resumen;   // BLAKE2b-256, 64 lowercase hex digits
    bool valida() const { return tamano >= 0 && resumen.size() == 64; }
    bool operator==(const Huella &o) const { return tamano == o.tamano && resumen == o.resumen; }
};

// One rename: from (in the temporaries, or in the folder) onto to (in the folder).
struct Nombre {
    bool reemplaza = false;          // to held a file, kept as the copy meanwhile
    bool desdeTemporales = true;
    QByteArray desde, hacia;
    Huella nuevo;                    // what the rename puts under to
    Huella anterior;                 // what to held before (reemplaza)
    bool reserva = false;            // to may hold an empty file of the run's own
};

struct Diario {
    QByteArray base, clave;
    std::vector<Nombre> nombres;
};

// A registration's key, or a mark: 32 lowercase hex digits.
QByteArray fClaveNueva();
bool fEsClave(const QByteArray &texto);

QByteArray fNombreDiario(const QByteArray &clave);
QByteArray fNombreCopia(const QByteArray &clave, size_t i);
QByteArray fNombreMarca(const QByteArray &marca);
// The key of a journal's or a copy's name, "" when it is none of ours.
QByteArray fClaveDeDiario(const QByteArray &nombre);
QByteArray fClaveDeCopia(const QByteArray &nombre);
QByteArray fMarcaDe(const QByteArray &nombre);

QByteArray fCabecera(const QByteArray &base, const QByteArray &clave);
QByteArray fLinea(const Nombre &n);
QByteArray fLineaReserva(size_t i);

// What the bytes write down. A line not ended (the last write of a run cut
// off) was never synced, so what it announced was never done: it is left
// out; bytes with no line ended name nothing (*d stays empty). False, with why, when the bytes are not a journal of this version,
// or one of its names is not a plain name of its place (a "/", "." or "..",
// a control character, a destination among the programs' own names, a
// source that is not).
bool fLeer(const QByteArray &datos, Diario *d, QString *porque);

// A name as a message can show it: each control byte (a line break, a NUL)
// and each byte that is not text written as \xHH, so that it never adds or
// cuts a line.
QString fMostrable(const QByteArray &nombre);

} // namespace diario
