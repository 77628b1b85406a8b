// Files a running process holds: their names, the hold itself (another
// holder is refused until the object goes), the cleaning of what nobody
// holds, and a look at them that holds nothing.
#include "platform/heldfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPrefijo = QStringLiteral(".qx-");
const QString kSufijo = QStringLiteral(".tmp");

// A folder open while the object lives, as the programs reach the folders
// they publish in (fd -1 when it cannot be opened).
struct Abierta {
    int fd;
    explicit Abierta(const QString &ruta)
        : fd(::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Abierta()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Abierta(const Abierta &) = delete;
    Abierta &operator=(const Abierta &) = delete;
};

// Whether another open of the file could hold it now (as another process
// would: flock goes with each open).
bool libre(const QString &ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ok;
}

QStringList listado(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

bool poner(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

} // namespace

class TstHeldFile : public QObject {
    Q_OBJECT

private slots:
    void crearYRetener()
    {
        QTemporaryDir dir;
        QString ruta;
        {
            heldfile::Held h = heldfile::create(dir.path(), kPrefijo, kSufijo);
            QVERIFY(h.isHeld());
            ruta = h.path();
            const QString nombre = QFileInfo(ruta).fileName();
            QCOMPARE(QFileInfo(ruta).absolutePath(), QDir(dir.path()).absolutePath());
            QVERIFY2(nombre.startsWith(kPrefijo) && nombre.endsWith(kSufijo) && nombre.size() > 8, qPrintable(nombre));
            QVERIFY(!libre(ruta));
            QVERIFY(h.names(ruta));
            QCOMPARE(::write(h.fd(), "abc", 3), ssize_t(3));
            // Moved, the hold goes with the new object.
            heldfile::Held otro = std::move(h);
            QVERIFY(!h.isHeld());
            QVERIFY(otro.isHeld());
            QVERIFY(!libre(ruta));
        }
        QVERIFY(libre(ruta));   // released, and left where it is
        QCOMPARE(QFileInfo(ruta).size(), qint64(3));
        // Two at once get two names.
        heldfile::Held a = heldfile::create(dir.path(), kPrefijo, kSufijo);
        heldfile::Held b = heldfile::create(dir.path(), kPrefijo, kSufijo);
        QVERIFY(a.isHeld() && b.isHeld());
        QVERIFY(a.path() != b.path());
    }

    void carpetaQueFalta()
    {
        QTemporaryDir dir;
        const heldfile::Held h = heldfile::create(dir.filePath(QStringLiteral("falta")), kPrefijo, kSufijo);
        QVERIFY(!h.isHeld());
        QCOMPARE(h.error(), ENOENT);
        QCOMPARE(h.fd(), -1);
    }

    // Only the files of the prefix and suffix that nobody holds go: not a
    // held one, not another name, not a folder or a link of such a name.
    void huerfanos()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        heldfile::Held retenido = heldfile::create(dir.path(), kPrefijo, kSufijo);
        QVERIFY(retenido.isHeld());
        QVERIFY(poner(d.filePath(QStringLiteral(".qx-0123abcd.tmp")), "huerfano"));
        QVERIFY(poner(d.filePath(QStringLiteral(".qx-4567.tmp")), "otro huerfano"));
        QVERIFY(poner(d.filePath(QStringLiteral(".qx-0123abcd.txt")), "otro sufijo"));
        QVERIFY(poner(d.filePath(QStringLiteral("qx-0123abcd.tmp")), "otro prefijo"));
        QVERIFY(poner(d.filePath(QStringLiteral("00000001.PRN")), "del host"));
        QVERIFY(d.mkdir(QStringLiteral(".qx-carpeta.tmp")));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("00000001.PRN")), d.filePath(QStringLiteral(".qx-enlace.tmp"))));
        const QString retenidoNombre = QFileInfo(retenido.path()).fileName();

        QCOMPARE(heldfile::removeOrphans(dir.path(), kPrefijo, kSufijo), 2);
        QStringList quedan{QStringLiteral(".qx-0123abcd.txt"), QStringLiteral(".qx-carpeta.tmp"),
                           QStringLiteral(".qx-enlace.tmp"), retenidoNombre, QStringLiteral("00000001.PRN"),
                           QStringLiteral("qx-0123abcd.tmp")};
        quedan.sort();
        QStringList hay = listado(dir.path());
        hay.sort();
        QCOMPARE(hay, quedan);
        QCOMPARE(heldfile::removeOrphans(dir.path(), kPrefijo, kSufijo), 0);

        retenido.close();
        QCOMPARE(heldfile::removeOrphans(dir.path(), kPrefijo, kSufijo), 1);
        QVERIFY(!QFile::exists(d.filePath(retenidoNombre)));
        QCOMPARE(heldfile::removeOrphans(dir.filePath(QStringLiteral("falta")), kPrefijo, kSufijo), 0);
    }

    // The look lists the files of the prefix and suffix, held or not, and
    // holds none of them: whoever takes one meanwhile gets it.
    void mirarNoRetiene()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString sufijo = QStringLiteral(".dia");
        heldfile::Held vivo = heldfile::create(dir.path(), kPrefijo, sufijo);
        QVERIFY(vivo.isHeld());
        QVERIFY(poner(d.filePath(QStringLiteral(".qx-1.dia")), "diario de una corrida muerta"));
        QVERIFY(poner(d.filePath(QStringLiteral(".qx-3.tmp")), "temporal"));
        QVERIFY(d.mkdir(QStringLiteral(".qx-carpeta.dia")));
        QStringList nombres;
        for (const QByteArray &n : heldfile::listAt(Abierta(dir.path()).fd, kPrefijo, sufijo))
            nombres << QString::fromLatin1(n);
        nombres.sort();
        QStringList esperados{QStringLiteral(".qx-1.dia"), QFileInfo(vivo.path()).fileName()};
        esperados.sort();
        QCOMPARE(nombres, esperados);
        QVERIFY(libre(d.filePath(QStringLiteral(".qx-1.dia"))));
        QVERIFY(heldfile::listAt(Abierta(dir.filePath(QStringLiteral("falta"))).fd, kPrefijo, sufijo).isEmpty());
    }

    // A file taken is held as it is; one that another holder keeps for a
    // moment is taken once it is let go, one kept longer is not; nothing
    // but a regular file is taken.
    void tomar_data()
    {
        QTest::addColumn<int>("retenidoMs");   // how long another open holds it (-1 nobody)
        QTest::addColumn<int>("esperaMs");
        QTest::addColumn<int>("error");        // 0: taken
        QTest::newRow("nadie lo retiene") << -1 << 0 << 0;
        QTest::newRow("retenido un momento") << 150 << 5000 << 0;
        QTest::newRow("retenido más de lo que se espera") << 3000 << 100 << int(EWOULDBLOCK);
    }
    void tomar()
    {
        QFETCH(int, retenidoMs);
        QFETCH(int, esperaMs);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral(".qx-1.dia"));
        QVERIFY(poner(ruta, "diario"));
        const int otro = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(otro >= 0);
        if (retenidoMs >= 0)
            QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
        std::thread suelta([&] {
            if (retenidoMs >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(retenidoMs));
                ::flock(otro, LOCK_UN);
            }
        });
        const heldfile::Held h = heldfile::takeAt(Abierta(dir.path()).fd, ".qx-1.dia", dir.path(), esperaMs);
        suelta.join();
        ::close(otro);
        QCOMPARE(h.error(), error);
        QCOMPARE(h.isHeld(), error == 0);
        if (error == 0) {
            QVERIFY(h.names(ruta));
            QVERIFY(!libre(ruta));
            char leido[16] = {};
            QCOMPARE(::pread(h.fd(), leido, sizeof leido - 1, 0), ssize_t(6));
            QCOMPARE(QByteArray(leido), QByteArray("diario"));
        }
    }

    void tomarSoloArchivos()
    {
        QTemporaryDir dir;
        const QDir d(dir.path());
        QVERIFY(poner(d.filePath(QStringLiteral("ajeno")), "del usuario"));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("ajeno")), d.filePath(QStringLiteral(".qx-enlace.dia"))));
        QVERIFY(d.mkdir(QStringLiteral(".qx-carpeta.dia")));
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral(".qx-fifo.dia"))).constData(), 0600), 0);
        const Abierta carpeta(dir.path());
        QCOMPARE(heldfile::takeAt(carpeta.fd, ".qx-enlace.dia", dir.path(), 0).error(), ELOOP);
        QCOMPARE(heldfile::takeAt(carpeta.fd, ".qx-carpeta.dia", dir.path(), 0).error(), EISDIR);
        QCOMPARE(heldfile::takeAt(carpeta.fd, ".qx-fifo.dia", dir.path(), 0).error(), EISDIR);
        QCOMPARE(heldfile::takeAt(carpeta.fd, ".qx-falta.dia", dir.path(), 0).error(), ENOENT);
        QVERIFY(libre(d.filePath(QStringLiteral("ajeno"))));
    }
};

QTEST_GUILESS_MAIN(TstHeldFile)
#include "tst_heldfile.moc"
