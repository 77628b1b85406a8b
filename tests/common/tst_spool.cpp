/*
 * Checks how fRegistrarSpool numbers SPOOL rows. Each registration gets the next eight-digit .PRN
 * name, counted across the whole table, and the next six-digit Secuencia within its report code.
 * The tests seed rows through agregar, then compare the returned name with the row written back.
 * Other tests check four things: a used-up range adds no row, either directly or through
 * fRegistrarYPublicar; a failed insert adds no row; each SELECT is planned through a SPOOL_ index;
 * and two processes registering at once never share a name. For that last case, main also acts as
 * a helper: started with --registrar and four more arguments, it runs registrarMuchas instead of
 * the suite.
 */
#include "common/spool.h"
#include "common/archivospool.h"
#include "common/publicacion/publicacion.h"
#include "../support/testdb.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QSet>
#include <QtTest>
#include <cstdio>

namespace {

// One SPOOL row to preload. The three strings go straight into CodRep, Secuencia and Archivo, so a
// seeded row can carry a name the numbering would never give, such as ABC.PRN.
struct FilaSpool {
    QString codRep, secuencia, archivo;
};

// The other columns get fixed values, a past date, user OTRO and a different document, that differ
// from what the tests pass to fRegistrarSpool. That way a check on the newly registered row cannot
// be met by a seeded one.
void agregar(Database &db, const FilaSpool &f)
{
    db.addNew(QStringLiteral("SPOOL"), {{"CodRep", f.codRep}, {"Secuencia", f.secuencia}, {"Archivo", f.archivo},
                                        {"Fecha", QDateTime(QDate(1999, 1, 4), QTime(9, 0))},
                                        {"Usuario", "OTRO"}, {"tip_doc_d", 6}, {"Doc_id_d", "20000000009"}});
}

// Row count of SPOOL. Tests compare it with the seeded count to see whether a registration added
// exactly one row or none.
int filas(Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt();
}

// Helper mode: opens the database, says so, waits for the start file, so
// that both helpers run at once, then registers `veces` files under `codigo` and ends.
int registrarMuchas(const QString &base, int veces, const QString &codigo, const QString &salida)
{
    try {
        auto db = Database::open(base);
        // Each waits as long as the other's run lasts: on a loaded machine, or
        // in the sanitizer build, 200 registrations outlast the few seconds a
        // program waits for a lock, and the helper kept waiting gave up.
        db->setBusyTimeout(60000);
        // Widen the gap between reading the numbers and adding the row, where
        // the other helper would slip in without the write lock.
        db->setFaultHook([](const QString &sql) {
            if (sql.startsWith(QLatin1String("INSERT")))
                QThread::msleep(1);
        });
        // Open, and ready: the test starts both once both are.
        QFile lista(salida + QLatin1Char('.') + codigo);
        // The ready file is salida plus a dot plus the code, for example salida.PR0003. If it
        // cannot be created, the helper ends with 1 before any registration.
        if (!lista.open(QIODevice::WriteOnly))
            return 1;
        lista.close();
        // If the start file never appears within 30 s, the loop ends anyway and the helper
        // registers alone. A stalled parent then shows up in the counts rather than as an endless
        // wait.
        QDeadlineTimer plazo(30000);
        while (!QFile::exists(salida) && !plazo.hasExpired())
            QThread::msleep(2);
        for (int i = 0; i < veces; ++i)
            fRegistrarSpool(*db, codigo, 6, QStringLiteral("20000000001"), QStringLiteral("USUARIO1"));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
        return 1;
    }
    return 0;
}

} // namespace

// Lets QTest carry QList<FilaSpool> as a data column; addColumn and QFETCH for "existentes" need
// it.
Q_DECLARE_METATYPE(QList<FilaSpool>)

