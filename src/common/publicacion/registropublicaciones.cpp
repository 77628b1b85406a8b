#include "common/publicacion/registropublicaciones.h"
#include "common/publicacion/diarioformato.h"

#include <algorithm>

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

// The rows of a registration's key: the key itself and what follows a blank.
QVariantList fRango(const QByteArray &clave)
{
    return {QString::fromLatin1(clave), QString::fromLatin1(clave + '!')};
}

} // namespace

bool Tabla::registrada(const QByteArray &clave) const
{
    return std::any_of(registros.begin(), registros.end(), [&](const Registro &r) { return r.clave == clave; });
}

Tabla fLeer(Database &db)
{
    Tabla t;
    QList<QVariantList> filas;
    try {
        filas = db.selectValues(QStringLiteral("SELECT Diario FROM %1").arg(kTabla));
    } catch (const DbError &e) {
        if (fTablaFalta(e))
            return t;
        throw;
    }
    for (const QVariantList &f : filas) {
        const QList<QByteArray> partes = f.value(0).toString().toLatin1().split(' ');
        if (partes.first() == "BASE" && diario::fEsClave(partes.value(1)))
            t.base = partes.value(1);
        else if (diario::fEsClave(partes.first()))
            t.registros.push_back({partes.first(), partes.mid(1)});
    }
    return t;
}

QByteArray fHacerBase(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Diario TEXT NOT NULL PRIMARY KEY)").arg(kTabla));
    QByteArray base = fLeer(db).base;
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

void fQuitar(Database &db, const QList<QByteArray> &claves)
{
    for (const QByteArray &clave : claves)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla), fRango(clave));
}

} // namespace registro
