#pragma once
// Programs run with qxtrazaarchivos preloaded (trazaarchivos.cpp): their
// file-system calls in order, and a run stopped or failed at one of them.
// The tests that use it are built with QX_TRAZA_ARCHIVOS, the library's path.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace trazaarchivos {

struct Llamada {
    QString nombre;   // write, fsync, rename, link, unlink; "fallo" for one made to
                      // fail, "parada" where the program was stopped
    QString a, b;     // paths, cleaned
};

// The environment of a program run with the library preloaded: its calls
// written to traza; stopped by SIGKILL at parada, one made to fail at fallo
// (the forms of trazaarchivos.cpp; "" none). biblioteca: a copy of the
// library, for a program run where the build folder cannot be reached.
inline QProcessEnvironment entorno(const QString &traza, const QString &parada = QString(),
                                   const QString &fallo = QString(),
                                   const QString &biblioteca = QStringLiteral(QX_TRAZA_ARCHIVOS))
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    const QString previa = e.value(QStringLiteral("LD_PRELOAD"));
    e.insert(QStringLiteral("LD_PRELOAD"), biblioteca + (previa.isEmpty() ? QString() : QLatin1Char(':') + previa));
    e.insert(QStringLiteral("QX_TRAZA_ARCHIVOS"), traza);
    if (!parada.isEmpty())
        e.insert(QStringLiteral("QX_TRAZA_ARCHIVOS_PARADA"), parada);
    if (!fallo.isEmpty())
        e.insert(QStringLiteral("QX_TRAZA_ARCHIVOS_FALLO"), fallo);
    return e;
}

inline QList<Llamada> leer(const QString &traza)
{
    QList<Llamada> l;
    QFile f(traza);
    if (!f.open(QIODevice::ReadOnly))
        return l;
    for (const QByteArray &linea : f.readAll().split('\n')) {
        const QList<QByteArray> c = linea.split('\t');
        if (c.size() < 2)
            continue;
        Llamada ll;
        ll.nombre = QString::fromLatin1(c[0]);
        ll.a = QDir::cleanPath(QFile::decodeName(c[1]));
        if (c.size() > 2)
            ll.b = QDir::cleanPath(QFile::decodeName(c[2]));
        if ((ll.nombre == QLatin1String("fallo") || ll.nombre == QLatin1String("parada")) && c.size() > 2) {
            // "fallo <call> <a> [<b>]", "parada <call> <a> [<b>]"
            ll.a = QDir::cleanPath(QFile::decodeName(c[2]));
            ll.b = c.size() > 3 ? QDir::cleanPath(QFile::decodeName(c[3])) : QString();
        }
        l << ll;
    }
    return l;
}

// Whether the program was stopped where the rule said (the log's last line).
inline bool parada(const QString &traza)
{
    const QList<Llamada> t = leer(traza);
    return !t.isEmpty() && t.last().nombre == QLatin1String("parada");
}

// A stop before and one after each call of a run's log t, in the form
// entorno takes: every moment the run could be killed at.
inline QStringList paradas(const QList<Llamada> &t)
{
    QHash<QString, int> vistas;
    QStringList l;
    for (const Llamada &ll : t) {
        const int n = ++vistas[ll.nombre];
        for (const char *cuando : {"antes", "tras"})
            l << QStringLiteral("%1\t%2\t%3\t").arg(QLatin1String(cuando), ll.nombre).arg(n);
    }
    return l;
}

// The temporary name the file renamed onto destino had ("" when none was).
inline QString temporalDe(const QList<Llamada> &t, const QString &destino)
{
    const QString d = QDir::cleanPath(destino);
    for (int i = t.size() - 1; i >= 0; --i) {
        if (t[i].nombre == QLatin1String("rename") && t[i].b == d)
            return t[i].a;
    }
    return QString();
}

// "" when the file that took the name destino was written and synced
// before its rename, the rename written down in a journal ("*.dia") among
// the temporaries of destino's folder that was synced, and the journal's
// folder synced, before the rename, and the
// folder of destino synced between the rename and the commit of the
// database base (the removal of its "-journal"). Otherwise what came out of
// order.
inline QString ordenPublicacion(const QList<Llamada> &t, const QString &destino, const QString &base)
{
    const QString d = QDir::cleanPath(destino);
    int r = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].nombre == QLatin1String("rename") && t[i].b == d)
            r = i;
    }
    if (r < 0)
        return QStringLiteral("nothing renamed onto ") + d;
    const QString temporal = t[r].a;
    int commit = -1;
    for (int i = r + 1; i < t.size() && commit < 0; ++i) {
        if (t[i].nombre == QLatin1String("unlink") && t[i].a == QDir::cleanPath(base) + QStringLiteral("-journal"))
            commit = i;
    }
    if (commit < 0)
        return QStringLiteral("no commit after the rename onto ") + d;
    auto ultima = [&](const QString &nombre, const QString &ruta, int antesDe, int desde) {
        for (int i = antesDe - 1; i > desde; --i) {
            if (t[i].nombre == nombre && t[i].a == ruta)
                return i;
        }
        return -1;
    };
    const int escrito = ultima(QStringLiteral("write"), temporal, r, -1);
    if (escrito < 0)
        return temporal + QStringLiteral(" never written before its rename");
    if (ultima(QStringLiteral("fsync"), temporal, r, escrito) < 0)
        return temporal + QStringLiteral(" not synced between its last write and its rename");
    bool sincronizada = false;
    for (int i = r + 1; i < commit && !sincronizada; ++i)
        sincronizada = t[i].nombre == QLatin1String("fsync") && t[i].a == QFileInfo(d).path();
    if (!sincronizada)
        return QStringLiteral("the folder ") + QFileInfo(d).path() + QStringLiteral(" not synced between the rename onto ")
               + d + QStringLiteral(" and the commit");
    // Its folder's own journal, among that folder's temporaries.
    int anotado = -1;
    for (int i = r - 1; i >= 0 && anotado < 0; --i) {
        if (t[i].nombre == QLatin1String("write") && t[i].a.endsWith(QLatin1String(".dia"))
            && QFileInfo(QFileInfo(t[i].a).path()).path() == QFileInfo(d).path())
            anotado = i;
    }
    if (anotado < 0)
        return QStringLiteral("the rename onto ") + d + QStringLiteral(" written down in no journal of its folder");
    if (ultima(QStringLiteral("fsync"), t[anotado].a, r, anotado) < 0)
        return QStringLiteral("the journal not synced before the rename onto ") + d;
    int primera = anotado;
    for (int i = anotado - 1; i >= 0; --i) {
        if (t[i].nombre == QLatin1String("write") && t[i].a == t[anotado].a)
            primera = i;
    }
    if (ultima(QStringLiteral("fsync"), QFileInfo(t[anotado].a).path(), r, primera) < 0)
        return QStringLiteral("the journal's name not synced with its folder before the rename onto ") + d;
    return QString();
}

} // namespace trazaarchivos