class TstSpool : public QObject {
    Q_OBJECT

private slots:
    // Columns: seeded rows, code to register, expected name and Secuencia. The name is the highest
    // eight-digit number in the table plus one, whatever the code. With 00000007 and 00000009
    // present, every code gets 00000010.PRN. The Secuencia is per code: PR0002 goes from 000004 to
    // 000005, and an unseen PR0014 starts at 000001.
    void numeracion_data()
    {
        QTest::addColumn<QList<FilaSpool>>("existentes");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("secuencia");
        const QList<FilaSpool> dos = {{"PR0002", "000004", "00000007.PRN"}, {"PR0003", "000002", "00000009.PRN"}};
        QTest::newRow("tabla vacía") << QList<FilaSpool>{} << "PR0003" << "00000001.PRN" << "000001";
        QTest::newRow("solo filas de otro código")
            << QList<FilaSpool>{{"PR0002", "000004", "00000007.PRN"}} << "PR0003" << "00000008.PRN" << "000001";
        QTest::newRow("siguiente de PR0002") << dos << "PR0002" << "00000010.PRN" << "000005";
        QTest::newRow("siguiente de PR0003") << dos << "PR0003" << "00000010.PRN" << "000003";
        QTest::newRow("primer PR0014") << dos << "PR0014" << "00000010.PRN" << "000001";
        // A lowercase pr0003 still follows the PR0003 row and gets 000002, so the code is matched
        // regardless of case. CodRep keeps the text as passed, which numeracion checks.
        QTest::newRow("tras borrar filas sigue al mayor que queda")
            << QList<FilaSpool>{{"PR0003", "000001", "00000003.PRN"}} << "pr0003" << "00000004.PRN" << "000002";
        // Rows of names this numbering does not give: a foreign name is passed
        // over, a seven-digit one counts for nothing against eight digits.
        QTest::newRow("fila ajena ABC.PRN")
            << QList<FilaSpool>{{"PR0002", "000001", "ABC.PRN"}} << "PR0002" << "00000001.PRN" << "000002";
        QTest::newRow("fila ajena junto a las propias")
            << QList<FilaSpool>{{"PR0003", "000001", "00000004.PRN"}, {"PR0002", "000001", "ABCDEFGH.PRN"}}
            << "PR0003" << "00000005.PRN" << "000002";
        QTest::newRow("00000010.PRN y 0000009.PRN")
            << QList<FilaSpool>{{"PR0003", "000001", "00000010.PRN"}, {"PR0003", "000002", "0000009.PRN"}}
            << "PR0003" << "00000011.PRN" << "000003";
        // 99999998 leaves exactly one name, and 99999999.PRN is still given.
        QTest::newRow("el último número")
            << QList<FilaSpool>{{"PR0003", "000001", "99999998.PRN"}} << "PR0003" << "99999999.PRN" << "000002";
        // Only the first eight characters make the number.
        QTest::newRow("nueve cifras cuentan por las ocho primeras")
            << QList<FilaSpool>{{"PR0003", "000001", "100000000.PRN"}} << "PR0003" << "10000001.PRN" << "000002";
    }
    // Seeds the rows, registers once, then reads back the single row with the returned name and
    // checks every column. Fecha must fall within a second either side of the call, so it is the
    // current time, not a fixed value.
    void numeracion()
    {
        QFETCH(QList<FilaSpool>, existentes);
        QFETCH(QString, codigo);
        QFETCH(QString, archivo);
        QFETCH(QString, secuencia);
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        for (const FilaSpool &f : existentes)
            agregar(*db, f);

        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        // The apostrophe in D'ANGELO checks that the user name is stored unchanged.
        QCOMPARE(fRegistrarSpool(*db, codigo, 6, QStringLiteral("20000000001"), QStringLiteral("D'ANGELO")), archivo);
        const QDateTime despues = QDateTime::currentDateTime().addSecs(1);

        const QList<QSqlRecord> rows = db->select(QStringLiteral("SELECT * FROM SPOOL WHERE Archivo = ?"), {archivo});
        QCOMPARE(rows.size(), 1);
        const QSqlRecord r = rows.first();
        QCOMPARE(r.value("CodRep").toString(), codigo);
        QCOMPARE(r.value("Secuencia").toString(), secuencia);
        QCOMPARE(r.value("Usuario").toString(), QStringLiteral("D'ANGELO"));
        QCOMPARE(r.value("tip_doc_d").toInt(), 6);
        QCOMPARE(r.value("Doc_id_d").toString(), QStringLiteral("20000000001"));
        const QDateTime fecha = Database::toDateTime(r.value("Fecha"));
        QVERIFY2(fecha >= antes && fecha <= despues, qPrintable(r.value("Fecha").toString()));
        // Exactly one row is added, whatever was seeded.
        QCOMPARE(filas(*db), int(existentes.size()) + 1);
    }

