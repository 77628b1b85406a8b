#pragma once
// Files for the host that appear whole or not at all.
//
// A print script, a receipt or its text is composed under a temporary name in
// its destination folder's temporaries, a name the host never reads, and
// gets its final name by an atomic rename only when it is complete. A
// spooled file gets its SPOOL row and its name in one transaction:
//
//   CarpetasPublicacion carpetas(CarpetasPublicacion::fRutasDeLaCorrida(gsSysPath));
//   ArchivoTemporal guion(gsRutaRpt);            // RPT/.qx-temporales/.qx-<random>.tmp
//   guion.escribirLineas(lineas);                // as often as needed
//   const QString archivo = fRegistrarYPublicar(db, carpetas, "PR0003", 6, sRuc, gsUsuario, "tip_doc_d",
//       [&](const QString &nombre, DiarioPublicacion &diario) {
//           guion.publicar(gsRutaRpt + nombre, &diario);
//       });
//
// A run that fails before the rename leaves nothing under a final name: the
// temporary file goes with its object. A run that is killed leaves its
// temporary file behind, unlocked; the next run's limpiarHuerfanos removes it.
// One killed, or cut off by a power failure, while its files were being
// named leaves a journal of those names in its temporaries, and a record of
// it in the database when its transaction committed: the next registration
// (fRecuperarPublicaciones) finishes it when the record is there and takes
// it back when not, so that the host never finds a row without its files
// nor files without their row.
//
// A run acts only in the folders it publishes in (CarpetasPublicacion, each
// opened once), on files a journal names by a plain name there, each
// checked by its identity just before it is touched; see publicacion/.
#include "common/errorarchivo.h"
#include "common/publicacion/carpetapublicacion.h"
#include "platform/database.h"
#include "platform/heldfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class DiarioPublicacion;   // what a registration renames, written down first (publicacion/diariopublicacion.h)

// A file being composed in its destination folder's temporaries subfolder
// (made when first needed, mode 0700 where modes are kept), under a name
// ".qx-<random>.tmp" (never *.PRN, *.txt or *.TXT). The process holds an
// exclusive flock on it while the object lives, so the kernel tells whether
// its owner still runs; the destructor removes it unless it was published.
//
// Write it through escribir/escribirLineas, or open ruta() in place (QFile
// WriteOnly): never through a QSaveFile, whose rename would replace the file
// and leave the lock behind on the old one.
class ArchivoTemporal {
public:
    // Raises ErrorArchivo (76 when the folder does not exist, 75 when it
    // cannot be written or its temporaries cannot be this account's own,
    // 61 on a full disk).
    explicit ArchivoTemporal(const QString &carpeta);
    ~ArchivoTemporal();
    ArchivoTemporal(const ArchivoTemporal &) = delete;
    ArchivoTemporal &operator=(const ArchivoTemporal &) = delete;

    // Where the file is now: its temporary name, or its final one once published.
    QString ruta() const { return m_ruta; }
    bool publicado() const { return m_publicado; }

    // Replaces the whole content. Raises ErrorArchivo (61 disk full, 57).
    void escribir(const QByteArray &datos);
    // Replaces the content with the lines in Windows-1252, each ended by CR LF.
    void escribirLineas(const QStringList &lineas);

    // Flushes the file to disk and renames it onto destino, a plain name of
    // the folder it was made for (its path); an existing file of that name
    // is replaced. With the journal that fRegistrarYPublicar hands its
    // callback, the rename waits until the registration names its files
    // (before its commit; ruta() and publicado() change then): it is
    // written down (and synced) with the registration's other renames before
    // any is made, and the file it replaces is kept until the commit (a
    // second name of it among the folder's temporaries), so that a failure,
    // a kill or a power cut puts it back as it was, and a new name is taken
    // away. Anything there but a file is not replaced.
    // Raises ErrorArchivo (75 when destino is not in the folder, or cannot
    // be written, ...); then nothing has changed.
    void publicar(const QString &destino, DiarioPublicacion *diario = nullptr);

    // Removes the temporary files of the folder that no running process
    // holds (left by a killed run); returns how many. Files of living
    // holders, this process's included, stay. Errors are passed over. Only
    // the temporaries a run obeys are listed (this account's own, or the
    // shared ones where no owners are kept), not the folder's own files,
    // and neither the journals of registrations nor the files they keep,
    // which only fRecuperarPublicaciones resolves.
    static int limpiarHuerfanos(const QString &carpeta);
    // Where the temporaries of the folder are, or would be made.
    static QString subcarpeta(const QString &carpeta);

private:
    std::shared_ptr<CarpetaPublicacion> m_carpeta;
    Temporales m_temporales;
    heldfile::Held m_archivo;
    QString m_ruta;
    bool m_publicado = false;
};

// The registrations that killed or cut-off runs left half done (their
// journals in the temporaries of the run's folders, which no running
// process holds, of the database open): finished when their record is in
// the database, taken back when it is not (the names they gave removed, the
// files they replaced put back). A look that holds nothing first; the
// write lock only when there is a journal, or a copy no journal names.
// Returns how many were resolved; one that cannot be resolved now stays for
// the next run, and one not to be trusted is left as it is (the log says so).
int fRecuperarPublicaciones(Database &db, CarpetasPublicacion &carpetas);
int fRecuperarPublicaciones(Database &db, const QStringList &rutas);

// Registers a spooled file and gives it its name in ONE transaction that takes
// the write lock at once (BEGIN IMMEDIATE):
//  0. what killed runs left half done in the run's folders is resolved
//     first, before their names can be handed out again, and the records
//     of journals gone are removed;
//  1. fRegistrarSpool adds the SPOOL row and hands out the name
//     ("00000042.PRN"; a number whose name holds a file another account
//     left where only its owner may replace it is passed over); the journal
//     is made and its record added;
//  2. publicar(name, diario) hands the journal the renames of the caller's
//     temporary files onto their final names (ArchivoTemporal::publicar, or
//     DiarioPublicacion::nombrarSinReemplazo, which names at once; it may publish further
//     files of the same run, such as their text renderings), each in one of
//     the run's folders;
//  3. the steps of DiarioPublicacion: written down, copies, renames, the
//     folders synced; then the transaction commits and the name is returned.
// A throw from fRegistrarSpool or publicar, or a failed sync, rolls the row
// back, undoes what the journal recorded (a replaced file comes back, a new
// name disappears) and reaches the caller as it was thrown (DbError,
// ErrorArchivo or the callback's own). A COMMIT that reports an error may
// or may not have reached the disk: the journal and its copies stay, and
// the next run decides by the record. This run reads the record afresh to
// report: stored, the name is returned (the error goes to the log, and to
// *errorAlConfirmar when given, for a window to tell); otherwise the error
// is thrown. While publicar runs the write lock is
// held, so no other registration can hand out the same name. Call it
// outside any transaction of the caller's: inside one it would become a
// savepoint whose rename the caller's rollback could not undo.
QString fRegistrarYPublicar(Database &db, CarpetasPublicacion &carpetas, const QString &codRep,
                            const QVariant &tipDoc, const QString &docId, const QString &usuario,
                            const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar,
                            std::optional<DbError> *errorAlConfirmar = nullptr);
