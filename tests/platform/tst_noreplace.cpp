// The publish that never replaces another file, on this file system and on
// stand-ins for file systems that refuse the no-replace rename (its hard
// link path) or hard links too (its reservation path).
#include "platform/noreplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Chooses the calls a row runs on: Propio the real file system, SinBandera one whose no-replace
// rename is refused, SinEnlaces one that refuses hard links as well.
enum class Sistema { Propio, SinBandera, SinEnlaces };

int g_renombres = 0, g_enlaces = 0;

// What the calls of a file system without the flag, or without hard links
// either, answer; the rest is this one's.
const noreplace::FileSystem kSinBandera{
    [](int, const char *, int, const char *) {
        ++g_renombres;
        // The refusal of the flag, so that the rename has to go on by the hard link path.
        errno = EINVAL;
        return -1;
    },
    [](int fromDir, const char *from, int toDir, const char *to) {
        ++g_enlaces;
        // The link itself is real, so the hard link path truly publishes the file.
        return noreplace::realFileSystem().link(fromDir, from, toDir, to);
    },
};
// Shares the refusing rename and also refuses links, which leaves only the reservation path.
const noreplace::FileSystem kSinEnlaces{
    kSinBandera.renameNoReplace,
    [](int, const char *, int, const char *) {
        ++g_enlaces;
        errno = EPERM;
        return -1;
    },
};

const noreplace::FileSystem &fSistema(Sistema s)
{
    switch (s) {
    case Sistema::SinBandera: return kSinBandera;
    case Sistema::SinEnlaces: return kSinEnlaces;
    default: return noreplace::realFileSystem();
    }
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    // A missing file reads as a marker, not as empty bytes, so it can never equal the expected
    // contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no está>");
}

bool poner(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

} // namespace

// Lets Sistema be a test column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Sistema)

class TstNoReplace : public QObject {
    Q_OBJECT

private slots:
    // What is named to beforehand: nothing, a file, a folder, a link to
    // nothing; or from is missing. Each on every path.
    void renombrar_data()
    {
        QTest::addColumn<Sistema>("sistema");
        QTest::addColumn<QString>("ocupado");
        QTest::addColumn<int>("error");
        const struct {
            const char *nombre;
            Sistema sistema;
        } sistemas[] = {{"propio", Sistema::Propio},
                        {"sin bandera", Sistema::SinBandera},
                        {"sin enlaces", Sistema::SinEnlaces}};
        for (const auto &s : sistemas) {
            // Names each row "system, case" and puts the system first; the caller appends the
            // occupant and the error, e.g. "sin bandera, archivo" gives SinBandera, "archivo",
            // EEXIST.
            auto fila = [&](const char *caso) -> QTestData & { return QTest::addRow("%s, %s", s.nombre, caso) << s.sistema; };
            fila("nombre libre") << "" << 0;
            fila("archivo") << "archivo" << EEXIST;
            fila("carpeta") << "carpeta" << EEXIST;
            fila("enlace sin destino") << "enlace" << EEXIST;
            fila("sin origen") << "sin origen" << ENOENT;
        }
    }
    void renombrar()
    {
        QFETCH(Sistema, sistema);
        QFETCH(QString, ocupado);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString de = dir.filePath(QStringLiteral(".qx-1.pdf.part"));
        const QString a = dir.filePath(QStringLiteral("Inconsistencias.pdf"));
        if (ocupado != QLatin1String("sin origen"))
            QVERIFY(poner(de, "nuevo"));
        if (ocupado == QLatin1String("archivo"))
            QVERIFY(poner(a, "anterior"));
        else if (ocupado == QLatin1String("carpeta"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Inconsistencias.pdf")));
        else if (ocupado == QLatin1String("enlace"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nada")), a));
        // Inode of the source before the call, compared afterwards to prove a move rather than a
        // copy.
        struct stat antes {};
        ::stat(QFile::encodeName(de).constData(), &antes);

        g_renombres = g_enlaces = 0;
        QCOMPARE(noreplace::rename(de, a, fSistema(sistema)), error);
        // The path was the one asked for.
        QCOMPARE(g_renombres, sistema == Sistema::Propio ? 0 : 1);
        QCOMPARE(g_enlaces, sistema == Sistema::Propio ? 0 : 1);

        const QFileInfo destino(a);
        if (error == 0) {
            QCOMPARE(leer(a), QByteArray("nuevo"));
            QVERIFY(!QFile::exists(de));
            struct stat despues {};
            QCOMPARE(::stat(QFile::encodeName(a).constData(), &despues), 0);
            QCOMPARE(despues.st_ino, antes.st_ino);   // the file itself, not a copy
            // A link count of one means that no extra hard link was left behind by the link path.
            QCOMPARE(despues.st_nlink, nlink_t(1));
        } else if (ocupado == QLatin1String("sin origen")) {
            // isSymLink is checked too, because exists follows a dangling link and would miss one.
            QVERIFY(!destino.exists() && !destino.isSymLink());   // no reservation left behind
        } else {
            QCOMPARE(leer(de), QByteArray("nuevo"));
            if (ocupado == QLatin1String("archivo"))
                QCOMPARE(leer(a), QByteArray("anterior"));
            else if (ocupado == QLatin1String("carpeta"))
                QVERIFY(destino.isDir());
            else
                QCOMPARE(destino.symLinkTarget(), dir.filePath(QStringLiteral("nada")));
        }
        // On EEXIST the part file stays and sorts before the destination, because '.' sorts before
        // 'I'; on ENOENT neither name exists.
        QStringList esperados{QStringLiteral("Inconsistencias.pdf")};
        if (error != 0 && ocupado != QLatin1String("sin origen"))
            esperados.prepend(QStringLiteral(".qx-1.pdf.part"));
        if (error == ENOENT)
            esperados.clear();
        // Hidden and System are both needed so that leftover dot files and dangling links show in
        // the listing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                            QDir::Name),
                 esperados);
    }
};

QTEST_GUILESS_MAIN(TstNoReplace)
#include "tst_noreplace.moc"