    // After 99999999.PRN there is no eight-digit name left: the registration
    // stops with its message, adds no row and names no file.
    void numerosAgotados_data()
    {
        QTest::addColumn<QList<FilaSpool>>("existentes");
        QTest::newRow("99999999.PRN") << QList<FilaSpool>{{"PR0003", "000001", "99999999.PRN"}};
        // 100000000.PRN counts as 10000000 by its first eight digits, which is below 99999999. The
        // maximum stays 99999999 even with that name present twice.
        QTest::newRow("con el nombre repetido de antes")
            << QList<FilaSpool>{{"PR0003", "000001", "99999999.PRN"}, {"PR0002", "000001", "100000000.PRN"},
                                {"PR0003", "000002", "100000000.PRN"}};
        // The lowercase .prn still counts as the maximum, and ABC.PRN does not disturb it. PR0002
        // fails too despite its own low rows, because the number range is shared by all codes.
        QTest::newRow("en minúsculas, junto a otras")
            << QList<FilaSpool>{{"PR0002", "000001", "00000005.PRN"}, {"PR0003", "000001", "99999999.prn"},
                                {"PR0002", "000002", "ABC.PRN"}};
    }
    void numerosAgotados()
    {
        QFETCH(QList<FilaSpool>, existentes);
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        for (const FilaSpool &f : existentes)
            agregar(*db, f);
        const QString agotados = QStringLiteral("Se agotaron los números de reporte: ya se registró el último, "
                                                "99999999.PRN. Este reporte no se registró.");
        // Each code is tried twice, directly and through fRegistrarYPublicar. Both must fail with
        // the same text, and the final count shows that none of the four attempts added a row.
        for (const QString &codigo : {QStringLiteral("PR0003"), QStringLiteral("PR0002")}) {
            QString mensaje;
            try {
                fRegistrarSpool(*db, codigo, 6, QStringLiteral("20000000001"), QStringLiteral("U"));
            } catch (const DbError &e) {
                mensaje = e.description;
            }
            QCOMPARE(mensaje, agotados);
            bool publicado = false;
            mensaje.clear();
            try {
                // The DbError has to come before the publishing callback runs; the flag checks
                // that it never did.
                CarpetasPublicacion carpetas({env.sysPath + QStringLiteral("RPT/")});
                fRegistrarYPublicar(*db, carpetas, codigo, 6, QStringLiteral("20000000001"), QStringLiteral("U"),
                                    QStringLiteral("tip_doc_d"), [&](const QString &, DiarioPublicacion &) { publicado = true; });
            } catch (const DbError &e) {
                mensaje = e.description;
            }
            QCOMPARE(mensaje, agotados);
            QVERIFY(!publicado);
        }
        QCOMPARE(filas(*db), int(existentes.size()));
    }

