// First start of the host: settings file and database with the reference rows,
// and failures that leave nothing behind.
#include "host/entorno.h"
#include "host/esquema.h"
#include "common/opciones.h"
#include "platform/database.h"
#include "platform/inifile.h"
#include "../support/testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

class TstEntorno : public QObject {
    Q_OBJECT
    QTemporaryDir *m_tmp = nullptr;
    QString m_windir;

    static QStringList archivos(const QString &carpeta)
    {
        // Returns the names of direct entries only, hidden ones included, without "." and "..".
        // They come in QDir's default name order, and the expected lists in the tests follow that
        // order.
        return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Every file and folder under the test's folder, with the settings file's bytes.
    QStringList todo() const
    {
        QStringList l;
        // Walks every level below the temporary folder. New or removed files anywhere, including
        // in the working folder some tests switch to, change the result.
        QDirIterator it(m_tmp->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            l << it.next();
        // Sorting makes the snapshot independent of the order in which the iterator visits
        // entries.
        l.sort();
        // Adds the settings file's bytes as hex, so a rewrite that keeps the same name still
        // changes the snapshot. When the file is absent, nothing is added.
        QFile f(m_windir + QStringLiteral("QX000.INI"));
        if (f.open(QIODevice::ReadOnly))
            l << QString::fromLatin1(f.readAll().toHex());
        return l;
    }
    void escribirIni(const QByteArray &bytes)
    {
        QFile f(m_windir + QStringLiteral("QX000.INI"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A path below a plain file: nobody, root included, can make a folder there.
    QString bajoArchivo(const QString &nombre)
    {
        // Creates a plain file and returns a path that runs through it. Making a folder at that
        // path fails however it is tried, because one component is not a folder.
        const QString archivo = m_tmp->filePath(QStringLiteral("soy-un-archivo"));
        QFile f(archivo);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        return archivo + QLatin1Char('/') + nombre;
    }
    // A folder below the test's folder, not made, whose path is largo
    // characters long; names of at most 200 characters.
    QString rutaDeLargo(int largo) const
    {
        // Adds 200-character segments until at most 201 characters remain, then ends with one
        // segment that makes up the rest. For example, with a 36-character start and largo 244,
        // one "d" segment brings the path to 237, and a final "/" plus 6 "e" reaches 244.
        QString r = m_tmp->filePath(QStringLiteral("datos"));
        while (largo - r.size() > 201)
            r += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        r += QLatin1Char('/') + QString(largo - 1 - r.size(), QLatin1Char('e'));
        return r;
    }

private slots:
    // Runs before each test function, so no settings file or database carries over from one test
    // to the next.
    void init()
    {
        m_tmp = new QTemporaryDir;
        m_windir = m_tmp->filePath(QStringLiteral("windows")) + QLatin1Char('/');
        QDir().mkpath(m_windir);
        // The start under test is expected to find QX000.INI through QX_WINDIR; the ini:: helpers
        // below are called with only the file name.
        qputenv("QX_WINDIR", m_windir.toLocal8Bit());
    }
    // Unsets the variable so it cannot leak into later tests. Deleting the QTemporaryDir removes
    // its folder with everything in it.
    void cleanup()
    {
        qunsetenv("QX_WINDIR");
        delete m_tmp;
        m_tmp = nullptr;
    }

    // A start with no settings file must create the file, the data folder, its subfolders and a
    // database filled with the reference rows. Passing false as the third argument leaves CONT
    // empty; the tests that pass true later find two sample rows for the user.
    void primerInicio()
    {
        const QString carpeta = m_tmp->filePath(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        QVERIFY2(host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), false, &e, &error), qPrintable(error));
        QVERIFY(e.creado);
        // The folder is stored with a trailing "/", as it is given to SysPath and DBPath.
        QCOMPARE(e.carpetaDatos, carpeta + QLatin1Char('/'));

        const QString ini = m_windir + QStringLiteral("QX000.INI");
        QVERIFY(QFile::exists(ini));
        // Reads a key of [Options] with an empty default, so a missing key compares as an empty
        // string.
        auto clave = [](const char *k) {
            return ini::GetPrivateProfileString(QStringLiteral("Options"), QString::fromLatin1(k), QString(),
                                                QStringLiteral("QX000.INI"));
        };
        QCOMPARE(clave("SysPath"), carpeta + QLatin1Char('/'));
        QCOMPARE(clave("DBPath"), carpeta + QLatin1Char('/'));
        // The database path is DBPath followed directly by DBName, which only works because DBPath
        // ends with "/".
        QCOMPARE(clave("DBPath") + clave("DBName"), e.baseDatos);
        QCOMPARE(clave("SysUser"), QStringLiteral("PRUEBA"));
        for (const char *sub : {"RPT", "TMP", "0951"})
            QVERIFY(QFileInfo(carpeta + QLatin1Char('/') + QLatin1String(sub)).isDir());

        auto db = Database::open(e.baseDatos);
        // Compares the whole padded reference row, so any change of spacing or width in the
        // reference data fails here.
        QCOMPARE(db->scalar(QStringLiteral("SELECT FUNCION FROM PARAM WHERE NUMERO='044' AND ARGUMENTO='6'")).toString(),
                 QStringLiteral("REG. UNICO DE CONTRIBUYENTES   RUC           11 000110 01 000001000001100111011111"
                                "                                           0 5 0"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM PARAM WHERE NUMERO='004' AND ARGUMENTO='00'")).toInt(), 1);
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM PARAM WHERE NUMERO='004' AND ARGUMENTO<>'00'")).toInt() >= 2);
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM PARAM WHERE NUMERO='030'")).toInt() >= 2);
        for (const char *codigo : {"0151", "0152"})
            QVERIFY(!db->scalar(QStringLiteral("SELECT DescError FROM ERROR WHERE CodError=?"),
                                {QString::fromLatin1(codigo)}).toString().isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CLAVES WHERE Usuario='PRUEBA'")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CONT")).toInt(), 0);

        const QStringList meses = {"9801", "9802", "9803", "9804", "9805", "9806", "9807", "9808",
                                   "9809", "9810", "9811", "9812", "9901", "9902", "9903"};
        // For each of the two codes, the periods must match the fifteen listed above exactly and
        // in ORDER BY order, with each factor at least 1.0.
        for (const char *codtri : {"030301", "030304"}) {
            QStringList hallados;
            for (const QSqlRecord &r : db->select(QStringLiteral("SELECT PERIODO, FACTOR FROM FAC WHERE FORMULARIO='0951'"
                                                                 " AND CODTRI=? ORDER BY PERIODO"),
                                                  {QString::fromLatin1(codtri)})) {
                hallados << r.value(0).toString();
                QVERIFY(r.value(1).toDouble() >= 1.0);
            }
            QCOMPARE(hallados, meses);
        }
        // No temporary file is left beside the database.
        QCOMPARE(archivos(carpeta), (QStringList{"0951", "QX000.MDB", "RPT", "TMP"}));
    }

    // Once a settings file exists, the folder and user arguments are ignored: the data comes from
    // the file, the other folder is never created, and the file is left byte for byte as it was.
    void segundoInicioUsaLoExistente()
    {
        const QString carpeta = m_tmp->filePath(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        QVERIFY(host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), true, &e, &error));
        // Immediately invoked lambda that captures the settings file as the first start wrote it.
        const QByteArray antes = [&] { QFile f(e.archivoIni); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        host::Entorno otra;
        // Empty user and a different folder; the user is expected to come back from SysUser.
        QVERIFY(host::fPrepararEntorno(m_tmp->filePath(QStringLiteral("otra")), QString(), false, &otra, &error));
        QVERIFY(!otra.creado);
        QCOMPARE(otra.baseDatos, e.baseDatos);
        QCOMPARE(otra.usuario, QStringLiteral("PRUEBA"));
        QVERIFY(!QFileInfo::exists(m_tmp->filePath(QStringLiteral("otra"))));
        QFile f(e.archivoIni);
        f.open(QIODevice::ReadOnly);
        QCOMPARE(f.readAll(), antes);
        // The sample taxpayers were added with the first start.
        auto db = Database::open(e.baseDatos);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CONT WHERE Usuario='PRUEBA'")).toInt(), 2);
    }

    // A database made before the registers' indexes were in the schema gets
    // them at the next start, its rows kept; one locked at that moment starts
    // as it is, and gets them at a later start.
    void indicesDeUnaBaseAnterior_data()
    {
        // The "libre" row expects all four register indexes to be rebuilt; the "bloqueada" row
        // expects the start to succeed without them.
        QTest::addColumn<bool>("bloqueada");
        QTest::addColumn<QStringList>("indices");
        QTest::newRow("libre") << false
                               << QStringList{"CONT_Documento", "CONT_Usuario", "SPOOL_Numero", "SPOOL_Secuencia"};
        QTest::newRow("bloqueada") << true << QStringList{};
    }
    void indicesDeUnaBaseAnterior()
    {
        QFETCH(bool, bloqueada);
        QFETCH(QStringList, indices);
        host::Entorno e;
        QString error;
        QVERIFY(host::fPrepararEntorno(m_tmp->filePath(QStringLiteral("datos")), QStringLiteral("PRUEBA"), true, &e,
                                       &error));
        // Lists only indexes created by a statement. SQLite's automatic indexes have NULL sql, so
        // they are left out of both the drop and the comparison.
        auto indicesDe = [&e] {
            QStringList l;
            for (const QSqlRecord &r : Database::open(e.baseDatos)->select(
                     QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name IN ('CONT', 'SPOOL')"
                                    " AND sql IS NOT NULL ORDER BY name")))
                l << r.value(0).toString();
            return l;
        };
        {
            // The block ends db's lifetime before the lock is taken and before the start runs.
            auto db = Database::open(e.baseDatos);
            // Dropping every listed index turns the fresh database into one from before the
            // indexes were in the schema.
            for (const QString &i : indicesDe())
                db->exec(QStringLiteral("DROP INDEX ") + i);
        }
        QVERIFY(indicesDe().isEmpty());

        auto bloqueo = bloqueada ? std::make_unique<testdb::BloqueoExclusivo>(e.baseDatos) : nullptr;
        QVERIFY(!bloqueo || bloqueo->activo());
        host::Entorno otra;
        // Empty folder and user make the start take both from the existing settings file. It must
        // succeed even while the database is locked.
        QVERIFY2(host::fPrepararEntorno(QString(), QString(), false, &otra, &error), qPrintable(error));
        QVERIFY(!otra.creado);
        QCOMPARE(otra.baseDatos, e.baseDatos);
        // The lock is released before indicesDe() opens the database again.
        bloqueo.reset();

        // The row count check that follows shows that adding indexes kept the existing rows.
        QCOMPARE(indicesDe(), indices);
        auto db = Database::open(e.baseDatos);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CONT WHERE Usuario='PRUEBA'")).toInt(), 2);
    }

    // The data folder cannot be made because its parent is a plain file. The start must fail with
    // that exact message and write no settings file.
    void carpetaDeDatosImposible()
    {
        const QString carpeta = bajoArchivo(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        QVERIFY(!host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), false, &e, &error));
        QCOMPARE(error, QStringLiteral("No se pudo crear la carpeta %1 (una parte de la ruta no es una carpeta).")
                            .arg(carpeta));
        QVERIFY(archivos(m_windir).isEmpty());
    }

    // A later start whose settings file names a database that is not there
    // (its folder renamed, a disk not plugged in) or names none says so and
    // makes nothing: no empty database in its place, nor in the working folder.
    void inicioPosteriorSinBase_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("nombrada");   // the message names the database looked for
        // The first two rows damage the database itself; the other three rewrite one line of the
        // settings file with the text given in caso.
        QTest::newRow("carpeta renombrada") << "renombrada" << true;
        QTest::newRow("base borrada") << "borrada" << true;
        QTest::newRow("DBPath vacío") << "DBPath=" << false;
        QTest::newRow("DBPath relativo") << "DBPath=datos/" << false;
        QTest::newRow("DBName vacío") << "DBName=" << false;
    }
    void inicioPosteriorSinBase()
    {
        QFETCH(QString, caso);
        QFETCH(bool, nombrada);
        const QString carpeta = m_tmp->filePath(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        QVERIFY2(host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), true, &e, &error), qPrintable(error));
        // Renaming moves away both the database and its folder, while the settings file still
        // points at the old path.
        if (caso == QLatin1String("renombrada")) {
            QVERIFY(QDir().rename(carpeta, m_tmp->filePath(QStringLiteral("datos-antes"))));
        } else if (caso == QLatin1String("borrada")) {
            QVERIFY(QFile::remove(e.baseDatos));
        } else {
            // Rebuilds the settings file by hand with CRLF lines, then swaps one key's whole line.
            // For example, with caso "DBName=", clave is "DBName=" (the text up to and including
            // "="), and the line "DBName=QX000.MDB" becomes "DBName=".
            QByteArray ini = "[Options]\r\nSysPath=" + QFile::encodeName(carpeta) + "/\r\nSysVersion=2.0\r\n"
                             "DBPath=" + QFile::encodeName(carpeta) + "/\r\nDBName=QX000.MDB\r\nSysUser=PRUEBA\r\n";
            const QByteArray clave = caso.toLatin1().left(caso.indexOf(QLatin1Char('=')) + 1);
            // Searching for "\n" plus the key anchors the match at a line start, so "DBPath="
            // cannot match inside another key's line.
            const qsizetype desde = ini.indexOf("\n" + clave) + 1;
            ini.replace(desde, ini.indexOf("\r\n", desde) - desde, caso.toLatin1());
            escribirIni(ini);
        }
        // A relative or empty path would be read against the working folder.
        const QString trabajo = m_tmp->filePath(QStringLiteral("trabajo"));
        // An empty working folder catches any database made against a relative or empty path,
        // because it sits inside the snapshot.
        QVERIFY(QDir().mkdir(trabajo));
        const QString antesCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(trabajo));
        const QStringList antes = todo();

