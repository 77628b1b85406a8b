#pragma once
// Which publications committed, in a table of the programs' own
// (QX_PUBLICACIONES, made when missing; the host deletes the SPOOL rows it
// has dealt with, so those cannot tell). A registration writes its
// journal's record in its own transaction: the record there means it
// committed. The table also keeps the database's own identifier, which
// every journal writes down, so that a run resolves only the journals of
// the database it has open.
#include "common/publicacion/carpetapublicacion.h"
#include "platform/database.h"

#include <QByteArray>
#include <vector>

namespace registro {

// The table, made when missing (in the caller's transaction).
void fAsegurar(Database &db);

// This database's identifier, made when it has none, or when it is a copy
// of another's file (the file it was made for is not this one): a copy that
// goes on apart is another database. A new one is committed in a
// transaction of its own before any journal can name it, so call it
// outside any transaction.
QByteArray fBase(Database &db);

// The record of the journal nombre, kept in the temporaries t.
QString fClave(const QByteArray &nombre, const Temporales &t);
void fAnotar(Database &db, const QString &clave);
bool fRegistrada(Database &db, const QByteArray &nombre);

// The records of journals that were kept in one of temporales and are gone
// from it go. Returns, for each of temporales, whether any went (the caller
// syncs those before it commits).
std::vector<bool> fQuitarHuerfanos(Database &db, const std::vector<Temporales> &temporales);

} // namespace registro
