// Files replaced whole or not at all: the error a failed replace returns is
// the one of the call that failed, and nothing is left beside the file.
#include "platform/wholefile.h"
#include "../support/limitetamano.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

QStringList listado(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TstWholeFile : public QObject {
    Q_OBJECT

private slots:
    void replaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QX000.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Options]\r\n");
        f.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QCOMPARE(wholefile::replace(path, "[Options]\r\nSysUser=U\r\n"), 0);
        QCOMPARE(leer(path), QByteArray("[Options]\r\nSysUser=U\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(listado(dir.path()), QStringList{"QX000.INI"});
    }

    // Each failure with the cause the system gave for it; the folder as it
    // was. (A name of 255 bytes, the longest a folder takes, is no failure:
    // the temporary name beside it is a short one.)
    void errorOfTheFailingCall_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("error");
        QTest::newRow("una carpeta en su lugar") << "carpeta" << int(EISDIR);
        QTest::newRow("su carpeta no existe") << "sincarpeta" << int(ENOENT);
        QTest::newRow("un archivo como carpeta") << "archivocarpeta" << int(ENOTDIR);
        QTest::newRow("disco lleno") << "lleno" << int(EFBIG);
        QTest::newRow("nombre de 255 bytes") << "largo" << 0;
    }
    void errorOfTheFailingCall()
    {
        QFETCH(QString, caso);
        QFETCH(int, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("Mens.txt"));
        if (caso == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkpath(path));
        } else if (caso == QLatin1String("sincarpeta")) {
            path = dir.filePath(QStringLiteral("falta/Mens.txt"));
        } else if (caso == QLatin1String("archivocarpeta")) {
            QFile f(dir.filePath(QStringLiteral("RPT")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            path = dir.filePath(QStringLiteral("RPT/Mens.txt"));
        } else if (caso == QLatin1String("largo")) {
            path = dir.filePath(QString(255, QLatin1Char('m')));
        }
        const QStringList antes = listado(dir.path());
        int obtenido = -1;
        {
            std::unique_ptr<LimiteTamano> limite;
            if (caso == QLatin1String("lleno")) {
                limite = std::make_unique<LimiteTamano>(4);
                QVERIFY(limite->activo());
            }
            obtenido = wholefile::replace(path, "Ingrese el Monto Invertido\r\n");
        }
        QVERIFY2(obtenido == error, qPrintable(QStringLiteral("%1 (%2)").arg(obtenido).arg(QString::fromLocal8Bit(std::strerror(obtenido)))));
        if (error == 0) {
            QCOMPARE(leer(path), QByteArray("Ingrese el Monto Invertido\r\n"));
            QCOMPARE(listado(dir.path()), QStringList{QString(255, QLatin1Char('m'))});
        } else {
            QCOMPARE(listado(dir.path()), antes);
        }
        if (caso == QLatin1String("carpeta"))
            QCOMPARE(listado(path), QStringList());
    }

    // A read of the whole file from its start, whatever the descriptor's
    // offset, over several blocks; with a limit, a file one byte longer
    // than it is refused (EFBIG), without reading it all.
    void readAll_data()
    {
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<int>("error");
        QTest::newRow("empty") << qint64(0) << qint64(-1) << 0;
        QTest::newRow("several blocks, no limit") << qint64(200000) << qint64(-1) << 0;
        QTest::newRow("exactly the limit") << qint64(70000) << qint64(70000) << 0;
        QTest::newRow("one byte over the limit") << qint64(70001) << qint64(70000) << EFBIG;
        QTest::newRow("far over the limit") << qint64(200000) << qint64(10) << EFBIG;
    }
    void readAll()
    {
        QFETCH(qint64, tamano);
        QFETCH(qint64, limite);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("TMP.TXT"));
        QByteArray datos(int(tamano), Qt::Uninitialized);
        for (int i = 0; i < datos.size(); ++i)
            datos[i] = char('a' + i % 26);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(datos), tamano);
        QVERIFY(f.flush());
        QByteArray leidos("previo");
        QCOMPARE(wholefile::readAll(f.handle(), &leidos, limite), error);
        if (error == 0)
            QCOMPARE(leidos, datos);
        else
            QVERIFY(leidos.size() <= limite + 1);
    }
};

QTEST_APPLESS_MAIN(TstWholeFile)
#include "tst_wholefile.moc"
