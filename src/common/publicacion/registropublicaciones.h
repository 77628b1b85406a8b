#pragma once
// Which publications committed, in a table of the programs' own
// (QX_PUBLICACIONES; the host deletes the SPOOL rows it has dealt with, so
// those cannot tell). A registration writes its key's record in its own
// transaction: the record there means it committed. The record names the
// marks of the temporaries where the registration's journals lie, so that
// a later run knows when none of them can remain and the record can go.
// The table also keeps the database's own identifier, which every journal
// writes down, so that a run resolves only the journals of the database it
// has open: a copy of the file (a backup restored, the database moved) is
// the same database, one made apart is another.
#include "platform/database.h"

#include <QByteArray>
#include <QList>

namespace registro {

// A committed registration: its key and the marks of its journals' temporaries.
struct Registro {
    QByteArray clave;
    QList<QByteArray> marcas;
};

// What the table holds, in one read: the identifier ("" none yet, the table
// missing too) and every registration's record.
struct Tabla {
    QByteArray base;
    QList<Registro> registros;
    bool registrada(const QByteArray &clave) const;
};
Tabla fLeer(Database &db);
// Makes the table and the identifier, in the caller's transaction (which
// has the write lock and has checked the host's tables); the identifier
// another run made meanwhile when there is one.
QByteArray fHacerBase(Database &db);

void fAnotar(Database &db, const Registro &r);
void fQuitar(Database &db, const QList<QByteArray> &claves);

} // namespace registro
