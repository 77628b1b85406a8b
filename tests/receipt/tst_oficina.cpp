// 0951REP's receipts in an office's folders over time: several accounts
// taking turns or starting at once, a share mounted again after a crash, a
// database put back from a copy, runs killed half-way, and what a run finds
// there that it did not make (a log that is a link, a journal it cannot read).
#include "platform/database.h"
#include "../support/compartida.h"
#include "../support/otracuenta.h"
#include "../support/testdb.h"
#include "../support/trazaarchivos.h"
#include "hostrecibo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define QX_CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_CON_ASAN 1
#endif
#endif
#ifndef QX_CON_ASAN
#define QX_CON_ASAN 0
#endif

using namespace hostrecibo;

namespace {

// A receipt of the usual declaration, by its control number.
struct Clave {
    QString control;
    QString linea() const { return QStringLiteral("0620100066603    0951199800A") + control; }
    QString base() const { return QStringLiteral("0951199800A") + control; }
    // The expected files are those of control number 00012345.
    QStringList cambios() const { return {QStringLiteral("00012345"), control}; }
};

const Clave kA{QStringLiteral("00012345")};
const Clave kB{QStringLiteral("00054321")};
const Clave kC{QStringLiteral("00067890")};

// A receipt expected whole, under the spool file name it got.
struct Entera {
    Clave clave;
    QString numero;
};

constexpr int kYo = -1;   // this process's account, root
constexpr qint64 kGiB = qint64(1) << 30;
const QString kConNombres = QStringLiteral("tras\trename\t4\t");
// (The first commit of a new database gives it its identifier: the
// receipt's is the second.)
const QString kTrasCommit = QStringLiteral("tras\tunlink\t2\t-journal$");

QStringList nombres(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList subcarpetasTemporales(const QString &carpeta)
{
    return QDir(carpeta).entryList({QStringLiteral(".qx-temporales*")},
                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::Name);
}

// What runs left among the temporaries of the folders: journals, copies of
// replaced files and files being composed, as "<folder>/<subfolder>/<name>"
// (folder: the last part of its path).
QStringList restos(const QStringList &carpetas)
{
    QStringList l;
    for (const QString &carpeta : carpetas) {
        const QString nombre = QDir(carpeta).dirName();
        for (const QString &sub : subcarpetasTemporales(carpeta)) {
            for (const QString &r : QDir(QDir(carpeta).filePath(sub))
                                        .entryList({QStringLiteral(".qx-*.dia"), QStringLiteral(".qx-*.ant"),
                                                    QStringLiteral(".qx-*.tmp")},
                                                   QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive,
                                                   QDir::Name))
                l << nombre + QLatin1Char('/') + sub + QLatin1Char('/') + r;
        }
    }
    return l;
}

// A host folder where several accounts make receipts, seen as its runs see
// it (through the share once there is one).
struct Oficina {
    Host h;
    QString raiz;            // holds the host folder, the settings' folder and what other accounts run
    QString sys, rpt, tmp;   // as the runs reach them
    QString programa = QStringLiteral(QX_BIN_DIR "/0951REP");
    QString biblioteca = QStringLiteral(QX_TRAZA_ARCHIVOS);
    QString traza;           // the tracer's log of the last run killed
    std::unique_ptr<Compartida> compartida;
    int trazas = 0;

    Oficina()
    {
        raiz = QFileInfo(QDir::cleanPath(h.env.sysPath)).path();
        en(h.env.sysPath);
        // The tracer's logs, written by whichever account runs.
        QDir().mkpath(llamadas());
        ::chmod(QFile::encodeName(llamadas()).constData(), 01777);
    }
    bool valida() const { return h.env.valido() && QFileInfo(llamadas()).isDir(); }
    QString llamadas() const { return raiz + QStringLiteral("/llamadas"); }
    void en(const QString &carpeta)
    {
        sys = carpeta;
        rpt = sys + QStringLiteral("RPT/");
        tmp = sys + QStringLiteral("TMP/");
    }
    // An earlier run's receipt of c.
    void anterior(const Clave &c) const
    {
        Host::poner(rpt + c.base() + QStringLiteral(".PRN"), "anterior guion");
        Host::poner(rpt + c.base() + QStringLiteral(".txt"), "anterior texto");
        Host::poner(tmp + c.base() + QStringLiteral(".TXT"), "anterior copia");
    }
    // Nobody and daemon may run the receipt here: the program and the
    // tracer copied where they reach them, the way to the host folder and
    // to the settings open, a lock folder of each account's own (no run of
    // another test takes theirs for a second instance). "" when they may,
    // otherwise why not.
    QString abrirAOtras()
    {
        if (const QString no = otracuenta::porQueNo(); !no.isEmpty())
            return no;
        const QString arriba = QFileInfo(raiz).path();
        for (const QString &carpeta : {h.env.windir, h.env.sysPath}) {
            if (const QString no = otracuenta::abrirCamino(carpeta, arriba); !no.isEmpty())
                return no;
        }
        QStringList copias;
        if (const QString no = otracuenta::copiar({programa, biblioteca}, raiz + QStringLiteral("/bin"), &copias);
            !no.isEmpty())
            return no;
        programa = copias[0];
        biblioteca = copias[1];
        for (const int uid : {otracuenta::kNadie, otracuenta::kOtra}) {
            const QByteArray bloqueos = QFile::encodeName(bloqueosDe(uid));
            if (::mkdir(bloqueos.constData(), 0700) != 0 || ::chown(bloqueos.constData(), uid_t(uid), gid_t(uid)) != 0)
                return QStringLiteral("cannot make a lock folder for the account %1").arg(uid);
        }
        return QString();
    }
    QString bloqueosDe(int uid) const { return raiz + QStringLiteral("/run-%1").arg(uid); }
    // The host folder seen from now on through an office's share (bindfs
    // over it): "" when it is, otherwise why not.
    QString compartir(Compartida::Chmod chmod = Compartida::Chmod::Negado)
    {
        compartida = std::make_unique<Compartida>(h.env.sysPath, raiz + QStringLiteral("/compartida/"), chmod);
        if (!compartida->montada())
            return compartida->porque;
        en(raiz + QStringLiteral("/compartida/"));
        return QString();
    }
    // The settings name the host folder as the runs reach it; every account reads them.
    bool ajustes() const
    {
        return testdb::escribirIni(h.env.rutaIni, sys, sys, h.env.dbName, h.env.usuario)
               && ::chmod(QFile::encodeName(h.env.rutaIni).constData(), 0644) == 0;
    }
    // Starts the receipt of c in p as the account uid (kYo: this one's),
    // at the fixed clock unless reloj is false. pdf: $QX_PRINTER_PDF ("" none);
    // parada: where the tracer kills it ("" no tracer); antes: what the
    // child does first, as this account; alCerrar: the run waits for its
    // standard input to close.
    QString iniciar(QProcess &p, const Clave &c, int uid, const QString &pdf = QString(),
                    const QString &parada = QString(), const std::function<void()> &antes = {}, bool reloj = true,
                    bool alCerrar = false)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        if (!parada.isEmpty()) {
            traza = llamadas() + QStringLiteral("/%1").arg(++trazas);
            e = trazaarchivos::entorno(traza, parada, QString(), biblioteca);
        }
        if (uid != kYo)
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), bloqueosDe(uid));
        if (!pdf.isEmpty())
            e.insert(QStringLiteral("QX_PRINTER_PDF"), pdf);
        Arranque a;
        a.programa = programa;
        a.alCerrar = alCerrar;
        if (uid != kYo) {
            const std::function<void()> como = otracuenta::como(uid);
            a.antes = [antes, como] {
                if (antes)
                    antes();
                como();
            };
        } else {
            a.antes = antes;
        }
        return hostrecibo::iniciar(p, c.linea(), e, reloj, a);
    }
    Corrida recibo(const Clave &c, int uid = kYo, const QString &pdf = QString(),
                   const std::function<void()> &antes = {})
    {
        QProcess p;
        if (const QString no = iniciar(p, c, uid, pdf, QString(), antes); !no.isEmpty()) {
            Corrida r;
            r.error = no;
            return r;
        }
        return terminar(p);
    }
    // The receipt of c killed at parada: "" when the tracer stopped it
    // there, otherwise how the run ended.
    QString matar(const Clave &c, int uid, const QString &parada, const QString &pdf = QString())
    {
        QProcess p;
        if (const QString no = iniciar(p, c, uid, pdf, parada); !no.isEmpty())
            return no;
        const Corrida r = terminar(p);
        if (trazaarchivos::parada(traza))
            return QString();
        return QStringLiteral("not stopped at %1: status %2, standard error: %3")
            .arg(QString(parada).replace(QLatin1Char('\t'), QLatin1Char(' ')))
            .arg(r.estado)
            .arg(r.error);
    }
    std::shared_ptr<Database> base() const { return Database::open(sys + h.env.dbName); }
};