        host::Entorno otra;
        const bool ok = host::fPrepararEntorno(QString(), QString(), true, &otra, &error);
        // Restores the working folder before any check can return early, so later tests do not run
        // inside a folder that is about to be deleted.
        QDir::setCurrent(antesCwd);
        QVERIFY(!ok);
        const QString ini = m_windir + QStringLiteral("QX000.INI");
        // In the renamed case, %1 is still the original folder path, because that is what the
        // settings file names.
        if (nombrada)
            QCOMPARE(error, QStringLiteral("No se encontró la base de datos %1/QX000.MDB, que indica el archivo de"
                                           " configuración %2.\nSi su carpeta cambió de nombre o está en un disco"
                                           " desconectado, restablézcala y vuelva a iniciar Velantis. No se ha"
                                           " creado ninguna base de datos.")
                                .arg(carpeta, ini));
        else
            QCOMPARE(error, QStringLiteral("El archivo de configuración %1 no indica la ruta completa de la base de"
                                           " datos (claves DBPath y DBName de la sección [Options]).")
                                .arg(ini));
        // The snapshot also holds the settings file's bytes, so the failed start must neither
        // create anything nor rewrite the file.
        QCOMPARE(todo(), antes);
    }

    // The settings file is Windows-1252, one value a line, with its blanks and
    // one pair of quotes taken off when read: a first start refuses a folder or
    // user it would read back as another, and makes nothing; ñ and € are kept.
    void nombresQueLaConfiguracionGuarda_data()
    {
        QTest::addColumn<QString>("carpeta");   // below the test's folder
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("rechazado");   // "carpeta", "usuario" or "" (accepted)
        QTest::newRow("carpeta en cirílico") << QStringLiteral("данные") << QStringLiteral("PRUEBA") << "carpeta";
        QTest::newRow("carpeta bajo otra en cirílico") << QStringLiteral("данные/datos") << QStringLiteral("PRUEBA")
                                                       << "carpeta";
        // A newline would split the stored value into two lines.
        QTest::newRow("carpeta con salto de línea") << QStringLiteral("da\ntos") << QStringLiteral("PRUEBA") << "carpeta";
        QTest::newRow("usuario en cirílico") << QStringLiteral("datos") << QStringLiteral("Дмитрий") << "usuario";
        // A character outside the Basic Multilingual Plane has no Windows-1252 form.
        QTest::newRow("usuario fuera del plano básico") << QStringLiteral("datos") << QStringLiteral("PRUEBA\U0001F600")
                                                        << "usuario";
        // Quotes would be stripped on reading, so this user would come back as PRUEBA.
        QTest::newRow("usuario entre comillas") << QStringLiteral("datos") << QStringLiteral("\"PRUEBA\"") << "usuario";
        // ñ and € both exist in Windows-1252, so this row must round-trip unchanged.
        QTest::newRow("eñe y euro") << QStringLiteral("datos ñ €") << QStringLiteral("MUÑOZ €") << "";
    }
    void nombresQueLaConfiguracionGuarda()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, usuario);
        QFETCH(QString, rechazado);
        // The folder may have several levels, as in the Cyrillic-parent row.
        const QString ruta = m_tmp->filePath(carpeta);
        const QStringList antes = todo();
        host::Entorno e;
        QString error;
        const bool ok = host::fPrepararEntorno(ruta, usuario, false, &e, &error);
        if (rechazado == QLatin1String("carpeta")) {
            QVERIFY(!ok);
            // The message shows the folder with the trailing "/" it would get in the file.
            QCOMPARE(error, QStringLiteral("El nombre de la carpeta de datos %1/ tiene caracteres que el archivo de"
                                           " configuración no puede guardar (solo admite los de Windows-1252)."
                                           " Inicie Velantis con otra carpeta: velantis CARPETA.")
                                .arg(ruta));
        } else if (rechazado == QLatin1String("usuario")) {
            QVERIFY(!ok);
            QCOMPARE(error, QStringLiteral("El nombre de usuario %1 tiene caracteres que el archivo de configuración"
                                           " no puede guardar (solo admite los de Windows-1252). Inicie Velantis con"
                                           " otro usuario: velantis --usuario NOMBRE.")
                                .arg(usuario));
        }
        // Either kind of refusal must leave the tree and the settings file exactly as they were.
        if (!rechazado.isEmpty()) {
            QCOMPARE(todo(), antes);
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        // The next start reads back the same folder and user.
        host::Entorno otra;
        // A second start with empty arguments must read back the same folder, database and user,
        // and find that user's CLAVES row.
        QVERIFY2(host::fPrepararEntorno(QString(), QString(), false, &otra, &error), qPrintable(error));
        QCOMPARE(otra.carpetaDatos, ruta + QLatin1Char('/'));
        QCOMPARE(otra.baseDatos, ruta + QStringLiteral("/QX000.MDB"));
        QCOMPARE(otra.usuario, usuario);
        auto db = Database::open(otra.baseDatos);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM CLAVES WHERE Usuario=?"), {usuario}).toInt(), 1);
    }

    // The programs take values of up to 254 characters. The first start
    // counts what the folder and the user become there: SysPath and DBPath
    // with the closing "/", SystemDB (SysPath & "QX000.MDW", 9 more) as
    // Qx381 writes it, SysUser. A folder or user that one key would exceed is
    // refused, and nothing is made; an accepted one is read back by the
    // programs' own read of every key.
    void largoDeLosValores_data()
    {
        QTest::addColumn<int>("carpeta");   // as given, without the closing "/"
        QTest::addColumn<int>("usuario");
        QTest::addColumn<QString>("clave");   // the key refused; "" when accepted
        QTest::addColumn<int>("largo");       // that key's length
        // 244 plus "/" gives a SysPath of 245, and that plus the 9 characters of "QX000.MDW" gives
        // a SystemDB of 254, the largest accepted.
        QTest::newRow("carpeta de 244: SysPath de 245, SystemDB de 254") << 244 << 6 << "" << 0;
        QTest::newRow("carpeta de 245: SystemDB de 255") << 245 << 6 << "SystemDB" << 255;
        // SysPath at 254 still fits, so SystemDB at 263 is the key reported.
        QTest::newRow("carpeta de 253: SysPath de 254, SystemDB de 263") << 253 << 6 << "SystemDB" << 263;
        // Here SysPath is 255 and SystemDB is 264. The message names SysPath, so SysPath is
        // checked before SystemDB.
        QTest::newRow("carpeta de 254: SysPath de 255") << 254 << 6 << "SysPath" << 255;
        // A 40-character folder keeps every path key short, so only the user's length decides
        // these two rows.
        QTest::newRow("usuario de 254") << 40 << 254 << "" << 0;
        QTest::newRow("usuario de 255") << 40 << 255 << "SysUser" << 255;
    }
    void largoDeLosValores()
    {
        QFETCH(int, carpeta);
        QFETCH(int, usuario);
        QFETCH(QString, clave);
        QFETCH(int, largo);
        const QString ruta = rutaDeLargo(carpeta);
        // Confirms the helper produced exactly the length the row is about.
        QCOMPARE(ruta.size(), carpeta);
        const QString nombre(usuario, QLatin1Char('U'));
        const QStringList antes = todo();
        host::Entorno e;
        QString error;
        const bool ok = host::fPrepararEntorno(ruta, nombre, false, &e, &error);
        if (!clave.isEmpty()) {
            QVERIFY(!ok);
            // Assembles the expected message. The subject and the instruction depend on whether
            // the refused key is SysUser or one of the folder keys.
            const QString sujeto = clave == QLatin1String("SysUser")
                ? QStringLiteral("El nombre de usuario ") + nombre
                : QStringLiteral("El nombre de la carpeta de datos ") + ruta + QLatin1Char('/');
            const QString orden = clave == QLatin1String("SysUser")
                ? QStringLiteral("Inicie Velantis con otro usuario: velantis --usuario NOMBRE.")
                : QStringLiteral("Inicie Velantis con otra carpeta: velantis CARPETA.");
            QCOMPARE(error, sujeto + QStringLiteral(" es demasiado largo: el valor de ") + clave
                                + QStringLiteral(" en el archivo de configuración tendría ") + QString::number(largo)
                                + QStringLiteral(" caracteres; el sistema acepta hasta 254. ") + orden);
            QCOMPARE(todo(), antes);
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        // Qx381's start adds SystemDB; then every key reads back whole.
        QVERIFY(ini::WritePrivateProfileString(QStringLiteral("Options"), QStringLiteral("SystemDB"),
                                               e.carpetaDatos + QStringLiteral("QX000.MDW"), QStringLiteral("QX000.INI")));
        // The file is opened after the write, so the read sees SystemDB.
        const ini::ProfileFile archivo(QStringLiteral("QX000.INI"));
        const QStringList claves = {"SysPath", "DBPath", "DBName", "SysUser", "SystemDB"};
        const QStringList esperados = {ruta + QLatin1Char('/'), ruta + QLatin1Char('/'), QStringLiteral("QX000.MDB"),
                                       nombre, ruta + QStringLiteral("/QX000.MDW")};
        for (int i = 0; i < claves.size(); ++i) {
            QString rechazo;
            // Each key must read back whole through fLeerOpcion, with rechazo left empty.
            QCOMPARE(fLeerOpcion(archivo, claves.at(i), &rechazo), esperados.at(i));
            QCOMPARE(rechazo, QString());
        }
    }

    // A refusal tells the user of the command that started velantis what to
    // type: velantis's own command line, or the words that command gives.
    void ordenParaOtroNombre_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QByteArray>("variable");
        // When set, the variable's text replaces the instruction, followed by a final ".".
        QTest::addColumn<QByteArray>("orden");   // "": the variable unset
        QTest::addColumn<QString>("final");
        QTest::newRow("carpeta, desde velantis")
            << QStringLiteral("данные") << QStringLiteral("PRUEBA") << QByteArray("VELANTIS_ORDEN_CARPETA")
            << QByteArray() << QStringLiteral(" Inicie Velantis con otra carpeta: velantis CARPETA.");
        QTest::newRow("carpeta, desde tools/run.sh")
            << QStringLiteral("данные") << QStringLiteral("PRUEBA") << QByteArray("VELANTIS_ORDEN_CARPETA")
            << QByteArray("VELANTIS_MUESTRA=CARPETA bash tools/run.sh")
            << QStringLiteral(" Inicie Velantis con otra carpeta: VELANTIS_MUESTRA=CARPETA bash tools/run.sh.");
        // A 300-character folder is refused for its length, not its characters. The message still
        // ends with the same instruction taken from the variable.
        QTest::newRow("carpeta larga, desde tools/run.sh")
            << QString(300, QLatin1Char('c')) << QStringLiteral("PRUEBA") << QByteArray("VELANTIS_ORDEN_CARPETA")
            << QByteArray("VELANTIS_MUESTRA=CARPETA bash tools/run.sh")
            << QStringLiteral(" Inicie Velantis con otra carpeta: VELANTIS_MUESTRA=CARPETA bash tools/run.sh.");
        QTest::newRow("usuario, desde velantis")
            << QStringLiteral("datos") << QStringLiteral("Дмитрий") << QByteArray("VELANTIS_ORDEN_USUARIO")
            << QByteArray() << QStringLiteral(" Inicie Velantis con otro usuario: velantis --usuario NOMBRE.");
        QTest::newRow("usuario, desde tools/run.sh")
            << QStringLiteral("datos") << QStringLiteral("Дмитрий") << QByteArray("VELANTIS_ORDEN_USUARIO")
            << QByteArray("bash tools/run.sh --usuario NOMBRE")
            << QStringLiteral(" Inicie Velantis con otro usuario: bash tools/run.sh --usuario NOMBRE.");
    }
    void ordenParaOtroNombre()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, usuario);
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, orden);
        QFETCH(QString, final);
        // The variable is set only when the row gives one. It is unset right after the start,
        // before any check can return, so it cannot leak into later rows.
        if (!orden.isEmpty())
            qputenv(variable.constData(), orden);
        const QStringList antes = todo();
        host::Entorno e;
        QString error;
        const bool ok = host::fPrepararEntorno(m_tmp->filePath(carpeta), usuario, false, &e, &error);
        qunsetenv(variable.constData());
        QVERIFY(!ok);
        // Only the end of the message is checked, because the beginning differs between refusal
        // kinds.
        QVERIFY2(error.endsWith(final), qPrintable(error));
        QCOMPARE(todo(), antes);
    }

    // A settings file an editor saved as UTF-8 with its byte-order mark.
    void configuracionConMarcaDeOrden()
    {
        const QString carpeta = m_tmp->filePath(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        QVERIFY2(host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), true, &e, &error), qPrintable(error));
        QFile f(e.archivoIni);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // Prepends the UTF-8 byte-order mark to a file written by a first start.
        escribirIni("\xEF\xBB\xBF" + bytes);
        // Taken after the mark is added; the later start must read the file without rewriting it,
        // which would change the hex in the snapshot.
        const QStringList antes = todo();

        host::Entorno otra;
        QVERIFY2(host::fPrepararEntorno(QString(), QString(), false, &otra, &error), qPrintable(error));
        QVERIFY(!otra.creado);
        QCOMPARE(otra.carpetaDatos, carpeta + QLatin1Char('/'));
        QCOMPARE(otra.baseDatos, carpeta + QStringLiteral("/QX000.MDB"));
        QCOMPARE(otra.usuario, QStringLiteral("PRUEBA"));
        QCOMPARE(todo(), antes);
    }

    // Folders two levels below an existing one, for the data and for the
    // settings file, are made with the folders above them; a start that fails
    // takes them all away again.
    void carpetasConPadresQueFaltan_data()
    {
        QTest::addColumn<bool>("falla");
        QTest::newRow("creadas") << false;
        // The "base imposible" row makes the database build fail after the folders have been
        // created.
        QTest::newRow("base imposible") << true;
    }
    void carpetasConPadresQueFaltan()
    {
        QFETCH(bool, falla);
        // Two missing parents above the settings folder. The environment variable is updated
        // together with m_windir.
        m_windir = m_tmp->filePath(QStringLiteral("w1/w2/windows")) + QLatin1Char('/');
        qputenv("QX_WINDIR", m_windir.toLocal8Bit());
        const QString carpeta = m_tmp->filePath(QStringLiteral("uno/dos/datos"));
        host::Entorno e;
        QString error;
        // The hook receives SQL text. Throwing DbError when the text mentions FAC stops the build
        // partway through.
        auto hook = [](const QString &sql) {
            if (sql.contains(QStringLiteral("FAC")))
                throw DbError(3051, QStringLiteral("disco en falla"));
        };
        const bool ok = falla ? host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), false, &e, &error, hook)
                              : host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), false, &e, &error);
        if (falla) {
            QVERIFY(!ok);
            QVERIFY(error.contains(QStringLiteral("disco en falla")));
            // The folder init() made for the settings file, nothing else.
            QCOMPARE(archivos(m_tmp->path()), QStringList{"windows"});
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(archivos(carpeta), (QStringList{"0951", "QX000.MDB", "RPT", "TMP"}));
        QVERIFY(QFileInfo::exists(m_windir + QStringLiteral("QX000.INI")));
    }

    void configuracionImposibleNoDejaLaBase()
    {
        // Settings folder below a plain file, so writing the settings file fails after the data
        // folder and database are made.
        const QString windir = bajoArchivo(QStringLiteral("windows")) + QLatin1Char('/');
        qputenv("QX_WINDIR", windir.toLocal8Bit());
        const QString padre = m_tmp->filePath(QStringLiteral("padre"));
        // padre exists beforehand, so it must survive; only datos, made by this start, is removed.
        QDir().mkpath(padre);
        host::Entorno e;
        QString error;
        QVERIFY(!host::fPrepararEntorno(padre + QStringLiteral("/datos"), QStringLiteral("PRUEBA"), false, &e, &error));
        QVERIFY(error.contains(QStringLiteral("No se pudo crear el archivo de configuración")));
        // The data folder made on this start is gone again, database and all.
        QVERIFY(archivos(padre).isEmpty());
    }

    // Failing partway through the reference rows must report both the general message and the
    // database error, and remove the new folder. No settings file is left behind.
    void fallaAMitadDeLasFilas()
    {
        const QString carpeta = m_tmp->filePath(QStringLiteral("datos"));
        host::Entorno e;
        QString error;
        auto falla = [](const QString &sql) {
            if (sql.contains(QStringLiteral("FAC")))
                throw DbError(3051, QStringLiteral("disco en falla"));
        };
        QVERIFY(!host::fPrepararEntorno(carpeta, QStringLiteral("PRUEBA"), false, &e, &error, falla));
        QVERIFY(error.contains(QStringLiteral("No se pudo crear la base de datos")));
        QVERIFY(error.contains(QStringLiteral("disco en falla")));
        QVERIFY(!QFileInfo::exists(carpeta));
        QVERIFY(archivos(m_windir).isEmpty());
    }

    void dividirSentencias_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("sentencias");
        // A ";" inside a "--" comment does not split, and comments are dropped from the output.
        QTest::newRow("comentarios") << QStringLiteral("-- uno;\nCREATE TABLE A (x);\n-- dos\nCREATE TABLE B (y);\n")
                                     << QStringList{"CREATE TABLE A (x)", "CREATE TABLE B (y)"};
        // A ";" inside single quotes is part of the value.
        QTest::newRow("punto y coma entre comillas") << QStringLiteral("INSERT INTO A VALUES ('a;b');")
                                                     << QStringList{"INSERT INTO A VALUES ('a;b')"};
        // The ";" inside BEGIN...END stays in the trigger statement. Each statement loses its
        // final ";" and the whitespace after it.
        QTest::newRow("disparador") << QStringLiteral("CREATE TRIGGER t AFTER INSERT ON A BEGIN DELETE FROM B; END;\nSELECT 1;")
                                    << QStringList{"CREATE TRIGGER t AFTER INSERT ON A BEGIN DELETE FROM B; END", "SELECT 1"};
    }
    void dividirSentencias()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, sentencias);
        QCOMPARE(host::dividirSentencias(sql), sentencias);
    }

    void esquemaIncluido()
    {
        // The statements are joined into one text so each table can be looked for with a single
        // search.
        const QString todo = host::sentenciasEsquema().join(QLatin1Char('\n'));
        for (const char *tabla : {"CONT", "CAB", "DET", "ACTA", "HCAB", "HDET", "HACTA", "FAC", "PARAM", "CLAVES", "ERROR", "SPOOL"})
            QVERIFY2(todo.contains(QStringLiteral("CREATE TABLE %1 ").arg(QLatin1String(tabla))), tabla);
    }
};

// Builds main() on QCoreApplication, with no GUI, and runs every private slot as a test.
QTEST_GUILESS_MAIN(TstEntorno)
#include "tst_entorno.moc"
