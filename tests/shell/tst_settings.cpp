/*
 * Drives the shell's start-up steps, pLeerIni and then fAbrirBase, directly on settings files and
 * databases built by testdb::Entorno. Each case checks the globals they fill (gsSysPath,
 * gsBaseDatos, gsRutaRpt, gsUsuario, gdbBase), the messages caught by msg::ScriptedAnswerer, and
 * the files left on disk. Where both steps run, pLeerIni comes first, as in a real start; after a
 * false from it, fAbrirBase must open nothing and show no second message. cleanup drops the global
 * gdbBase after every case. The cases cover trimming and joining of values, a missing or unusable
 * SysPath, values over 254 characters, the SystemDB line written into the settings, writes of it
 * that fail, and failed connections.
 */
#include "shell/core/modglobal.h"
#include "shell/core/settings.h"
#include "platform/msgbox.h"
#include "platform/textfile.h"
#include "../support/limitetamano.h"
#include "../support/testdb.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <optional>
#include <unistd.h>

namespace {

QByteArray leer(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden entries are listed too, sorted by name, so any temporary or backup file left beside the
// settings file shows in the compared list.
QStringList listado(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Canonical paths resolve links, so a temporary folder reached through a link still compares
// equal; a path that does not exist gives an empty string.
QString real(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

class TstSettings : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // gdbBase is global: without this reset, a database opened by one case would still be
        // there for the next, and checks for !gdbBase could be fooled.
        gdbBase.reset();
    }

    void valoresRecortadosYUnidosSinSeparador()
    {
        testdb::Entorno env(true);
        QString dbPathSinBarra = env.dbPath;
        // DBPath is written without its final separator, and the name is joined straight on:
        // ".../db" and "QX000.MDB" give ".../dbQX000.MDB", as the check below expects.
        dbPathSinBarra.chop(1);
        // A lowercase section name, a capitalised key, blanks and a tab around '=', and a quoted
        // DBName: all must read as plain values.
        QVERIFY(textfile::writeLines(env.rutaIni, {
            QStringLiteral("[options]"),
            QStringLiteral("  SYSPATH  =  ") + env.sysPath + QStringLiteral("   "),
            QStringLiteral("dbpath=\t") + dbPathSinBarra,
            QStringLiteral("DBName = \"QX000.MDB\" "),
            QStringLiteral("SysUser=  D'ANGELO  "),
        }));
        msg::ScriptedAnswerer answers;
        QVERIFY(pLeerIni());
        QCOMPARE(gsSysPath, env.sysPath);
        QCOMPARE(gsBaseDatos, dbPathSinBarra + QStringLiteral("QX000.MDB"));
        // The report folder follows from SysPath by appending "RPT/".
        QCOMPARE(gsRutaRpt, env.sysPath + QStringLiteral("RPT/"));
        QCOMPARE(gsUsuario, QStringLiteral("D'ANGELO"));
        // pLeerIni also makes SysPath the current folder.
        QCOMPARE(real(QDir::currentPath()), real(env.sysPath));
        QVERIFY(answers.shown().isEmpty());
    }

    void sinCarpetaDelSistema_data()
    {
        QTest::addColumn<QStringList>("lineas");   // empty: no settings file at all
        QTest::addColumn<bool>("conArchivo");
        QTest::newRow("sin archivo") << QStringList{} << false;
        QTest::newRow("sin clave SysPath") << QStringList{"[Options]", "DBName=QX000.MDB"} << true;
        QTest::newRow("SysPath en blanco") << QStringList{"[Options]", "SysPath=   ", "DBName=QX000.MDB"} << true;
        // SysPath in a section other than Options does not count.
        QTest::newRow("SysPath en otra sección") << QStringList{"[Otros]", "SysPath=/tmp/"} << true;
        QTest::newRow("carpeta que no existe") << QStringList{"[Options]", "SysPath=/no/existe/qx/"} << true;
    }
    void sinCarpetaDelSistema()
    {
        QFETCH(QStringList, lineas);
        QFETCH(bool, conArchivo);
        testdb::Entorno env(true);
        // Removed first, so the "sin archivo" row really has no settings file.
        QFile::remove(env.rutaIni);
        if (conArchivo)
            QVERIFY(textfile::writeLines(env.rutaIni, lineas));
        // The folder listing before the start; comparing it afterwards proves nothing was created
        // there.
        const QStringList antes = listado(env.windir);
        msg::ScriptedAnswerer answers;
        QVERIFY(!pLeerIni());
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Error de Configuración"));
        QCOMPARE(answers.shown().first().style, 16);
        // The message names both the settings file and the key.
        QVERIFY2(answers.shown().first().text.contains(env.rutaIni), qPrintable(answers.shown().first().text));
        QVERIFY(answers.shown().first().text.contains(QStringLiteral("SysPath")));
        // The start then ends: nothing opened, no second message, nothing written.
        QVERIFY(!fAbrirBase());
        QVERIFY(!gdbBase);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(listado(env.windir), antes);
    }

    // The programs take values of up to 254 characters, as the legacy read
    // (a 255-character buffer) gave them; a longer one is refused with a
    // message that names it, instead of being cut into another folder.
    void valorLargo_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("largo");
        QTest::addColumn<bool>("comillas");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("SysPath de 254") << "SysPath" << 254 << false << true;
        // The quotes are not counted: 256 characters stand after '=', 254 once they are stripped.
        QTest::newRow("SysPath de 254 entre comillas") << "SysPath" << 254 << true << true;
        QTest::newRow("SysPath de 255") << "SysPath" << 255 << false << false;
        QTest::newRow("SysPath de 264") << "SysPath" << 264 << false << false;
        QTest::newRow("DBPath de 255") << "DBPath" << 255 << false << false;
        QTest::newRow("SysUser de 300") << "SysUser" << 300 << false << false;
    }
    void valorLargo()
    {
        QFETCH(QString, clave);
        QFETCH(int, largo);
        QFETCH(bool, comillas);
        QFETCH(bool, aceptado);
        testdb::Entorno env(true);
        // SysUser takes plain letters; for a path, carpetaDeLargo gives a folder of exactly largo
        // characters, which the accepted rows must be able to enter.
        const QString valor = clave == QLatin1String("SysUser")
            ? QString(largo, QLatin1Char('U'))
            : testdb::carpetaDeLargo(env.sysPath + QStringLiteral("largo"), largo);
        QCOMPARE(valor.size(), largo);
        QStringList lineas = {QStringLiteral("[Options]"), QStringLiteral("SysPath=") + env.sysPath,
                              QStringLiteral("DBPath=") + env.dbPath, QStringLiteral("DBName=") + env.dbName,
                              QStringLiteral("SysUser=") + env.usuario};
        // Only the key under test is replaced; the other lines stay valid, so a refusal comes from
        // the length alone.
        for (QString &l : lineas) {
            if (l.startsWith(clave + QLatin1Char('=')))
                l = clave + QLatin1Char('=') + (comillas ? QLatin1Char('"') + valor + QLatin1Char('"') : valor);
        }
        QVERIFY(textfile::writeLines(env.rutaIni, lineas));
        const QByteArray antes = leer(env.rutaIni);
        // The current folder before the read, to prove a refused value changes it nowhere.
        const QString carpeta = QDir::currentPath();

        msg::ScriptedAnswerer answers;
        QCOMPARE(pLeerIni(), aceptado);
        if (aceptado) {
            QVERIFY(answers.shown().isEmpty());
            QCOMPARE(gsSysPath, valor);
            QCOMPARE(real(QDir::currentPath()), real(valor));
            return;
        }
        QCOMPARE(answers.shown().size(), 1);
        // The exact text, count included, e.g. "tiene 255 caracteres" for the "SysPath de 255"
        // row.
        QCOMPARE(answers.shown().first().text,
                 QStringLiteral("El valor de ") + clave + QStringLiteral(" en el archivo de configuración ")
                     + env.rutaIni + QStringLiteral(" tiene ") + QString::number(largo)
                     + QStringLiteral(" caracteres; el sistema acepta hasta 254."));
        QCOMPARE(answers.shown().first().style, 16);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Error de Configuración"));
        // The start ends: no folder change, nothing opened or written.
        QCOMPARE(QDir::currentPath(), carpeta);
        QVERIFY(!fAbrirBase());
        QVERIFY(!gdbBase);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(leer(env.rutaIni), antes);
    }

    void abreLaBaseYEscribeSystemDbEnSuLugar()
    {
        testdb::Entorno env(true);
        const QStringList lineas = {
            QStringLiteral("; Configuración del integrador"),
            QStringLiteral("[Options]"),
            QStringLiteral("SysPath=") + env.sysPath,
            QStringLiteral("SystemDB = /viejo/QX000.MDW"),
            QStringLiteral("DBPath=") + env.dbPath,
            QStringLiteral("DBName=") + env.dbName,
            QStringLiteral("SysUser=USUARIO1"),
            QString(),
            QStringLiteral("[Otros]"),
            QStringLiteral("SystemDB=no se toca"),
        };
        QVERIFY(textfile::writeLines(env.rutaIni, lineas));
        QStringList esperadas = lineas;
        // Index 3 is the SystemDB line inside Options: it is rewritten in place as SysPath +
        // "QX000.MDW", without the blanks around '='. The comment, the blank line and the SystemDB
        // in [Otros] stay as they were.
        esperadas[3] = QStringLiteral("SystemDB=") + env.sysPath + QStringLiteral("QX000.MDW");
        // Expected bytes: CP1252, with CRLF after every line, the last one included.
        const QByteArray esperado = textfile::toCp1252(esperadas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        msg::ScriptedAnswerer answers;
        // A second start must leave the file exactly as the first one wrote it.
        for (int arranque = 0; arranque < 2; ++arranque) {
            gdbBase.reset();
            QVERIFY(pLeerIni());
            QVERIFY(fAbrirBase());
            QCOMPARE(leer(env.rutaIni), esperado);
        }
        QVERIFY(answers.shown().isEmpty());
        QVERIFY(gdbBase);
        QCOMPARE(gdbBase->path(), env.rutaBase);
        QCOMPARE(gdbBase->workgroup(), env.sysPath + QStringLiteral("QX000.MDW"));
        QCOMPARE(gdbBase->user().size(), 8);
        // A count on SPOOL proves the opened database answers queries.
        QCOMPARE(gdbBase->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt(), 0);
    }

    void systemDbAgregadoUnaSolaVez()
    {
        testdb::Entorno env(true);
        const QByteArray antes = leer(env.rutaIni);
        msg::ScriptedAnswerer answers;
        for (int arranque = 0; arranque < 2; ++arranque) {
            gdbBase.reset();
            QVERIFY(pLeerIni());
            QVERIFY(fAbrirBase());
        }
        // The default settings file has no SystemDB line: one is appended at the end, with CRLF,
        // and the second start adds no other.
        QCOMPARE(leer(env.rutaIni),
                 antes + textfile::toCp1252(QStringLiteral("SystemDB=") + env.sysPath + QStringLiteral("QX000.MDW\r\n")));
    }

    // SystemDB cannot be written: no room for the settings file (a full disk;
    // here a file size limit), or a file the administrator made read-only.
    // The file stays byte for byte and nothing is left beside it; the start
    // passes the write over without a word and opens the database.
    void systemDbSinEscribir_data()
    {
        QTest::addColumn<bool>("soloLectura");
        QTest::newRow("disco lleno") << false;
        QTest::newRow("archivo de solo lectura") << true;
    }
    void systemDbSinEscribir()
    {
        QFETCH(bool, soloLectura);
        // Root ignores file permissions, so the read-only row would test nothing.
        if (soloLectura && geteuid() == 0)
            QSKIP("root writes any file");
        testdb::Entorno env(true);
        const QByteArray antes = leer(env.rutaIni);
        // The file must be longer than 16 bytes, so that the 16-byte limit below is smaller than
        // it.
        QVERIFY(antes.size() > 16);
        if (soloLectura)
            QVERIFY(QFile::setPermissions(env.rutaIni, QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                           | QFileDevice::ReadOther));
        msg::ScriptedAnswerer answers;
        // Read before the limit, so only the SystemDB write inside fAbrirBase runs under it.
        QVERIFY(pLeerIni());
        // Less room than the file holds now: a write cut there loses the user's paths.
        std::optional<LimiteTamano> limite;
        if (!soloLectura) {
            limite.emplace(16);
            QVERIFY(limite->activo());
        }
        const bool abierta = fAbrirBase();
        // Lifted right after the write attempt, so the reads that follow are not cut.
        limite.reset();
        QVERIFY(abierta);
        QVERIFY(gdbBase);
        QCOMPARE(gdbBase->path(), env.rutaBase);
        QCOMPARE(leer(env.rutaIni), antes);
        // Only the settings file is left in the folder: no temporary or partial copy beside it.
        QCOMPARE(listado(env.windir), QStringList{QStringLiteral("QX000.INI")});
        QCOMPARE(answers.shown().size(), 0);
    }

    void compartidaConOtroPrograma()
    {
        testdb::Entorno env(true);
        auto otro = env.abrir();
        // Another connection holds the database in an open transaction with an uncommitted insert;
        // fAbrirBase must still open it with no message.
        Transaction escribiendo(*otro, true);
        otro->exec(QStringLiteral("INSERT INTO CLAVES (Usuario, Tipo) VALUES (?, ?)"), {"X", "0"});
        msg::ScriptedAnswerer answers;
        QVERIFY(pLeerIni());
        QVERIFY(fAbrirBase());
        QVERIFY(answers.shown().isEmpty());
    }

    void falloDeConexion_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("archivo que falta") << "falta";
        QTest::newRow("base bloqueada por otro programa") << "bloqueada";
        QTest::newRow("archivo que no es una base") << "ajeno";
    }
    void falloDeConexion()
    {
        QFETCH(QString, caso);
        // Only the "falta" row starts without the database file.
        testdb::Entorno env(caso != QLatin1String("falta"));
        QString esperado;
        std::unique_ptr<testdb::BloqueoExclusivo> lock;
        if (caso == QLatin1String("falta")) {
            esperado = QStringLiteral("No se encontró el archivo '") + env.rutaBase + QStringLiteral("'.\n 3024");
        } else if (caso == QLatin1String("bloqueada")) {
            lock = std::make_unique<testdb::BloqueoExclusivo>(env.rutaBase);
            QVERIFY(lock->activo());
            esperado = QStringLiteral(" 3051- Base esta bloqueda");
        } else {
            QFile::remove(env.rutaBase);
            QVERIFY(textfile::writeLines(env.rutaBase, {QStringLiteral("esto no es una base de datos")}));
            esperado = QStringLiteral("Formato de base de datos no reconocido: '") + env.rutaBase
                + QStringLiteral("'.\n 3343");
        }
        // Snapshots of the folder and of the file's bytes, to prove the failed connection created
        // and changed nothing.
        const QStringList antes = listado(env.dbPath);
        const QByteArray contenido = leer(env.rutaBase);

        msg::ScriptedAnswerer answers;
        QVERIFY(pLeerIni());
        QVERIFY(!fAbrirBase());
        QVERIFY(!gdbBase);
        QCOMPARE(answers.shown().size(), 1);
        QCOMPARE(answers.shown().first().text, esperado);
        // Style 0 here, unlike the 16 of the configuration errors.
        QCOMPARE(answers.shown().first().style, 0);
        QCOMPARE(answers.shown().first().title, QStringLiteral("Error de Conección"));
        // Nothing created, nothing changed; SystemDB written all the same.
        QCOMPARE(listado(env.dbPath), antes);
        QCOMPARE(leer(env.rutaBase), contenido);
        QVERIFY(leer(env.rutaIni).contains(textfile::toCp1252(QStringLiteral("SystemDB=") + env.sysPath
                                                               + QStringLiteral("QX000.MDW\r\n"))));
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
