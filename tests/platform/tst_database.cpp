/*
 * Tests the Database layer over SQLite as the rest of the program uses it: open failures and
 * SQLite result codes come back as DbError numbers, '?' values bind by position on statements kept
 * and run again, and values return with fixed Qt types. Each test builds a fresh database with
 * testdb::Entorno and opens connections through abrir() or Database::open, sometimes two on one
 * file to play another program. The helpers in testdb hold exclusive locks or a foreign write so
 * that lock failures can be provoked. The Transaction tests check that outermost scopes take the
 * write lock at once, that nested scopes commit or undo alone, and that a fault hook can fail
 * chosen statements.
 */
#include "platform/database.h"
#include "../support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// Hidden entries are listed too, sorted by name, so a comparison before and after an open also
// catches any extra file the open left beside the database.
QStringList listado(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The table name is joined into the SQL, not bound, so only fixed table names from these tests
// belong here; "CAB" gives "SELECT count(*) FROM CAB", whose single value scalar returns.
int cuenta(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// Every field but the document id is fixed, so two calls with one ruc make the same key;
// claveDuplicadaYSqlErroneo relies on that to get 3022.
void agregarCab(Database &db, const QString &ruc)
{
    db.addNew(QStringLiteral("CAB"), {{"DOC_ID_D", ruc}, {"TIP_DOC_D", 6}, {"PERIODO", "1998"},
                                      {"FORMULARIO", "0951"}, {"cNumero", "0"}});
}

} // namespace

class TstDatabase : public QObject {
    Q_OBJECT

private slots:
    // A missing file must be refused, not created as a new empty database: the error carries 3024
    // and the path, and the folder stays empty.
    void archivoQueFalta()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/QX000.MDB");
        try {
            // The returned connection is discarded; only the exception matters here.
            Database::open(path);
            QFAIL("opened a missing file");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3024);
            QVERIFY(e.description.contains(path));
        }
        QVERIFY(listado(dir.path()).isEmpty());
    }

    // Plain SQLite would take a zero-byte file as an empty database; the layer must refuse it with
    // 3343 just as it refuses text.
    void archivoQueNoEsBase_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("texto") << QByteArray("[Options]\r\nSysPath=/home/qx/\r\n");
        QTest::newRow("vacío") << QByteArray();
    }
    void archivoQueNoEsBase()
    {
        QFETCH(QByteArray, contenido);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/QX000.MDB");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        try {
            Database::open(path);
            QFAIL("opened a file that is no database");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3343);
        }
        // The refusal must leave the file alone in its folder and byte for byte as written.
        QCOMPARE(listado(dir.path()), QStringList{QStringLiteral("QX000.MDB")});
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), contenido);
    }

    // While another holder keeps an exclusive lock, open must fail with 3051 within two seconds
    // and leave no file behind.
    void baseBloqueadaFallaEnseguida()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        testdb::BloqueoExclusivo lock(env.rutaBase);
        QVERIFY(lock.activo());
        // Taken after the lock is in place, so whatever the lock itself made counts as already
        // there.
        const QStringList antes = listado(env.dbPath);
        QElapsedTimer t;
        t.start();
        try {
            Database::open(env.rutaBase);
            QFAIL("opened a locked database");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3051);
        }
        // Two seconds is the bound on the open probe: waiting out a long busy timeout here would
        // fail the test.
        QVERIFY2(t.elapsed() < 2000, "the open probe waited too long");
        QCOMPARE(listado(env.dbPath), antes);
    }

    void archivoDeSoloLectura()
    {
        // Root ignores the owner's permission bits, so the read-only file would open and the case
        // could not be shown.
        if (geteuid() == 0)
            QSKIP("root writes any file");
        testdb::Entorno env;
        // Owner-read only: open asks for writing, so it must fail with 3051, the same number as a
        // lock.
        QVERIFY(QFile::setPermissions(env.rutaBase, QFile::ReadOwner));
        try {
            Database::open(env.rutaBase);
            QFAIL("opened a read-only file for writing");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3051);
        }
    }

    // Two open() calls on one file must get distinct Qt connection names, since Qt keeps one
    // connection per name; a row added through a is read through b at once, with no explicit
    // transaction.
    void abiertaPorDosALaVez()
    {
        testdb::Entorno env;
        auto a = env.abrir();
        auto b = env.abrir();
        QVERIFY(a->handle().connectionName() != b->handle().connectionName());
        agregarCab(*a, QStringLiteral("20000000001"));
        QCOMPARE(cuenta(*b, QStringLiteral("CAB")), 1);
        QCOMPARE(a->path(), env.rutaBase);
    }

    // Only the workgroup and user passed to open are read back, each exactly as given; the last
    // argument is not checked.
    void datosRegistrados()
    {
        testdb::Entorno env;
        auto db = Database::open(env.rutaBase, QStringLiteral("/s/QX000.MDW"), QStringLiteral("abcdefgh"),
                                 QStringLiteral("12345678"));
        QCOMPARE(db->workgroup(), QStringLiteral("/s/QX000.MDW"));
        QCOMPARE(db->user(), QStringLiteral("abcdefgh"));
    }

    // Dates are stored as ISO text: the QDateTime becomes "1999-03-15 10:20:30" with a space, the
    // QDate "1998-12-09", and toDate and toDateTime parse that text back to the same values.
    void fechasComoTextoIso()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        db->addNew(QStringLiteral("SPOOL"), {{"CodRep", "PR0003"},
                                             {"Fecha", QDateTime(QDate(1999, 3, 15), QTime(10, 20, 30))}});
        db->addNew(QStringLiteral("CAB"), {{"DOC_ID_D", "20000000001"}, {"fec_pro", QDate(1998, 12, 9)}});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Fecha FROM SPOOL")).toString(),
                 QStringLiteral("1999-03-15 10:20:30"));
        const QVariant fec = db->scalar(QStringLiteral("SELECT fec_pro FROM CAB"));
        QCOMPARE(fec.toString(), QStringLiteral("1998-12-09"));
        QCOMPARE(Database::toDate(fec), QDate(1998, 12, 9));
        QCOMPARE(Database::toDateTime(db->scalar(QStringLiteral("SELECT Fecha FROM SPOOL"))),
                 QDateTime(QDate(1999, 3, 15), QTime(10, 20, 30)));
    }

    // A null QString is stored as empty text, while an invalid QVariant stays NULL. Field names
    // are looked up case-insensitively by QSqlRecord, so "Usuario" finds the "usuario" column.
    void textoNuloSeGuardaVacio()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        db->addNew(QStringLiteral("CLAVES"), {{"Usuario", QString()}, {"Tipo", QVariant()}});
        const QList<QSqlRecord> rows = db->select(QStringLiteral("SELECT usuario, TIPO FROM CLAVES"));
        QCOMPARE(rows.size(), 1);
        QVERIFY(!rows.first().value(QStringLiteral("Usuario")).isNull());
        QCOMPARE(rows.first().value(QStringLiteral("Usuario")).toString(), QString(""));
        QVERIFY(rows.first().value(QStringLiteral("tipo")).isNull());
    }

    // Apostrophes travel as bound values, never quoted into the SQL. The lookup with "d'angelo"
    // finds the row stored as "D'ANGELO", and edit returns the count of rows it changed, here 1.
    void valoresConApostrofo()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        db->addNew(QStringLiteral("CLAVES"), {{"Usuario", "D'ANGELO"}, {"Tipo", "1"}});
        QCOMPARE(db->scalar(QStringLiteral("SELECT Tipo FROM CLAVES WHERE Usuario = ?"), {"d'angelo"}).toString(),
                 QStringLiteral("1"));
        QCOMPARE(db->edit(QStringLiteral("CLAVES"), {{"Tipo", "0"}}, QStringLiteral("Usuario = ?"), {"D'ANGELO"}), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT Tipo FROM CLAVES")).toString(), QStringLiteral("0"));
    }

    // A second row for one key maps to 3022, and a select from an unknown table to 3075.
    void claveDuplicadaYSqlErroneo()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        try {
            agregarCab(*db, QStringLiteral("20000000001"));
            QFAIL("a second CAB row for one key");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3022);
        }
        try {
            db->select(QStringLiteral("SELECT * FROM NOEXISTE"));
            QFAIL("selected from a missing table");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3075);
        }
    }

    // A statement run again with other values finds what a fresh one would:
    // no value of an earlier run stays bound.
    void sentenciaRepetidaConOtrosValores()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        agregarCab(*db, QStringLiteral("20000000002"));
        const QString sql = QStringLiteral("SELECT count(*) FROM CAB WHERE DOC_ID_D = ?");
        // Run in order: an existing id counts 1, an absent one 0, NULL 0 because = against NULL
        // matches no row, and the second id 1 again.
        const QList<QPair<QVariant, int>> corridas = {
            {QStringLiteral("20000000001"), 1}, {QStringLiteral("20000000003"), 0},
            {QVariant(), 0},                    {QStringLiteral("20000000002"), 1},
        };
        for (const auto &c : corridas)
            QCOMPARE(db->scalar(sql, {c.first}).toInt(), c.second);
        // Rows added through one statement, one run per row, each with its own values.
        db->addNewAll(QStringLiteral("CLAVES"), {{{"Usuario", "A"}, {"Tipo", "0"}}, {{"Usuario", "B"}, {"Tipo", QVariant()}}});
        // ORDER BY 1 sorts on Usuario, so A comes first; B's Tipo must read NULL, not the "0"
        // bound for A on the same statement.
        const QList<QSqlRecord> claves = db->select(QStringLiteral("SELECT Usuario, Tipo FROM CLAVES ORDER BY 1"));
        QCOMPARE(claves.size(), 2);
        QCOMPARE(claves.at(0).value(1).toString(), QStringLiteral("0"));
        QVERIFY(claves.at(1).value(1).isNull());
    }

    // A read that has ended holds no lock, however it ended: another program
    // commits its write at once.
    void lecturaTerminadaNoRetieneLaBase_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("comoExec");   // through exec(), which reads no row past the first
        QTest::addColumn<bool>("falla");
        QTest::newRow("select") << "SELECT DOC_ID_D FROM CAB" << false << false;
        QTest::newRow("exec de un select") << "SELECT DOC_ID_D FROM CAB" << true << false;
        // abs of the smallest 64-bit integer raises SQLite's integer overflow, and the CASE only
        // evaluates it on the row with the second id, so the select fails partway, after a row was
        // read.
        QTest::newRow("select que falla en la segunda fila")
            << "SELECT CASE WHEN DOC_ID_D = '20000000002' THEN abs(-9223372036854775807 - 1) ELSE 1 END FROM CAB"
            << false << true;
    }
    // After each read, a second connection with no busy wait writes; any lock the ended read still
    // held would make that write fail at once.
    void lecturaTerminadaNoRetieneLaBase()
    {
        QFETCH(QString, sql);
        QFETCH(bool, comoExec);
        QFETCH(bool, falla);
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        agregarCab(*db, QStringLiteral("20000000002"));
        for (int vez = 0; vez < 2; ++vez) {   // the second run reuses the statement
            try {
                if (comoExec)
                    db->exec(sql);
                else
                    db->select(sql);
                QVERIFY(!falla);
            } catch (const DbError &e) {
                QVERIFY2(falla, qPrintable(e.description));
            }
            try {
                auto otro = env.abrir();
                otro->setBusyTimeout(0);
                Transaction t(*otro);
                // The ids built are 21000000000 and 21000000001, distinct from each other and from
                // the two rows added first.
                agregarCab(*otro, QStringLiteral("2100000000%1").arg(vez));
                t.commit();
            } catch (const DbError &e) {
                QFAIL(qPrintable(QStringLiteral("the other program could not write: %1 %2").arg(e.number).arg(e.description)));
            }
        }
        // Two rows added at the start plus one per run gives 4.
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 4);
    }

    // A statement already prepared fails as a fresh one would, with the
    // same number.
    void fallaDeUnaSentenciaYaPreparada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("numero");
        QTest::newRow("tabla borrada por otro programa") << "tabla" << 3075;
        QTest::newRow("base bloqueada por otro programa") << "bloqueo" << 3051;
        QTest::newRow("clave duplicada") << "clave" << 3022;
    }
    // The INSERT runs once before the cause appears, so the failing run is on a statement the
    // layer already prepared.
    void fallaDeUnaSentenciaYaPreparada()
    {
        QFETCH(QString, caso);
        QFETCH(int, numero);
        testdb::Entorno env;
        auto db = env.abrir();
        // 100 ms of busy wait keeps the lock case short instead of waiting out the default.
        db->setBusyTimeout(100);
        db->exec(QStringLiteral("CREATE TABLE PRUEBA (A TEXT UNIQUE)"));
        const QString sql = QStringLiteral("INSERT INTO PRUEBA (A) VALUES (?)");
        db->exec(sql, {QStringLiteral("uno")});
        std::unique_ptr<testdb::BloqueoExclusivo> bloqueo;
        // The table is dropped through another connection, so only the kept statement's next run
        // can find it gone.
        if (caso == QLatin1String("tabla")) {
            auto otro = env.abrir();
            otro->exec(QStringLiteral("DROP TABLE PRUEBA"));
        } else if (caso == QLatin1String("bloqueo")) {
            bloqueo = std::make_unique<testdb::BloqueoExclusivo>(env.rutaBase);
            QVERIFY(bloqueo->activo());
        }
        try {
            // "uno" is already in the UNIQUE column, so the clave case collides; the other cases
            // insert "dos", which is free.
            db->exec(sql, {caso == QLatin1String("clave") ? QStringLiteral("uno") : QStringLiteral("dos")});
            QFAIL("the statement ran");
        } catch (const DbError &e) {
            QCOMPARE(e.number, numero);
        }
        // The lock is released before the retry; in the other cases the pointer is empty and reset
        // does nothing.
        bloqueo.reset();
        // And it runs again once the cause is gone.
        if (caso == QLatin1String("bloqueo"))
            QCOMPARE(db->exec(sql, {QStringLiteral("dos")}), 1);
    }

    // Closing the connection closes the file, with the statements it kept.
    void cerrarCierraElArchivo()
    {
        // Qt warns that a connection is still in use when it is removed while queries remain on
        // it; that warning fails this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 1);
        // The canonical path matches what the /proc descriptor links point to, even if the
        // temporary folder sits behind a symlink.
        const QString archivo = QFileInfo(env.rutaBase).canonicalFilePath();
        // Counts this process's open descriptors on the database file through the Linux /proc
        // listing.
        auto abiertos = [&archivo] {
            int n = 0;
            for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
                n += fd.symLinkTarget() == archivo;
            return n;
        };
        QVERIFY(abiertos() > 0);
        db.reset();
        // Destroying the Database must close every descriptor on the file, including those held by
        // kept statements.
        QCOMPARE(abiertos(), 0);
    }

    // Each value comes back with the type the reading code goes by (the
    // control code, the amounts, the print scripts): whole numbers as
    // qlonglong, others as double, text as QString, bytes as QByteArray,
    // whatever column they were stored in; dates as their ISO text.
    void tiposDeLosValores_data()
    {
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("tipo");   // "" for a null value
        QTest::addColumn<QVariant>("leido");
        QTest::newRow("entero") << "i" << QVariant(42) << "qlonglong" << QVariant(qlonglong(42));
        QTest::newRow("entero de 64 bits") << "i" << QVariant(qlonglong(1) << 40) << "qlonglong"
                                           << QVariant(qlonglong(1099511627776));
        QTest::newRow("logico") << "i" << QVariant(true) << "qlonglong" << QVariant(qlonglong(1));
        // INTEGER affinity turns the text "10" into the integer 10, while "abc" cannot convert and
        // stays text.
        QTest::newRow("texto de digitos en columna entera") << "i" << QVariant(QStringLiteral("10")) << "qlonglong"
                                                            << QVariant(qlonglong(10));
        QTest::newRow("letras en columna entera") << "i" << QVariant(QStringLiteral("abc")) << "QString"
                                                  << QVariant(QStringLiteral("abc"));
        QTest::newRow("real") << "r" << QVariant(1.5) << "double" << QVariant(1.5);
        // REAL affinity stores the integer 3 as 3.0, so it reads back as a double.
        QTest::newRow("entero en columna real") << "r" << QVariant(3) << "double" << QVariant(3.0);
        QTest::newRow("numerico entero") << "n" << QVariant(7) << "qlonglong" << QVariant(qlonglong(7));
        QTest::newRow("numerico con decimales") << "n" << QVariant(12.25) << "double" << QVariant(12.25);
        QTest::newRow("texto") << "t" << QVariant(QStringLiteral("Razón Social")) << "QString"
                               << QVariant(QStringLiteral("Razón Social"));
        // TEXT affinity stores 1998 as "1998", so it reads back as a QString.
        QTest::newRow("numero en columna de texto") << "t" << QVariant(1998) << "QString"
                                                    << QVariant(QStringLiteral("1998"));
        QTest::newRow("bytes") << "b" << QVariant(QByteArray("\x00\xff", 2)) << "QByteArray"
                               << QVariant(QByteArray("\x00\xff", 2));
        // A QDate is written as ISO text, which stays text in the DATE column and reads back as a
        // QString.
        QTest::newRow("fecha") << "f" << QVariant(QDate(1998, 12, 31)) << "QString"
                               << QVariant(QStringLiteral("1998-12-31"));
        // The column with no declared type keeps 2.5 as the real value it was given.
        QTest::newRow("sin tipo declarado") << "s" << QVariant(2.5) << "double" << QVariant(2.5);
        QTest::newRow("nulo") << "i" << QVariant() << "" << QVariant();
        QTest::newRow("nulo en columna de texto") << "t" << QVariant() << "" << QVariant();
    }
    void tiposDeLosValores()
    {
        QFETCH(QString, columna);
        QFETCH(QVariant, valor);
        QFETCH(QString, tipo);
        QFETCH(QVariant, leido);
        testdb::Entorno env;
        auto db = env.abrir();
        // One column for each declared type; each data row names the single column it writes and
        // reads.
        db->exec(QStringLiteral("CREATE TABLE V (i INTEGER, r REAL, n NUMERIC(10,2), t TEXT, b BLOB, f DATE, s)"));
        db->exec(QStringLiteral("INSERT INTO V (%1) VALUES (?)").arg(columna), {valor});
        const QList<QSqlRecord> filas = db->select(QStringLiteral("SELECT %1 FROM V").arg(columna));
        QCOMPARE(filas.size(), 1);
        const QVariant v = filas.first().value(0);
        if (tipo.isEmpty()) {
            QVERIFY(v.isNull());
            return;
        }
        QVERIFY(!v.isNull());
        // QVariant equality compares numbers across types, so 42 as int would equal 42 as
        // qlonglong; the type name is checked on its own.
        QCOMPARE(QString::fromLatin1(v.metaType().name()), tipo);
        QCOMPARE(v, leido);
    }

    // A statement kept prepared answers on its next run as a fresh one
    // would. A name used twice, bound by name on the layer's connection
    // (the layer itself binds '?' by position).
    void nombreUsadoDosVeces()
    {
        // The statement is prepared through QSqlQuery on handle(), bypassing the layer's
        // positional binding.
        testdb::Entorno env;
        auto db = env.abrir();
        QSqlQuery q(db->handle());
        QVERIFY(q.prepare(QStringLiteral("SELECT :a, :b, :a")));
        for (int vez = 0; vez < 2; ++vez) {
            // The second run binds 3 and 4; the third column repeats :a, so it must read the same
            // value as the first.
            q.bindValue(QStringLiteral(":a"), 1 + 2 * vez);
            q.bindValue(QStringLiteral(":b"), 2 + 2 * vez);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QVERIFY(q.next());
            QCOMPARE(q.record().count(), 3);
            QCOMPARE(q.value(0).toInt(), 1 + 2 * vez);
            QCOMPARE(q.value(1).toInt(), 2 + 2 * vez);
            QCOMPARE(q.value(2).toInt(), 1 + 2 * vez);
            q.finish();
        }
    }

    // A '?' in a quoted text, a quoted name or a comment is no value to bind.
    void interrogacionesCitadas()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        // Only three marks are real: the first ?, the one after the block comment and the one on
        // the next line. The quoted name keeps its "?", the literal '?''?' reads ?'?, and the
        // comments are skipped.
        const QString sql = QStringLiteral("SELECT ? AS \"¿a?\", '?''?', /* ? */ ? -- ?\n, ?");
        for (int vez = 0; vez < 2; ++vez) {
            const QList<QSqlRecord> filas = db->select(sql, {vez, QStringLiteral("b"), QVariant()});
            QCOMPARE(filas.size(), 1);
            const QSqlRecord &f = filas.first();
            QCOMPARE(f.count(), 4);
            QCOMPARE(f.fieldName(0), QStringLiteral("¿a?"));
            QCOMPARE(f.value(0).toInt(), vez);
            QCOMPARE(f.value(1).toString(), QStringLiteral("?'?"));
            QCOMPARE(f.value(2).toString(), QStringLiteral("b"));
            QVERIFY(f.value(3).isNull());
        }
        try {
            // Two marks with one value must throw rather than bind NULL to the missing one.
            db->select(QStringLiteral("SELECT ?, ?"), {1});
            QFAIL("ran with a value missing");
        } catch (const DbError &) {
        }
    }

    // Each value goes to its own '?', in order, whatever stands around the
    // marks; a mark the layer cannot bind in order (a number, a name) is
    // refused with the mark named, never bound in some other order.
    void valoresEnlazados_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("filas");   // values joined by "|"
        QTest::addColumn<QString>("marca");       // refused: the mark its message names
        // "$a" and [@c] are quoted names and ':b' is a string literal, so only the three ? take
        // values: 1, "x" and 3.
        QTest::newRow("signos en citas y nombres")
            << "SELECT ? AS \"$a\", ':b' || ?, [@c] FROM (SELECT ? AS [@c])" << QVariantList{1, "x", 3}
            << QStringList{"1|:bx|3"} << QString();
        QTest::newRow("comentario de linea con apostrofo")
            << "SELECT ? -- it's" << QVariantList{7} << QStringList{"7"} << QString();
        QTest::newRow("comentario de bloque con apostrofo")
            << "SELECT /* l'a */ ?, ?" << QVariantList{1, 2} << QStringList{"1|2"} << QString();
        QTest::newRow("apostrofo de comentario y una cita despues")
            << "SELECT ? /* it's */, ?, '?'" << QVariantList{1, 2} << QStringList{"1|2|?"} << QString();
        QTest::newRow("comentario de linea y otra linea")
            << "SELECT ?, -- l'a ?\n ?" << QVariantList{1, 2} << QStringList{"1|2"} << QString();
        QTest::newRow("comentario de bloque sin cerrar")
            << "SELECT ?, ? /* l'a ?" << QVariantList{1, 2} << QStringList{"1|2"} << QString();
        // A ? touching AND is still a mark: 1=1 and 2=2 hold, so the one row reads 5.
        QTest::newRow("interrogacion pegada a una palabra")
            << "SELECT ? WHERE 1=?AND 2=?" << QVariantList{5, 1, 2} << QStringList{"5"} << QString();
        QTest::newRow("filas de varios grupos")
            << "SELECT column1, column2 FROM (VALUES (?, ?), (?, ?))" << QVariantList{1, 2, 3, 4}
            << QStringList{"1|2", "3|4"} << QString();
        // A numbered mark would bind out of order; the refusal names the first such mark met,
        // "?2".
        QTest::newRow("interrogacion con numero")
            << "SELECT ?2, ?1" << QVariantList{1, 2} << QStringList() << "?2";
        QTest::newRow("dos puntos y nombre")
            << "SELECT :a, :b" << QVariantList{1, 2} << QStringList() << ":a";
        // The plain ? could bind, but @a cannot, so the whole statement is refused naming "@a".
        QTest::newRow("arroba y nombre") << "SELECT ?, @a" << QVariantList{1, 2} << QStringList() << "@a";
        QTest::newRow("dolar y nombre") << "SELECT $a" << QVariantList{1} << QStringList() << "$a";
        QTest::newRow("almohadilla y nombre") << "SELECT ?, #b" << QVariantList{1, 2} << QStringList() << "#b";
        // A named mark is refused even with no values to bind.
        QTest::newRow("nombre sin valores") << "SELECT :a" << QVariantList{} << QStringList() << ":a";
    }
    // Each row's values are joined by "|", and rows by "/" in the failure message, so an
    // unexpected binding shows exactly what each mark received.
    void valoresEnlazados()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, filas);
        QFETCH(QString, marca);
        testdb::Entorno env;
        auto db = env.abrir();
        // Twice: the second run is on the kept statement.
        for (int vez = 0; vez < 2; ++vez) {
            try {
                QStringList leidas;
                for (const QVariantList &fila : db->selectValues(sql, valores)) {
                    QStringList v;
                    for (const QVariant &x : fila)
                        v << x.toString();
                    leidas << v.join(QLatin1Char('|'));
                }
                QVERIFY2(marca.isEmpty(), qPrintable(QStringLiteral("bound: ") + leidas.join(QLatin1Char('/'))));
                QCOMPARE(leidas, filas);
            } catch (const DbError &e) {
                QVERIFY2(!marca.isEmpty(), qPrintable(QString::number(e.number) + QLatin1Char(' ') + e.description));
                // Every refusal is 3075, with the mark quoted between « and » in the description.
                QCOMPARE(e.number, 3075);
                QVERIFY2(e.description.contains(QStringLiteral("«") + marca + QStringLiteral("»")),
                         qPrintable(e.description));
            }
        }
    }

    // Another program changes the table between two runs of a kept
    // statement: SQLite prepares it again, and its named columns come back
    // with their own values (Qt's driver has room for as many as before).
    void tablaCambiadaPorOtraConexion_data()
    {
        QTest::addColumn<QStringList>("cambio");
        QTest::newRow("columna agregada")
            << QStringList{"ALTER TABLE T ADD COLUMN nueva TEXT DEFAULT 'x'", "UPDATE T SET b = 'dos'"};
        QTest::newRow("tabla rehecha con otro orden y mas columnas")
            << QStringList{"DROP TABLE T", "CREATE TABLE T (x TEXT, b TEXT, c INTEGER, a INTEGER)",
                           "INSERT INTO T (x, b, c, a) VALUES ('x', 'dos', 3, 1)"};
    }
    void tablaCambiadaPorOtraConexion()
    {
        QFETCH(QStringList, cambio);
        testdb::Entorno env;
        auto db = env.abrir();
        db->exec(QStringLiteral("CREATE TABLE T (a INTEGER, b TEXT)"));
        db->exec(QStringLiteral("INSERT INTO T (a, b) VALUES (1, 'uno')"));
        const QString sql = QStringLiteral("SELECT b, a FROM T WHERE a = ?");
        // The first run, on the original table, prepares the statement the layer keeps.
        QCOMPARE(db->selectValues(sql, {1}), (QList<QVariantList>{{QStringLiteral("uno"), qlonglong(1)}}));
        auto otra = env.abrir();
        for (const QString &s : cambio)
            otra->exec(s);
        // Two runs check both the run just after the change and the next one on the statement
        // prepared again.
        for (int vez = 0; vez < 2; ++vez) {
            const QList<QSqlRecord> filas = db->select(sql, {1});
            QCOMPARE(filas.size(), 1);
            QCOMPARE(filas.first().count(), 2);
            // Field order follows the SELECT list, b then a, whatever order the rebuilt table has.
            QCOMPARE(filas.first().fieldName(0), QStringLiteral("b"));
            QCOMPARE(filas.first().value(QStringLiteral("b")), QVariant(QStringLiteral("dos")));
            QCOMPARE(filas.first().value(QStringLiteral("a")), QVariant(qlonglong(1)));
        }
    }

    // The first run finds no row; the next one must still give every field, computed ones
    // included, a valid type and value.
    void primeraCorridaSinFilas()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        const QString sql = QStringLiteral("SELECT DOC_ID_D, TIP_DOC_D, 1 + 1 AS dos, 'x' || PERIODO AS p FROM CAB "
                                           "WHERE DOC_ID_D = ?");
        QVERIFY(db->select(sql, {QStringLiteral("20000000009")}).isEmpty());
        const QList<QSqlRecord> filas = db->select(sql, {QStringLiteral("20000000001")});
        QCOMPARE(filas.size(), 1);
        const QSqlRecord &f = filas.first();
        QCOMPARE(f.count(), 4);
        for (int i = 0; i < f.count(); ++i)
            QVERIFY2(f.field(i).metaType().isValid(), qPrintable(f.fieldName(i)));
        QCOMPARE(f.value(QStringLiteral("dos")), QVariant(qlonglong(2)));
        QCOMPARE(f.value(QStringLiteral("p")), QVariant(QStringLiteral("x1998")));
    }

    // A select that failed on a locked file reads its rows once the lock is gone.
    void lecturaTrasUnBloqueo()
    {
        // No busy wait, so the select under the lock fails at once instead of waiting.
        testdb::Entorno env;
        auto db = env.abrir();
        db->setBusyTimeout(0);
        agregarCab(*db, QStringLiteral("20000000001"));
        agregarCab(*db, QStringLiteral("20000000002"));
        const QString sql = QStringLiteral("SELECT DOC_ID_D FROM CAB WHERE DOC_ID_D >= ? ORDER BY 1");
        // This run prepares and keeps the statement that the locked run reuses.
        QCOMPARE(db->select(sql, {QStringLiteral("20000000002")}).size(), 1);
        {
            testdb::BloqueoExclusivo bloqueo(env.rutaBase);
            QVERIFY(bloqueo.activo());
            try {
                // "2" sorts below both ids as text, so the condition covers both rows once the
                // lock is gone.
                db->select(sql, {QStringLiteral("2")});
                QFAIL("read under another program's exclusive lock");
            } catch (const DbError &e) {
                QCOMPARE(e.number, 3051);
            }
        }
        const QList<QSqlRecord> filas = db->select(sql, {QStringLiteral("2")});
        QCOMPARE(filas.size(), 2);
        QCOMPARE(filas.at(1).value(0).toString(), QStringLiteral("20000000002"));
    }

    // The file renamed or removed while it is open: a write says the file is
    // gone, with the number of a missing file, not that it is locked.
    void archivoMovidoOBorrado_data()
    {
        QTest::addColumn<bool>("borrado");
        QTest::newRow("renombrado") << false;
        QTest::newRow("borrado") << true;
    }
    void archivoMovidoOBorrado()
    {
        QFETCH(bool, borrado);
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000001"));
        const QString movido = env.rutaBase + QStringLiteral(".movido");
        QVERIFY(borrado ? QFile::remove(env.rutaBase) : QFile::rename(env.rutaBase, movido));
        // The connection still reads through the file it has open, even after the path is gone.
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 1);   // what is open still reads
        try {
            // The write must fail with 3024 and a message naming the original path, not with a
            // lock number.
            Transaction t(*db);
            agregarCab(*db, QStringLiteral("20000000002"));
            t.commit();
            QFAIL("wrote a file that is gone");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3024);
            QCOMPARE(e.description, QStringLiteral("No se encontró el archivo de la base de datos '") + env.rutaBase
                                        + QStringLiteral("': se movió o se borró mientras el programa lo tenía abierto."));
        }
        // The failed write must not recreate a file at the old path.
        QVERIFY(!QFile::exists(env.rutaBase));
        // The renamed file still holds the one committed row when opened under its new name.
        if (!borrado)
            QCOMPARE(cuenta(*Database::open(movido), QStringLiteral("CAB")), 1);
    }

    // A file put back in its place after being moved is another file for
    // the connection: still gone for it.
    void otroArchivoEnSuLugar()
    {
        // A copy put back under the same name is a different file; the open connection must treat
        // its own file as gone.
        testdb::Entorno env;
        auto db = env.abrir();
        const QString movido = env.rutaBase + QStringLiteral(".movido");
        QVERIFY(QFile::copy(env.rutaBase, movido));
        QVERIFY(QFile::remove(env.rutaBase));
        QVERIFY(QFile::rename(movido, env.rutaBase));
        try {
            agregarCab(*db, QStringLiteral("20000000002"));
            QFAIL("wrote a file that is gone");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3024);
        }
        // A fresh connection opens the copy, which has no rows, so the failed write reached
        // neither file.
        QCOMPARE(cuenta(*env.abrir(), QStringLiteral("CAB")), 0);
    }

    void traduccion_data()
    {
        // Each code is passed as the native error code of a QSqlError and mapped to the layer's
        // number.
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("numero");
        QTest::newRow("busy") << "5" << 3051;
        // 517 is an extended code whose low byte is the plain busy code 5, and it maps the same
        // way.
        QTest::newRow("busy extendido") << "517" << 3051;
        QTest::newRow("locked") << "6" << 3051;
        QTest::newRow("readonly") << "8" << 3051;
        QTest::newRow("perm") << "3" << 3051;
        QTest::newRow("cantopen") << "14" << 3051;
        QTest::newRow("notadb") << "26" << 3343;
        QTest::newRow("unique") << "2067" << 3022;
        QTest::newRow("full") << "13" << 3026;
        QTest::newRow("ioerr") << "10" << 3043;
        QTest::newRow("sql") << "1" << 3075;
        // A code not named in the other rows falls to 3000.
        QTest::newRow("otro") << "21" << 3000;
    }
    void traduccion()
    {
        QFETCH(QString, codigo);
        QFETCH(int, numero);
        // QSqlError takes driver text, database text, type and native code, in that order; only
        // the code decides the number.
        const DbError e = Database::translate(QSqlError(QStringLiteral("drv"), QStringLiteral("db"),
                                                        QSqlError::StatementError, codigo));
        QCOMPARE(e.number, numero);
        QVERIFY(!e.description.isEmpty());
    }

    // A Transaction destroyed without commit undoes its work, so only the first row remains.
    void transaccionConfirmadaYDeshecha()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        {
            Transaction t(*db);
            agregarCab(*db, QStringLiteral("20000000001"));
            t.commit();
        }
        {
            // The true argument asks for the write lock, as escrituraDentroDeLectura shows.
            Transaction t(*db, true);
            agregarCab(*db, QStringLiteral("20000000002"));
        }   // no commit: undone
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 1);
    }

    // The first inner scope ends without commit and undoes only its own row; the second commits.
    // With the outer commit, the ids that remain are 1 and 3.
    void transaccionesAnidadas()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        {
            Transaction outer(*db);
            agregarCab(*db, QStringLiteral("20000000001"));
            {
                Transaction inner(*db);
                agregarCab(*db, QStringLiteral("20000000002"));
            }   // inner undone only
            {
                Transaction inner(*db, true);
                agregarCab(*db, QStringLiteral("20000000003"));
                inner.commit();
            }
            outer.commit();
        }
        const QList<QSqlRecord> rows = db->select(QStringLiteral("SELECT DOC_ID_D FROM CAB ORDER BY 1"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).value(0).toString(), QStringLiteral("20000000001"));
        QCOMPARE(rows.at(1).value(0).toString(), QStringLiteral("20000000003"));
    }

    // A scope asking for the write lock inside a read-only one cannot have
    // it (a savepoint takes no lock): a programming error, raised at once;
    // the read-only scope goes on, and a read-only scope nested is a savepoint.
    void escrituraDentroDeLectura()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        Transaction lectura(*db, false);
        // The write scope must throw std::logic_error at construction, and the read-only scope
        // must stay usable afterwards.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Transaction(*db, true));
        {
            Transaction interna(*db, false);
            QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 0);
            interna.commit();
        }
        lectura.commit();
        // Once the read-only scope has committed, a write scope begins normally.
        Transaction escritura(*db, true);
        agregarCab(*db, QStringLiteral("20000000001"));
        escritura.commit();
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 1);
    }

    // The outermost scope holds the write lock from its start, before any
    // statement of its own: another connection's writer cannot begin.
    void transaccionTomaElBloqueoAlEmpezar()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        auto otro = env.abrir();
        otro->setBusyTimeout(0);
        {
            Transaction t(*db);
            try {
                // The other connection has no busy wait, so its outermost scope fails with 3051 at
                // construction, before any statement.
                Transaction ajena(*otro);
                QFAIL("a second writer began beside the first");
            } catch (const DbError &e) {
                QCOMPARE(e.number, 3051);
            }
            // A savepoint inside keeps working under the lock.
            Transaction interna(*db);
            agregarCab(*db, QStringLiteral("20000000001"));
            interna.commit();
            t.commit();
        }
        // After t commits, the lock is free and the other connection's writer begins.
        Transaction despues(*otro);
        agregarCab(*otro, QStringLiteral("20000000002"));
        despues.commit();
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 2);
    }

    // A transaction that reads before it writes, while another program holds
    // the write lock: it waits for that program instead of failing at once,
    // and fails with 3051 (nothing written) when the wait runs out.
    void leerYEscribirJuntoAOtroPrograma_data()
    {
        // -1 keeps the lock until soltar is called, longer than any wait.
        QTest::addColumn<int>("retencion");   // ms the other program holds the lock; -1 longer than the wait
        QTest::addColumn<bool>("escrita");
        QTest::newRow("un segundo") << 1000 << true;
        QTest::newRow("mas que la espera") << -1 << false;
    }
    void leerYEscribirJuntoAOtroPrograma()
    {
        QFETCH(int, retencion);
        QFETCH(bool, escrita);
        testdb::Entorno env;
        auto db = env.abrir();
        // Only the failing row shortens the wait to 200 ms; the other row expects the default wait
        // to outlast a one-second hold.
        if (!escrita)
            db->setBusyTimeout(200);
        testdb::EscrituraAjena ajena(env.rutaBase, retencion);
        QVERIFY(ajena.activa());
        try {
            Transaction t(*db);
            // The read comes before the write, so the transaction must wait for the other
            // program's lock instead of failing at once.
            if (cuenta(*db, QStringLiteral("CAB")) == 0)
                agregarCab(*db, QStringLiteral("20000000001"));
            t.commit();
            QVERIFY(escrita);
        } catch (const DbError &e) {
            QVERIFY2(!escrita, qPrintable(e.description));
            QCOMPARE(e.number, 3051);
        }
        // The lock is released before counting, so the count is not blocked by it.
        ajena.soltar();
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), escrita ? 1 : 0);
    }

    void fallaProvocadaDejaLosDatosAnteriores()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        agregarCab(*db, QStringLiteral("20000000009"));
        int inserts = 0;
        // The counter starts only once the hook is set, so the row added above is not counted. The
        // second INSERT inside the transaction throws, and the transaction undoes the first one
        // too.
        db->setFaultHook([&inserts](const QString &sql) {
            if (sql.startsWith(QLatin1String("INSERT")) && ++inserts == 2)
                throw DbError(3043, QStringLiteral("falla de prueba"));
        });
        try {
            Transaction t(*db);
            agregarCab(*db, QStringLiteral("20000000001"));
            agregarCab(*db, QStringLiteral("20000000002"));
            t.commit();
            QFAIL("the hook did not fire");
        } catch (const DbError &e) {
            QCOMPARE(e.description, QStringLiteral("falla de prueba"));
        }
        // An empty hook clears the fault, so the select below runs normally.
        db->setFaultHook({});
        const QList<QSqlRecord> rows = db->select(QStringLiteral("SELECT DOC_ID_D FROM CAB"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toString(), QStringLiteral("20000000009"));
    }

    void fallaAlConfirmar()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        // Only the text "COMMIT" fails, so every insert succeeds and the failure comes at commit.
        db->setFaultHook([](const QString &sql) {
            if (sql == QLatin1String("COMMIT"))
                throw DbError(3051, QStringLiteral("bloqueada"));
        });
        try {
            Transaction t(*db);
            agregarCab(*db, QStringLiteral("20000000001"));
            t.commit();
            QFAIL("commit did not fail");
        } catch (const DbError &e) {
            QCOMPARE(e.number, 3051);
        }
        db->setFaultHook({});
        // The failed commit must leave the row unwritten.
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 0);
        // The connection is usable again for the next action.
        Transaction t(*db);
        agregarCab(*db, QStringLiteral("20000000001"));
        t.commit();
        QCOMPARE(cuenta(*db, QStringLiteral("CAB")), 1);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstDatabase)
#include "tst_database.moc"
