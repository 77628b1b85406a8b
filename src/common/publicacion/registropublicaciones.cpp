#include "common/publicacion/registropublicaciones.h"
#include "common/publicacion/diariocontrol.h"

#include <QRandomGenerator>

namespace registro {

namespace {

const QString kTabla = QStringLiteral("QX_PUBLICACIONES");
// The identifier's row: "BASE <hex> <inode of the database's file>". A
// journal's record starts with its name (".qx-..."), never with this.
const QString kBase = QStringLiteral("BASE ");

// The rows whose key starts with prefijo (the key's own index serves).
QList<QVariantList> fConPrefijo(Database &db, const QString &prefijo)
{
    QString hasta = prefijo;
    hasta[hasta.size() - 1] = QChar(hasta.back().unicode() + 1);
    return db.selectValues(QStringLiteral("SELECT Diario FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
                           {prefijo, hasta});
}

} // namespace

void fAsegurar(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Diario TEXT NOT NULL PRIMARY KEY)").arg(kTabla));
}

namespace {

// The identifier as stored, "" when there is none for this file.
QByteArray fBaseGuardada(Database &db, const QString &inodo)
{
    const QList<QVariantList> filas = fConPrefijo(db, kBase);
    const QStringList partes = filas.size() == 1 ? filas.first().value(0).toString().split(QLatin1Char(' ')) : QStringList();
    return partes.size() == 3 && partes[2] == inodo ? partes[1].toLatin1() : QByteArray();
}

} // namespace

QByteArray fBase(Database &db)
{
    const QString inodo = QString::number(db.fileIdentity().second);
    try {
        const QByteArray guardada = fBaseGuardada(db, inodo);
        if (!guardada.isEmpty())
            return guardada;
    } catch (const DbError &) {
        // No table yet: made below.
    }
    Transaction t(db, true);
    fAsegurar(db);
    QByteArray base = fBaseGuardada(db, inodo);
    if (base.isEmpty()) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario >= ? AND Diario < ?").arg(kTabla),
                {kBase, QStringLiteral("BASE!")});
        base = QByteArray::number(QRandomGenerator::system()->generate64(), 16)
               + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
        db.exec(QStringLiteral("INSERT INTO %1 (Diario) VALUES (?)").arg(kTabla),
                {kBase + QString::fromLatin1(base) + QLatin1Char(' ') + inodo});
    }
    t.commit();
    return base;
}

QString fClave(const QByteArray &nombre, const Temporales &t)
{
    const QList<QByteArray> id = fileid::text(t.id).split(' ');
    return QString::fromLatin1(nombre + ' ' + id.value(1) + ' ' + id.value(2));
}

void fAnotar(Database &db, const QString &clave)
{
    db.exec(QStringLiteral("INSERT INTO %1 (Diario) VALUES (?)").arg(kTabla), {clave});
}

bool fRegistrada(Database &db, const QByteArray &nombre)
{
    return !fConPrefijo(db, QString::fromLatin1(nombre) + QLatin1Char(' ')).isEmpty();
}

std::vector<bool> fQuitarHuerfanos(Database &db, const std::vector<Temporales> &temporales)
{
    std::vector<bool> quitados(temporales.size(), false);
    if (temporales.empty())
        return quitados;
    // A folder by its inode and birth: its device may be numbered anew at
    // the next mount.
    std::vector<QList<QByteArray>> ids;
    for (const Temporales &t : temporales)
        ids.push_back(fileid::text(t.id).split(' '));
    for (const QVariantList &f : fConPrefijo(db, QLatin1String(diario::kPrefijo))) {
        const QString clave = f.value(0).toString();
        const QList<QByteArray> partes = clave.toLatin1().split(' ');
        if (partes.size() != 3 || partes[0].contains('/'))
            continue;
        for (size_t i = 0; i < temporales.size(); ++i) {
            const QList<QByteArray> &id = ids[i];
            if (partes[1] != id.value(1) || (partes[2] != id.value(2) && partes[2] != "-" && id.value(2) != "-"))
                continue;
            if (diario::fLibre(temporales[i].fd, partes[0])) {
                db.exec(QStringLiteral("DELETE FROM %1 WHERE Diario = ?").arg(kTabla), {clave});
                quitados[i] = true;
            }
            break;
        }
    }
    return quitados;
}

} // namespace registro