    // Every read of a registration finds its rows through an index of SPOOL,
    // so that it does not grow with the register: the report code's highest
    // Secuencia, the highest number given and the guard against a repeated
    // name. (A plain "SEARCH SPOOL", without an index, is SQLite's reading of
    // the whole table for a max().)
    void lecturasPorIndice()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        agregar(*db, {"PR0003", "000001", "00000001.PRN"});
        // sentenciasDe collects the SQL that fRegistrarSpool runs. Only the SELECTs are then
        // checked, each against its query plan.
        const QStringList sentencias = testdb::sentenciasDe(*db, [&] {
            fRegistrarSpool(*db, QStringLiteral("PR0003"), 6, QStringLiteral("20000000001"), QStringLiteral("U"));
        });
        const QRegularExpression porIndice(QStringLiteral("^SEARCH SPOOL USING (COVERING )?INDEX SPOOL_"));
        int lecturas = 0;
        for (const QString &s : sentencias) {
            if (!s.startsWith(QLatin1String("SELECT")))
                continue;
            ++lecturas;
            const QStringList pasos = testdb::plan(*db, s);
            // An empty plan would let the inner loop pass with nothing checked, so it fails on its
            // own.
            QVERIFY2(!pasos.isEmpty(), qPrintable(s));
            for (const QString &paso : pasos)
                QVERIFY2(porIndice.match(paso).hasMatch(), qPrintable(s + QStringLiteral(": ") + paso));
        }
        // Three reads are expected. A fourth SELECT, or one fewer, fails here even if every read
        // uses an index.
        QCOMPARE(lecturas, 3);
    }

    // The overload that takes the document type as text plus a column name. "06" is stored as the
    // integer 6 under tip_doc_d although the name is given as Tip_doc_d. The document id and user
    // keep their spaces, so neither is trimmed.
    void formaDelProgramaDeConstancias()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        QCOMPARE(fRegistrarSpool(*db, QStringLiteral("PR0002"), QStringLiteral("06"),
                                 QStringLiteral("20000000001    "), QStringLiteral(" USR "),
                                 QStringLiteral("Tip_doc_d")),
                 QStringLiteral("00000001.PRN"));
        const QSqlRecord r = db->select(QStringLiteral("SELECT * FROM SPOOL")).first();
        QCOMPARE(r.value("tip_doc_d").toInt(), 6);
        QCOMPARE(r.value("Doc_id_d").toString(), QStringLiteral("20000000001    "));
        QCOMPARE(r.value("Usuario").toString(), QStringLiteral(" USR "));
    }

    // An INSERT that throws must leave no row and must not use up the number. The next
    // registration on the still-empty table gets 00000001.PRN.
    void fallaAlAgregarNoDejaFila()
    {
        testdb::Entorno env;
        auto db = env.abrir();
        db->setFaultHook([](const QString &sql) {
            if (sql.startsWith(QLatin1String("INSERT")))
                throw DbError(3051, QStringLiteral("bloqueada"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, fRegistrarSpool(*db, QStringLiteral("PR0003"), 6,
                                                          QStringLiteral("20000000001"), QStringLiteral("U")));
        // An empty hook removes the fault, so the second call runs normally.
        db->setFaultHook({});
        QCOMPARE(filas(*db), 0);
        QCOMPARE(fRegistrarSpool(*db, QStringLiteral("PR0003"), 6, QStringLiteral("20000000001"), QStringLiteral("U")),
                 QStringLiteral("00000001.PRN"));
    }

    // Starts two copies of this executable in helper mode on one database, each registering 200
    // reports under its own code. The 400 rows must carry 400 distinct names, and each code's
    // Secuencia must reach 000200 with no repeats.
    void dosProgramasALaVez()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        const QString self = QCoreApplication::applicationFilePath();
        const QString salida = env.sysPath + QStringLiteral("TMP/salida");
        QProcess a, b;
        a.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        b.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Arguments follow main's order: database path, count, code, then the path that ready and
        // start files are named from.
        a.start(self, {QStringLiteral("--registrar"), env.rutaBase, QStringLiteral("200"), QStringLiteral("PR0003"), salida});
        b.start(self, {QStringLiteral("--registrar"), env.rutaBase, QStringLiteral("200"), QStringLiteral("PR0002"), salida});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        // Both helpers open the database before either registers: opening
        // gives up at once on a locked file, and a loaded machine may start
        // one long after the other.
        QDeadlineTimer plazo(60000);
        while (!(QFile::exists(salida + QStringLiteral(".PR0003")) && QFile::exists(salida + QStringLiteral(".PR0002")))
               && !plazo.hasExpired() && a.state() == QProcess::Running && b.state() == QProcess::Running)
            QThread::msleep(5);
        // Creating the start file releases both helpers together, once both ready files exist or
        // the wait has ended.
        QFile go(salida);
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        // Allows two minutes per helper, more than the 60 s busy timeout each one sets.
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);

        auto db = env.abrir();
        // A lost registration shows up as fewer than 400 rows; a repeated name shows up below as
        // fewer than 400 distinct names.
        QCOMPARE(filas(*db), 400);
        QSet<QString> nombres;
        for (const QSqlRecord &r : db->select(QStringLiteral("SELECT Archivo FROM SPOOL")))
            nombres.insert(r.value(0).toString());
        QCOMPARE(nombres.size(), 400);
        QVERIFY(nombres.contains(QStringLiteral("00000001.PRN")));
        QVERIFY(nombres.contains(QStringLiteral("00000400.PRN")));
        for (const char *codigo : {"PR0002", "PR0003"}) {
            const QList<QSqlRecord> rows = db->select(
                QStringLiteral("SELECT count(DISTINCT Secuencia), max(Secuencia) FROM SPOOL WHERE CodRep = ?"),
                {QString::fromLatin1(codigo)});
            QCOMPARE(rows.first().value(0).toInt(), 200);
            QCOMPARE(rows.first().value(1).toString(), QStringLiteral("000200"));
        }
    }
};

// With exactly five arguments and --registrar first, the process acts as a helper and returns the
// helper's exit code. Any other command line runs the test suite.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && QByteArray(argv[1]) == "--registrar")
        return registrarMuchas(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                               QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    TstSpool t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_spool.moc"
