#pragma once
// A spooled file's registration and the publication of the run's files, in
// one transaction; and what the next run does about a registration a killed
// run left half done.
//
//   CarpetasPublicacion carpetas(CarpetasPublicacion::fRutasDelSistema(gsSysPath));
//   ArchivoTemporal guion(gsRutaRpt);            // common/archivospool.h
//   guion.escribirLineas(lineas);
//   const QString archivo = fRegistrarYPublicar(db, carpetas, "PR0003", 6, sRuc, gsUsuario, "tip_doc_d",
//       [&](const QString &nombre, DiarioPublicacion &diario) {
//           guion.publicar(gsRutaRpt + nombre, &diario);
//       });
#include "common/publicacion/carpetapublicacion.h"
#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class DiarioPublicacion;

// The registrations that killed or cut-off runs left half done in the
// run's folders (their journals, which no running process holds, of the
// database open): finished when their record is in the database, taken
// back when it is not (the names they gave removed, the files they
// replaced put back). A look that holds nothing first; the write lock only
// when there is a journal, or a copy no journal names. Nothing is written
// to a database that has no identifier yet. Returns how many were
// resolved; one that cannot be resolved now stays for the next run, and one
// not to be trusted, or another database's, is left as it is (the log says
// so, once in a run).
int fRecuperarPublicaciones(Database &db, CarpetasPublicacion &carpetas);
int fRecuperarPublicaciones(Database &db, const QStringList &rutas);

// Registers a spooled file and gives the run's files their names in ONE
// transaction that takes the write lock at once (BEGIN IMMEDIATE):
//  0. the database's identifier, which the journals write down, is made
//     once, in a transaction of its own, after SPOOL was found to be the
//     host's (nothing is written to a database that is not); what killed
//     runs left half done in the run's folders is resolved before their
//     names can be handed out again;
//  1. fRegistrarSpool adds the SPOOL row and hands out the name
//     ("00000042.PRN"; a number whose name holds a file another account
//     left where only its owner may replace it is passed over);
//  2. publicar(name, diario) hands the journal the renames of the caller's
//     temporary files onto their final names (ArchivoTemporal::publicar, or
//     DiarioPublicacion::nombrarSinReemplazo, which names at once);
//  3. the durable steps: written down in each folder's journal, copies of
//     what is replaced, renames, the folders synced; the record of the
//     journals' key; the COMMIT; its outcome read when it reports an
//     error; the copies and journals removed.
// A throw from fRegistrarSpool or publicar, or a failed step, rolls the
// row back, undoes what the journals recorded (a replaced file comes back,
// a new name disappears) and reaches the caller as it was thrown (DbError,
// ErrorArchivo or the callback's own). A COMMIT that reports an error may
// or may not have reached the disk: the journals and their copies stay for
// the next run, which decides by the record. This run reads the record
// afresh, while it still holds its journals, to report: stored, the name is
// returned (the error goes to the log, and to *errorAlConfirmar when given,
// for a window to tell); otherwise the error is thrown. Call it outside any
// transaction of the caller's: inside one it would become a savepoint
// whose rename the caller's rollback could not undo.
QString fRegistrarYPublicar(Database &db, CarpetasPublicacion &carpetas, const QString &codRep,
                            const QVariant &tipDoc, const QString &docId, const QString &usuario,
                            const QString &tipDocColumn,
                            const std::function<void(const QString &archivo, DiarioPublicacion &diario)> &publicar,
                            std::optional<DbError> *errorAlConfirmar = nullptr);
