#include "common/publicacion/registropublicaciones.h"
#include "common/publicacion/diarioformato.h"

namespace registro {

namespace {

const QString kTabla = QStringLiteral("QX_PUBLICACIONES");
// The identifier's row: "BASE <hex>" (an earlier version wrote the file's
// inode after it, which says nothing now). A registration's row is its key
// and its marks, each 32 hex digits; an earlier version's rows start with
// ".qx-" and are left to it.
const QString kBase = QStringLiteral("BASE ");

bool fTablaFalta(const DbError &e)
{
    return e.number == dberr::ErrorSql;
}

QByteArray fBaseLeida(Database &db)
{
    const QList<QVariantList> filas = db.selectValues(
        QStringLiteral("SELECT Diario FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
        {kBase, QStringLiteral("BASE!")});
    const QByteArray base = filas.size() == 1 ? filas.first().value(0).toString().toLatin1().split(' ').value(1)
                                              : QByteArray();
    return diario::fEsClave(base) ? base : QByteArray();
}

} // namespace

QByteArray fBase(Database &db)
{
    try {
        return fBaseLeida(db);
    } catch (const DbError &e) {
        if (fTablaFalta(e))
            return QByteArray();
        throw;
    }
}

QByteArray fHacerBase(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Diario TEXT NOT NULL PRIMARY KEY)").arg(kTabla));
    QByteArray base = fBaseLeida(db);
    if (base.isEmpty()) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
                {kBase, QStringLiteral("BASE!")});
        base = diario::fClaveNueva();
        db.exec(QStringLiteral("INSERT INTO %1 (Diario) VALUES (?)").arg(kTabla), {kBase + QString::fromLatin1(base)});
    }
    return base;
}

void fAnotar(Database &db, const Registro &r)
{
    QByteArray fila = r.clave;
    for (const QByteArray &m : r.marcas)
        fila += ' ' + m;
    db.exec(QStringLiteral("INSERT INTO %1 (Diario) VALUES (?)").arg(kTabla), {QString::fromLatin1(fila)});
}

bool fRegistrada(Database &db, const QByteArray &clave)
{
    try {
        return !db.selectValues(QStringLiteral("SELECT 1 FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
                                {QString::fromLatin1(clave), QString::fromLatin1(clave + '!')})
                    .isEmpty();
    } catch (const DbError &e) {
        if (fTablaFalta(e))
            return false;
        throw;
    }
}

QList<Registro> fRegistros(Database &db)
{
    QList<Registro> l;
    QList<QVariantList> filas;
    try {
        // Keys are hex digits, from "0" on; the identifier's row is passed over below.
        filas = db.selectValues(QStringLiteral("SELECT Diario FROM %1 WHERE Diario >= '0' AND Diario < 'g'").arg(kTabla));
    } catch (const DbError &e) {
        if (fTablaFalta(e))
            return l;
        throw;
    }
    for (const QVariantList &f : filas) {
        const QList<QByteArray> partes = f.value(0).toString().toLatin1().split(' ');
        if (!diario::fEsClave(partes.first()))
            continue;
        l.push_back({partes.first(), partes.mid(1)});
    }
    return l;
}

void fQuitar(Database &db, const QList<QByteArray> &claves)
{
    for (const QByteArray &clave : claves)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
                {QString::fromLatin1(clave), QString::fromLatin1(clave + '!')});
}

} // namespace registro