// A run's end as a line for a failure's message.
QString comoTermino(const Corrida &c)
{
    return QStringLiteral("status %1, standard error: %2").arg(c.estado).arg(c.error);
}

} // namespace

class TstOficina : public QObject {
    Q_OBJECT
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        const QString no = prepararCorridas(m_runtime.path());
        QVERIFY2(no.isEmpty(), qPrintable(no));
    }

    // The host folder on an office's share; nobody's receipt, over an
    // earlier one of the same name, is killed as it registers; the share
    // comes back as after a crash (the server's or the client's), under
    // another device number; then daemon makes another receipt there. Its
    // run resolves what nobody's left, in silence: the killed receipt is
    // whole or gone, the new one whole, nothing left among the temporaries.
    void remontada_data()
    {
        QTest::addColumn<QString>("parada");   // where it is killed (tests/support/trazaarchivos.cpp)
        QTest::addColumn<bool>("entera");
        QTest::newRow("con sus cuatro nombres dados") << kConNombres << false;
        QTest::newRow("tras el COMMIT") << kTrasCommit << true;
    }
    void remontada()
    {
        QFETCH(QString, parada);
        QFETCH(bool, entera);
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        o.anterior(kA);
        if (const QString no = o.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        if (const QString no = o.compartir(); !no.isEmpty())
            QSKIP(qPrintable(no));
        QVERIFY(o.ajustes());
        const QString matada = o.matar(kA, otracuenta::kNadie, parada);
        QVERIFY2(matada.isEmpty(), qPrintable(matada));

        const dev_t antes = o.compartida->dispositivo();
        QVERIFY2(o.compartida->remontar(), qPrintable(o.compartida->porque));
        if (o.compartida->dispositivo() == antes)
            QSKIP("the share came back under the same device number (another mount took the one freed first)");

        despuesDeA(o, otracuenta::kOtra, entera);
    }

    // The host folder on an office's share, and a PDF folder of nobody's
    // own (0700) outside it, which only nobody's runs are told of. A
    // receipt never writes there, so what nobody's killed receipt left is
    // on the share, for the next run of any account: daemon's, which knows
    // nothing of that folder, takes it back; nobody's next receipt is made
    // as usual, and the PDF folder stays empty.
    void carpetaPdfPropia()
    {
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        o.anterior(kA);
        if (const QString no = o.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        if (const QString no = o.compartir(); !no.isEmpty())
            QSKIP(qPrintable(no));
        QVERIFY(o.ajustes());
        const QString pdf = o.raiz + QStringLiteral("/pdf-nadie");
        const QByteArray rutaPdf = QFile::encodeName(pdf);
        QCOMPARE(::mkdir(rutaPdf.constData(), 0700), 0);
        QCOMPARE(::chown(rutaPdf.constData(), uid_t(otracuenta::kNadie), gid_t(otracuenta::kNadie)), 0);

        const QString matada = o.matar(kA, otracuenta::kNadie, kConNombres, pdf);
        QVERIFY2(matada.isEmpty(), qPrintable(matada));
        const Corrida b = o.recibo(kB, otracuenta::kOtra);
        QCOMPARE(b.error, QString());
        QCOMPARE(b.estado, 0);
        const Corrida c = o.recibo(kC, otracuenta::kNadie, pdf);
        QVERIFY2(c.estado == 0, qPrintable(comoTermino(c)));

        comprobar(o, {{kB, QStringLiteral("00000001.PRN")}, {kC, QStringLiteral("00000002.PRN")}}, {kA});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(pdf).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // An office's first receipts: two accounts start theirs at the same
    // moment where neither has made its temporaries yet, on a share or in
    // folders several accounts share (sticky, 1777). Both are made, each
    // time, without a word.
    void primerasALaVez_data()
    {
        QTest::addColumn<bool>("compartida");
        QTest::newRow("en la compartida") << true;
        QTest::newRow("en carpetas pegajosas") << false;
    }
    void primerasALaVez()
    {
        QFETCH(bool, compartida);
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        if (const QString no = o.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        if (compartida) {
            if (const QString no = o.compartir(); !no.isEmpty())
                QSKIP(qPrintable(no));
        } else {
            for (const QString &carpeta : {o.sys, o.rpt, o.tmp})
                QCOMPARE(::chmod(QFile::encodeName(carpeta).constData(), 01777), 0);
            QCOMPARE(::chmod(QFile::encodeName(o.h.env.rutaBase).constData(), 0666), 0);
            // The log is the office's: every account adds to it.
            Host::poner(o.h.traza(), QByteArray());
            QCOMPARE(::chmod(QFile::encodeName(o.h.traza()).constData(), 0666), 0);
        }
        QVERIFY(o.ajustes());
        const Clave claves[2] = {{QStringLiteral("00000001")}, {QStringLiteral("00000002")}};
        const int cuentas[2] = {otracuenta::kNadie, otracuenta::kOtra};
        for (int ronda = 1; ronda <= 40; ++ronda) {
            for (const QString &carpeta : {o.rpt, o.tmp}) {
                QDir d(carpeta);
                for (const QString &sub : subcarpetasTemporales(carpeta))
                    QVERIFY(QDir(d.filePath(sub)).removeRecursively());
                for (const QString &a : nombres(carpeta))
                    QVERIFY(d.remove(a));
            }
            // Both wait for their standard input to close, then start.
            QProcess p[2];
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(o.iniciar(p[i], claves[i], cuentas[i], QString(), QString(), {}, false, true), QString());
                QVERIFY(p[i].waitForStarted());
            }
            for (QProcess &q : p)
                q.closeWriteChannel();
            Corrida c[2];
            for (int i = 0; i < 2; ++i)
                c[i] = terminar(p[i]);
            for (int i = 0; i < 2; ++i)
                QVERIFY2(c[i].estado == 0 && c[i].error.isEmpty(),
                         qPrintable(QStringLiteral("round %1, account %2: %3").arg(ronda).arg(cuentas[i]).arg(comoTermino(c[i]))));
        }
    }

    // Trace.txt is a link (to a file outside the host folder): the log is
    // not written through it; the receipt is made all the same, with one
    // line on standard error that says so.
    void trazaEnlazada()
    {
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        const QString fuera = o.raiz + QStringLiteral("/fuera.txt");
        Host::poner(fuera, "no tocar\r\n");
        QVERIFY(QFile::link(fuera, o.h.traza()));
        const Corrida c = o.recibo(kA);
        QVERIFY2(c.estado == 0, qPrintable(comoTermino(c)));
        QVERIFY2(c.error.count(QLatin1Char('\n')) == 1 && c.error.endsWith(QLatin1Char('\n')), qPrintable(c.error));
        QVERIFY2(c.error.contains(QLatin1String("Trace.txt")), qPrintable(c.error));
        QCOMPARE(leer(fuera), QByteArray("no tocar\r\n"));
        QVERIFY(QFileInfo(o.h.traza()).isSymLink());
        QCOMPARE(QFileInfo(o.h.traza()).symLinkTarget(), fuera);
        comprobar(o, {{kA, QStringLiteral("00000001.PRN")}}, {});
    }

    // A share whose chmod reaches the folder underneath, while every entry
    // still shows as root's with mode 0777: nobody, root and nobody again
    // make their receipts there. Root's run leaves the modes of the
    // temporaries folders it found as they were underneath.
    void compartidaConChmod()
    {
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        if (const QString no = o.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        if (const QString no = o.compartir(Compartida::Chmod::Pasa); !no.isEmpty())
            QSKIP(qPrintable(no));
        QVERIFY(o.ajustes());
        // The modes underneath, where the share's server keeps them.
        const auto modos = [&o] {
            QStringList l;
            for (const QString &carpeta : {QStringLiteral("RPT/"), QStringLiteral("TMP/")}) {
                for (const QString &sub : subcarpetasTemporales(o.h.env.sysPath + carpeta)) {
                    struct stat st {};
                    const QByteArray ruta = QFile::encodeName(o.h.env.sysPath + carpeta + sub);
                    l << carpeta + sub + QLatin1Char(' ')
                             + (::lstat(ruta.constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                                    : QStringLiteral("?"));
                }
            }
            return l;
        };

        const Corrida a = o.recibo(kA, otracuenta::kNadie);
        QCOMPARE(a.error, QString());
        QCOMPARE(a.estado, 0);
        const QStringList primeros = modos();
        QVERIFY2(!primeros.isEmpty(), "no temporaries folder after the first receipt");
        const Corrida b = o.recibo(kB, kYo);
        QCOMPARE(b.error, QString());
        QCOMPARE(b.estado, 0);
        QCOMPARE(modos(), primeros);
        const Corrida c = o.recibo(kC, otracuenta::kNadie);
        QCOMPARE(c.error, QString());
        QCOMPARE(c.estado, 0);
        QCOMPARE(modos(), primeros);
        comprobar(o,
                  {{kA, QStringLiteral("00000001.PRN")}, {kB, QStringLiteral("00000002.PRN")},
                   {kC, QStringLiteral("00000003.PRN")}},
                  {});
    }

    // A receipt killed as it registers, over an earlier one of the same
    // name; then the database is put back from a copy of itself (a new
    // file under its name, as a restore from a backup or a copy across
    // disks leaves it; a rollback journal beside it stays). It is the same
    // database: the next receipt finds the killed one's registration and
    // finishes it or takes it back.
    void baseRestaurada_data()
    {
        QTest::addColumn<QString>("parada");
        QTest::addColumn<bool>("entera");
        QTest::newRow("con sus cuatro nombres dados") << kConNombres << false;
        QTest::newRow("tras el COMMIT") << kTrasCommit << true;
    }
    void baseRestaurada()
    {
        QFETCH(QString, parada);
        QFETCH(bool, entera);
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        o.anterior(kA);
        const QString matada = o.matar(kA, kYo, parada);
        QVERIFY2(matada.isEmpty(), qPrintable(matada));

        const QString base = o.h.env.rutaBase, copia = base + QStringLiteral(".copia");
        struct stat antes {}, despues {};
        QCOMPARE(::stat(QFile::encodeName(base).constData(), &antes), 0);
        QVERIFY(QFile::copy(base, copia));
        QCOMPARE(leer(copia), leer(base));
        QCOMPARE(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(base).constData()), 0);
        QCOMPARE(::stat(QFile::encodeName(base).constData(), &despues), 0);
        QVERIFY(despues.st_ino != antes.st_ino);

        despuesDeA(o, kYo, entera);
    }

    // A database whose SPOOL table is gone (the host's, dropped by hand or
    // by another program): the receipt fails with the engine's error and
    // leaves the database exactly as it was, without a table of its own.
    void baseSinSpool()
    {
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db->exec(QStringLiteral("DROP TABLE SPOOL"));
        const auto tablas = [&o] {
            QStringList l;
            for (const QSqlRecord &r : o.base()->select(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name")))
                l << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
            return l;
        };
        const QStringList tablasAntes = tablas();
        QVERIFY(!tablasAntes.contains(QStringLiteral("table SPOOL")));
        QVERIFY(tablasAntes.contains(QStringLiteral("table CAB")));
        o.h.db.reset();
        const QByteArray antes = leer(o.h.env.rutaBase);

        const Corrida c = o.recibo(kA);
        QVERIFY2(c.estado > 0, qPrintable(comoTermino(c)));
        QVERIFY2(c.error.contains(QRegularExpression(QStringLiteral("\\b3075\\b"))), qPrintable(c.error));
        const bool igual = leer(o.h.env.rutaBase) == antes;
        QCOMPARE(tablas().join(QStringLiteral(", ")), tablasAntes.join(QStringLiteral(", ")));
        QVERIFY2(igual, "the database file changed");
        QCOMPARE(nombres(o.rpt), QStringList());
        QCOMPARE(nombres(o.tmp), QStringList());
    }

    // Among this account's temporaries, a journal the run cannot take for
    // one: too big to be one (the run's memory limited to its size, where
    // the sanitizer does not need more), or under a name with a line break.
    // The receipt is made; the file is left as it is, named once on
    // standard error, on one line, a line feed in its name written as \x0A.
    void diarioExtrano_data()
    {
        QTest::addColumn<QByteArray>("nombre");
        QTest::addColumn<bool>("grande");
        QTest::addColumn<QString>("comoSeNombra");
        QTest::newRow("de un GiB") << QByteArray(".qx-0123456789abcdef0123456789abcdef.dia") << true
                                   << ".qx-0123456789abcdef0123456789abcdef.dia";
        QTest::newRow("con un salto de línea en el nombre") << QByteArray(".qx-a\nb.dia") << false
                                                            << ".qx-a\\x0Ab.dia";
    }
    void diarioExtrano()
    {
        QFETCH(QByteArray, nombre);
        QFETCH(bool, grande);
        QFETCH(QString, comoSeNombra);
        Oficina o;
        QVERIFY(o.valida());
        o.h.declaracion();
        o.h.db.reset();
        // As a run makes it.
        const QByteArray temporales = QFile::encodeName(o.rpt + QStringLiteral(".qx-temporales"));
        QCOMPARE(::mkdir(temporales.constData(), 0700), 0);
        QCOMPARE(::chmod(temporales.constData(), 0700), 0);
        const QByteArray diario = temporales + '/' + nombre;
        const QByteArray basura("\x01qx\xff?\n\x7f", 7);
        {
            const int fd = ::open(diario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0);
            const bool hecho = grande ? ::ftruncate(fd, kGiB) == 0 : ::write(fd, basura.constData(), basura.size()) == basura.size();
            ::close(fd);
            QVERIFY(hecho);
        }
        std::function<void()> limite;
        if (grande && !QX_CON_ASAN) {
            limite = [] {
                const rlimit l{rlim_t(kGiB), rlim_t(kGiB)};
                if (::setrlimit(RLIMIT_AS, &l) != 0)
                    ::_exit(97);
            };
        }

        const Corrida c = o.recibo(kA, kYo, QString(), limite);
        QVERIFY2(c.estado == 0, qPrintable(comoTermino(c)));
        comprobar(o, {{kA, QStringLiteral("00000001.PRN")}}, {},
                  {QStringLiteral("RPT/.qx-temporales/") + QFile::decodeName(nombre)});
        if (QTest::currentTestFailed())
            return;
        struct stat st {};
        QCOMPARE(::lstat(diario.constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        if (grande)
            QCOMPARE(qint64(st.st_size), kGiB);
        else
            QCOMPARE(leer(QFile::decodeName(diario)), basura);

        QVERIFY2(c.error.count(comoSeNombra) == 1, qPrintable(c.error));
        const QStringList lineas = c.error.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lineas.filter(comoSeNombra).size(), 1);
        QVERIFY2(!c.error.contains(QLatin1String(".qx-a\n")), qPrintable(c.error));
        // One message a line: each begins with the program's name.
        for (const QString &l : lineas)
            QVERIFY2(l.startsWith(QLatin1String("0951REP: ")), qPrintable(c.error));
    }

private:
    // The folders after the runs: the receipts enteras whole (their SPOOL
    // rows, and their four files as composed), those of idas gone (no row,
    // the earlier receipt's files back as they were), and among the
    // temporaries nothing but quedan.
    // The receipt of kB made by the account uid after kA's was killed: it
    // ends well and in silence; kA's is whole (the first number) or gone
    // (its earlier files back), kB's whole.
    void despuesDeA(Oficina &o, int uid, bool entera)
    {
        const Corrida c = o.recibo(kB, uid);
        QCOMPARE(c.error, QString());
        QCOMPARE(c.estado, 0);
        if (entera)
            comprobar(o, {{kA, QStringLiteral("00000001.PRN")}, {kB, QStringLiteral("00000002.PRN")}}, {});
        else
            comprobar(o, {{kB, QStringLiteral("00000001.PRN")}}, {kA});
    }

    void comprobar(Oficina &o, const QList<Entera> &enteras, const QList<Clave> &idas,
                   const QStringList &quedan = {})
    {
        QStringList filas, enRpt, enTmp;
        for (const Entera &e : enteras) {
            filas << QStringLiteral("PR0002 ") + e.numero;
            enRpt << e.numero;
        }
        QList<Clave> todas = idas;
        for (const Entera &e : enteras)
            todas << e.clave;
        for (const Clave &c : std::as_const(todas)) {
            enRpt << c.base() + QStringLiteral(".PRN") << c.base() + QStringLiteral(".txt");
            enTmp << c.base() + QStringLiteral(".TXT");
        }
        enRpt.sort();
        enTmp.sort();
        QStringList spool;
        for (const QSqlRecord &r : o.base()->select(QStringLiteral("SELECT CodRep, Archivo FROM SPOOL ORDER BY Archivo")))
            spool << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        const QString coma = QStringLiteral(", ");
        QCOMPARE(spool.join(coma), filas.join(coma));
        QCOMPARE(nombres(o.rpt).join(coma), enRpt.join(coma));
        QCOMPARE(nombres(o.tmp).join(coma), enTmp.join(coma));
        for (const Entera &e : enteras) {
            const QStringList cambios = e.clave.cambios();
            QCOMPARE(leer(o.rpt + e.numero), esperado(QStringLiteral("efectivo.prn"), cambios));
            QCOMPARE(leer(o.rpt + e.clave.base() + QStringLiteral(".PRN")), esperado(QStringLiteral("efectivo_guion.prn"), cambios));
            QCOMPARE(leer(o.rpt + e.clave.base() + QStringLiteral(".txt")), esperado(QStringLiteral("efectivo.txt"), cambios));
            QCOMPARE(leer(o.tmp + e.clave.base() + QStringLiteral(".TXT")), esperado(QStringLiteral("efectivo.txt"), cambios));
        }
        for (const Clave &c : idas) {
            QCOMPARE(leer(o.rpt + c.base() + QStringLiteral(".PRN")), QByteArray("anterior guion"));
            QCOMPARE(leer(o.rpt + c.base() + QStringLiteral(".txt")), QByteArray("anterior texto"));
            QCOMPARE(leer(o.tmp + c.base() + QStringLiteral(".TXT")), QByteArray("anterior copia"));
        }
        QCOMPARE(restos({o.rpt, o.tmp}).join(coma), quedan.join(coma));
    }
};

QTEST_GUILESS_MAIN(TstOficina)
#include "tst_oficina.moc"
