// Files composed under a temporary name and published by an atomic rename,
// alone or with their SPOOL row in one transaction; the order of the calls
// that make it durable, and what a run killed at any of them leaves once the
// next run has looked.
#include "common/archivospool.h"
#include "common/publicacion/diariopublicacion.h"
#include "common/publicacion/huella.h"
#include "common/publicacion/publicacion.h"
#include "common/publicacion/registropublicaciones.h"
#include "platform/heldfile.h"
#include "platform/runlog.h"
#include "platform/syserror.h"
#include "../support/ayudante.h"
#include "../support/compartida.h"
#include "../support/otracuenta.h"
#include "../support/testdb.h"
#include "../support/trazaarchivos.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

QStringList contenido(const QString &carpeta)
{
    return testdb::archivos(carpeta);
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void poner(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(datos), datos.size());
}

int filasSpool(Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt();
}

// Helper mode: holds a temporary file in the folder, tells its path on
// standard output and keeps it until its standard input ends.
int retener(const QString &carpeta)
{
    try {
        ArchivoTemporal t(carpeta);
        t.escribir("a medio escribir");
        std::printf("%s\n", qPrintable(t.ruta()));
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    } catch (const ErrorArchivo &e) {
        std::fprintf(stderr, "%d %s\n", e.numero, qPrintable(e.descripcion));
        return 1;
    }
    return 0;
}

// A script registered as a print run registers it, alone, with the
// program's folders (the report folder's host folder's): the name handed out.
QString registrarGuion(Database &db, const QString &rpt, const QByteArray &texto)
{
    ArchivoTemporal guion(rpt);
    guion.escribir(texto);
    CarpetasPublicacion carpetas(CarpetasPublicacion::fRutasDelSistema(QDir::cleanPath(rpt + QStringLiteral("/..")) + QLatin1Char('/')));
    return fRegistrarYPublicar(db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                               QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                               [&](const QString &nombre, DiarioPublicacion &diario) {
                                   guion.publicar(rpt + nombre, &diario);
                               });
}

// Helper mode: one registration as a print run and a receipt make it, in the
// host folder sysPath: a script under the spool name, a text that replaces
// an earlier one in RPT/, a copy that replaces an earlier one in TMP/, and a
// printed document (held as the printer library holds its PDF) named where
// no file is. Exit status 0, or 2 with the error on standard error.
int registrar(const QString &sysPath, const QString &base)
{
    const QString rpt = sysPath + QStringLiteral("RPT/"), tmp = sysPath + QStringLiteral("TMP/");
    heldfile::Held documento = heldfile::create(tmp, QStringLiteral(".qx-"), QStringLiteral(".pdf.part"));
    const int estado = comoAyudante([&] {
        auto db = Database::open(base);
        ArchivoTemporal guion(rpt), texto(rpt), copia(tmp);
        guion.escribir("guion nuevo");
        texto.escribir("texto nuevo");
        copia.escribir("copia nueva");
        if (!documento.isHeld() || ::write(documento.fd(), "documento", 9) != 9 || ::fsync(documento.fd()) != 0)
            throw ErrorArchivo(57, QStringLiteral("documento"));
        CarpetasPublicacion carpetas({rpt, tmp});
        fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                            QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                            [&](const QString &nombre, DiarioPublicacion &diario) {
                                guion.publicar(rpt + nombre, &diario);
                                texto.publicar(rpt + QStringLiteral("0951199800A1.txt"), &diario);
                                copia.publicar(tmp + QStringLiteral("0951199800A1.TXT"), &diario);
                                const int e = diario.nombrarSinReemplazo(documento.path(),
                                                                         tmp + QStringLiteral("PR0003_1.pdf"));
                                if (e != 0)
                                    throw ErrorArchivo(vbFileError(e), QStringLiteral("documento: ") + sysCause(e));
                            });
    });
    // As the printer library drops a document it did not publish.
    if (estado != 0)
        ::unlink(QFile::encodeName(documento.path()).constData());
    return estado;
}

// What the next run does first, in the host folder sysPath: the half-made
// registrations resolved, the temporaries of dead runs removed (the PDF's
// by the next print).
void siguienteCorrida(Database &db, const QString &sysPath)
{
    const QString rpt = sysPath + QStringLiteral("RPT/"), tmp = sysPath + QStringLiteral("TMP/");
    fRecuperarPublicaciones(db, QStringList{rpt, tmp});
    ArchivoTemporal::limpiarHuerfanos(rpt);
    ArchivoTemporal::limpiarHuerfanos(tmp);
    heldfile::removeOrphans(tmp, QStringLiteral(".qx-"), QStringLiteral(".pdf.part"));
}

// Helper mode: the same as another process (another account's); exit
// status 0, or 2 with the error on standard error.
int siguiente(const QString &sysPath, const QString &base)
{
    return comoAyudante([&] { siguienteCorrida(*Database::open(base), sysPath); });
}

// A host folder for the helper: the earlier text and copy that its
// registration replaces, the folders' temporaries made.
struct Carpeta {
    testdb::Entorno env;
    QString sys;   // the host folder as the runs reach it
    QString rpt, tmp;
    QString traza = env.sysPath + QStringLiteral("traza");
    // What the helper runs: this program and the tracer, or copies of both.
    QString programa = QCoreApplication::applicationFilePath();
    QString biblioteca = QStringLiteral(QX_TRAZA_ARCHIVOS);
    std::unique_ptr<Compartida> compartida;

    Carpeta()
    {
        en(env.sysPath);
        poner(rpt + QStringLiteral("0951199800A1.txt"), "texto anterior");
        poner(tmp + QStringLiteral("0951199800A1.TXT"), "copia anterior");
        for (const QString &carpeta : {rpt, tmp}) {
            QDir().mkpath(carpeta + QLatin1String(kNombreTemporales));
            ::chmod(QFile::encodeName(carpeta + QLatin1String(kNombreTemporales)).constData(), 0700);
        }
    }
    void en(const QString &carpeta)
    {
        sys = carpeta;
        rpt = sys + QStringLiteral("RPT/");
        tmp = sys + QStringLiteral("TMP/");
    }
    QString base() const { return sys + env.dbName; }
    // The host folder seen from now on through an office's share (bindfs
    // over it): "" when it is, otherwise why not.
    QString compartir()
    {
        const QString montaje = QFileInfo(QDir::cleanPath(env.sysPath)).path() + QStringLiteral("/compartida/");
        compartida = std::make_unique<Compartida>(env.sysPath, montaje);
        if (!compartida->montada())
            return compartida->porque;
        en(montaje);
        return QString();
    }
    // The helper made runnable by other accounts: the program and the
    // tracer copied where they reach them, the way down to the host folder
    // open to them. "" when it is, otherwise why not.
    QString abrirAOtras()
    {
        if (const QString no = otracuenta::porQueNo(); !no.isEmpty())
            return no;
        const QString raiz = QFileInfo(QDir::cleanPath(env.sysPath)).path();
        if (const QString no = otracuenta::abrirCamino(env.sysPath, QFileInfo(raiz).path()); !no.isEmpty())
            return no;
        QStringList copias;
        if (const QString no = otracuenta::copiar({programa, biblioteca}, raiz + QStringLiteral("/bin"), &copias);
            !no.isEmpty())
            return no;
        programa = copias[0];
        biblioteca = copias[1];
        ::chmod(QFile::encodeName(env.sysPath).constData(), 01777);
        return QString();
    }
    // Runs the helper (mode --registrar or --siguiente) with qxtrazaarchivos
    // preloaded, as the account uid when it is not -1: "matado", or its exit
    // status and what it wrote on standard error.
    QString correr(const QString &modo, const QString &parada, const QString &fallo, int uid, const QString &otraBase)
    {
        QProcess p;
        p.setProcessEnvironment(trazaarchivos::entorno(traza, parada, fallo, biblioteca));
        if (uid >= 0)
            p.setChildProcessModifier(otracuenta::como(uid));
        p.start(programa, {modo, sys, otraBase.isEmpty() ? base() : otraBase});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("no terminó");
        }
        if (p.exitStatus() == QProcess::CrashExit)
            return QStringLiteral("matado");
        return QString::number(p.exitCode()) + QLatin1Char(' ')
               + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }
    QString registrar(const QString &parada, const QString &fallo = QString(), int uid = -1,
                      const QString &otraBase = QString())
    {
        return correr(QStringLiteral("--registrar"), parada, fallo, uid, otraBase);
    }
    QString siguiente(int uid = -1, const QString &otraBase = QString())
    {
        return correr(QStringLiteral("--siguiente"), QString(), QString(), uid, otraBase);
    }
    void siguienteCorrida(Database &db) { ::siguienteCorrida(db, sys); }
    // A registration in this process of the script, a text that replaces
    // the earlier one and a copy that replaces the earlier one: the name
    // handed out (DbError as fRegistrarYPublicar raises it).
    QString registrarAqui(Database &db)
    {
        ArchivoTemporal guion(rpt), texto(rpt), copia(tmp);
        guion.escribir("guion nuevo");
        texto.escribir("texto nuevo");
        copia.escribir("copia nueva");
        CarpetasPublicacion carpetas({rpt, tmp});
        return fRegistrarYPublicar(db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                   QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                   [&](const QString &nombre, DiarioPublicacion &diario) {
                                       guion.publicar(rpt + nombre, &diario);
                                       texto.publicar(rpt + QStringLiteral("0951199800A1.txt"), &diario);
                                       copia.publicar(tmp + QStringLiteral("0951199800A1.TXT"), &diario);
                                   });
    }
    // Every file of both folders (temporaries included) with its content.
    QStringList estado() const
    {
        QStringList l;
        for (const QString &carpeta : {rpt, tmp})
            for (const QString &a : testdb::archivos(carpeta))
                l << QDir(sys).relativeFilePath(carpeta + a) + QStringLiteral(": ") + QString::fromLatin1(leer(carpeta + a));
        return l;
    }
};

// The host folder as several accounts share it: its report and temporary
// folders sticky (1777), nothing in them made beforehand but the earlier
// text and copy, which are the account duenos's to replace; the database
// writable by all.
void pegajosa(Carpeta &c, int duenos)
{
    for (const QString &carpeta : {c.rpt, c.tmp})
        QVERIFY(QDir(carpeta + QLatin1String(kNombreTemporales)).removeRecursively());
    for (const QString &carpeta : {c.rpt, c.tmp})
        QCOMPARE(::chmod(QFile::encodeName(carpeta).constData(), 01777), 0);
    QCOMPARE(::chmod(QFile::encodeName(c.env.rutaBase).constData(), 0666), 0);
    for (const QString &anterior : {c.rpt + QStringLiteral("0951199800A1.txt"), c.tmp + QStringLiteral("0951199800A1.TXT")})
        QCOMPARE(::chown(QFile::encodeName(anterior).constData(), uid_t(duenos), gid_t(duenos)), 0);
}

// Helper mode: a lone script ("guion de la otra") registered as a print
// run registers it; its name on standard output.
int guion(const QString &sysPath, const QString &base)
{
    return comoAyudante([&] {
        auto db = Database::open(base);
        std::printf("%s", qPrintable(registrarGuion(*db, sysPath + QStringLiteral("RPT/"), "guion de la otra")));
    });
}

// That run as the account uid: the name it got, or what went wrong.
QString registrarComo(Carpeta &c, int uid)
{
    QProcess p;
    if (uid >= 0)
        p.setChildProcessModifier(otracuenta::como(uid));
    p.start(c.programa, {QStringLiteral("--guion"), c.sys, c.base()});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("no terminó");
    }
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput())
                             : QString::number(p.exitCode()) + QLatin1Char(' ') + QString::fromLocal8Bit(p.readAllStandardError());
}

// The registration whole: its row and its four files; or gone: the two
// earlier files as they were.
const QStringList kEntera = {"RPT/00000001.PRN: guion nuevo", "RPT/0951199800A1.txt: texto nuevo",
                             "TMP/0951199800A1.TXT: copia nueva", "TMP/PR0003_1.pdf: documento"};
const QStringList kNada = {"RPT/0951199800A1.txt: texto anterior", "TMP/0951199800A1.TXT: copia anterior"};

// The lines a run writes to its log, while it lives.
struct Bitacora {
    QStringList lineas;
    runlog::Handler previo;
    Bitacora() { previo = runlog::setHandler([this](const QString &l) { lineas << l; }); }
    ~Bitacora() { runlog::setHandler(previo); }
    bool nombra(const QString &texto) const
    {
        return std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) { return l.contains(texto); });
    }
};

// The registration's COMMIT (the first after its SPOOL row) reports a disk
// error once it took effect, as one whose folder's sync failed; with
// relecturaFalla the read that follows cannot begin either.
struct ErrorTrasGuardar {
    Database &db;
    bool fila = false, ocurrio = false;
    ErrorTrasGuardar(Database &d, bool relecturaFalla) : db(d)
    {
        db.setAfterHook([this](const QString &sql) {
            if (sql == QLatin1String("COMMIT") && fila && !ocurrio) {
                ocurrio = true;
                throw DbError(3043, QStringLiteral("Error de disco"));
            }
        });
        db.setFaultHook([this, relecturaFalla](const QString &sql) {
            fila = fila || sql.startsWith(QLatin1String("INSERT INTO SPOOL"));
            if (ocurrio && relecturaFalla && sql.startsWith(QLatin1String("BEGIN")))
                throw DbError(3043, QStringLiteral("Error de disco"));
        });
    }
    ~ErrorTrasGuardar()
    {
        db.setAfterHook({});
        db.setFaultHook({});
    }
};

// The journals in the folder's temporaries (any of them).
QStringList diarios(const QString &carpeta)
{
    QStringList l;
    for (const QString &a : testdb::archivos(carpeta)) {
        if (a.startsWith(QLatin1String(".qx-temporales")) && a.endsWith(QLatin1String(".dia")))
            l << QDir(carpeta).filePath(a);
    }
    return l;
}

// The key of a journal, as its name gives it.
QString claveDe(const QString &diario)
{
    return QString::fromLatin1(diario::fClaveDeDiario(QFile::encodeName(QFileInfo(diario).fileName())));
}

// The bytes of a file as a journal writes them: "<size> <digest>".
QByteArray huellaDe(const QString &ruta)
{
    const QByteArray datos = leer(ruta);
    return QByteArray::number(datos.size()) + ' ' + QCryptographicHash::hash(datos, QCryptographicHash::Blake2b_256).toHex();
}

// The database given its identifier, as any earlier print or receipt leaves it.
void conIdentificador(Database &db)
{
    Transaction t(db, true);
    registro::fHacerBase(db);
    t.commit();
}

// "<owner> <mode>" of a folder (no link followed), "<not a folder>" else.
QString carpetaComo(const QString &ruta)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("<not a folder>");
    return QStringLiteral("%1 %2").arg(st.st_uid).arg(st.st_mode & 07777, 0, 8);
}

// "<device> <inode>" of the file, to tell that it is the very one.
QByteArray identidad(const QString &ruta)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return QByteArray("<missing>");
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino));
}

// The journal's lines rewritten in place, as someone with access to it
// could; f says whether it found what it changes.
void reescribir(const QString &diario, const std::function<bool(QList<QByteArray> &)> &f)
{
    QFile archivo(diario);
    QVERIFY(archivo.open(QIODevice::ReadWrite));
    QList<QByteArray> lineas = archivo.readAll().split('\n');
    QVERIFY2(f(lineas), qPrintable(QString::fromLatin1(lineas.join('\n'))));
    const QByteArray texto = lineas.join('\n');
    QVERIFY(archivo.resize(0));
    QCOMPARE(archivo.write(texto), texto.size());
}

// In the line that starts with empieza and holds contiene, the fields from
// campo on become those of valor (blank separated).
bool cambiar(QList<QByteArray> &lineas, const QByteArray &empieza, const QByteArray &contiene, int campo,
             const QByteArray &valor)
{
    for (QByteArray &l : lineas) {
        if (!l.startsWith(empieza) || !l.contains(contiene))
            continue;
        QList<QByteArray> campos = l.split(' ');
        const QList<QByteArray> nuevos = valor.split(' ');
        if (campos.size() < campo + nuevos.size())
            return false;
        for (int i = 0; i < nuevos.size(); ++i)
            campos[campo + i] = nuevos[i];
        l = campos.join(' ');
        return true;
    }
    return false;
}

} // namespace

class TstArchivoSpool : public QObject {
    Q_OBJECT

    // A helper process holding a temporary file in the folder; its path.
    QString iniciarRetenedor(QProcess &p, const QString &carpeta)
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--retener"), carpeta});
        if (!p.waitForStarted() || !p.waitForReadyRead(30000))
            return QString();
        return QString::fromLocal8Bit(p.readLine()).trimmed();
    }

private slots:
    void temporalOcultoYBorrado()
    {
        QTemporaryDir dir;
        QString ruta;
        {
            ArchivoTemporal t(dir.path());
            ruta = t.ruta();
            const QString nombre = QFileInfo(ruta).fileName();
            // apart from the folder's own files, in its hidden subfolder
            QCOMPARE(QFileInfo(ruta).absolutePath(), QDir(dir.path()).absoluteFilePath(QStringLiteral(".qx-temporales")));
            QVERIFY2(nombre.startsWith(QLatin1String(".qx-")) && nombre.endsWith(QLatin1String(".tmp")),
                     qPrintable(nombre));
            t.escribirLineas({QStringLiteral("Constancia de presentación"), QString()});
            QCOMPARE(leer(ruta), QByteArray("Constancia de presentaci\xf3n\r\n\r\n"));
            t.escribir("otro");   // replaces, does not add
            QCOMPARE(leer(ruta), QByteArray("otro"));
            QVERIFY(!t.publicado());
        }
        QVERIFY(!QFile::exists(ruta));
        QCOMPARE(contenido(dir.path()), QStringList());
    }

    void publicarReemplaza()
    {
        QTemporaryDir dir;
        const QString destino = dir.filePath(QStringLiteral("00000001.PRN"));
        poner(destino, "anterior");
        {
            ArchivoTemporal t(dir.path());
            t.escribir("nuevo");
            QCOMPARE(leer(destino), QByteArray("anterior"));   // untouched until published
            t.publicar(destino);
            QVERIFY(t.publicado());
            QCOMPARE(t.ruta(), destino);
        }
        QCOMPARE(leer(destino), QByteArray("nuevo"));
        QCOMPARE(contenido(dir.path()), QStringList{QStringLiteral("00000001.PRN")});
    }

    void errores()
    {
        QTemporaryDir dir;
        const QString falta = dir.filePath(QStringLiteral("RPT"));
        try {
            ArchivoTemporal t(falta);
            QFAIL("a temporary file in a missing folder");
        } catch (const ErrorArchivo &e) {
            QCOMPARE(e.numero, 76);
        }
        ArchivoTemporal t(dir.path());
        t.escribir("x");
        try {
            t.publicar(falta + QStringLiteral("/00000001.PRN"));
            QFAIL("published into a missing folder");
        } catch (const ErrorArchivo &e) {
            QCOMPARE(e.numero, 76);
            QVERIFY(e.descripcion.contains(QLatin1String("00000001.PRN")));
        }
        QVERIFY(!t.publicado());
        QVERIFY(QFile::exists(t.ruta()));
    }

    // A killed holder leaves its file behind; the next cleaning removes it,
    // but not the files of living holders nor any other file.
    void huerfanosDeUnaCorridaMatada()
    {
        QTemporaryDir dir;
        QProcess muerto, vivo;
        const QString delMuerto = iniciarRetenedor(muerto, dir.path());
        const QString delVivo = iniciarRetenedor(vivo, dir.path());
        QVERIFY(QFile::exists(delMuerto));
        QVERIFY(QFile::exists(delVivo));
        muerto.kill();   // SIGKILL: no destructor runs
        QVERIFY(muerto.waitForFinished());
        QCOMPARE(muerto.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(delMuerto));

        ArchivoTemporal propio(dir.path());
        poner(dir.filePath(QStringLiteral("00000001.PRN")), "del host");
        poner(dir.filePath(QStringLiteral(".qx-ajeno.txt")), "otro nombre");

        QCOMPARE(ArchivoTemporal::limpiarHuerfanos(dir.path()), 1);
        QVERIFY(!QFile::exists(delMuerto));
        QVERIFY(QFile::exists(delVivo));
        QVERIFY(QFile::exists(propio.ruta()));
        QCOMPARE(leer(dir.filePath(QStringLiteral("00000001.PRN"))), QByteArray("del host"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral(".qx-ajeno.txt"))));
        QCOMPARE(ArchivoTemporal::limpiarHuerfanos(dir.path()), 0);

        // A holder that ends normally takes its file with it.
        vivo.closeWriteChannel();
        QVERIFY(vivo.waitForFinished());
        QCOMPARE(vivo.exitCode(), 0);
        QVERIFY(!QFile::exists(delVivo));
    }

    void registrarYPublicar()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        poner(rpt + QStringLiteral("0951199800A1.txt"), "texto anterior");
        ArchivoTemporal guion(rpt), texto(rpt);
        guion.escribir("guion");
        texto.escribir("texto nuevo");

        CarpetasPublicacion carpetas({rpt});
        const QString archivo = fRegistrarYPublicar(
            *db, carpetas, QStringLiteral("PR0002"), QStringLiteral("06"), QStringLiteral("20100066603    "),
            QStringLiteral("USUARIO1"), QStringLiteral("Tip_doc_d"), [&](const QString &nombre, DiarioPublicacion &diario) {
                QCOMPARE(nombre, QStringLiteral("00000001.PRN"));
                guion.publicar(rpt + nombre, &diario);
                texto.publicar(rpt + QStringLiteral("0951199800A1.txt"), &diario);
            });
        QCOMPARE(archivo, QStringLiteral("00000001.PRN"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Archivo FROM SPOOL WHERE CodRep = 'PR0002'")).toString(),
                 archivo);
        QCOMPARE(leer(rpt + archivo), QByteArray("guion"));
        QCOMPARE(leer(rpt + QStringLiteral("0951199800A1.txt")), QByteArray("texto nuevo"));
        // the copy kept of the replaced file is gone with the commit
        QCOMPARE(contenido(rpt), QStringList({QStringLiteral("00000001.PRN"), QStringLiteral("0951199800A1.txt")}));
    }

    // Whatever fails, the registration leaves no row and no file under a
    // final name, and a replaced file comes back.
    void falloNoDejaNada_data()
    {
        QTest::addColumn<QString>("falla");
        QTest::addColumn<int>("numero");
        QTest::newRow("registro") << "INSERT" << 3051;
        QTest::newRow("publicar, tras el primer archivo") << "publicar" << 75;
        QTest::newRow("commit") << "COMMIT" << 3051;
    }
    // (A COMMIT that fails leaves the journal for the next run, which reads
    // that the record was not stored and takes the names back.)
    void falloNoDejaNada()
    {
        QFETCH(QString, falla);
        QFETCH(int, numero);
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        poner(rpt + QStringLiteral("0951199800A1.txt"), "texto anterior");
        db->setFaultHook([falla, fila = false](const QString &sql) mutable {
            fila = fila || sql.startsWith(QLatin1String("INSERT INTO SPOOL"));
            if (sql.startsWith(falla) && (fila || falla != QLatin1String("COMMIT")))
                throw DbError(3051, QStringLiteral("bloqueada"));
        });
        {
            ArchivoTemporal guion(rpt), texto(rpt);
            guion.escribir("guion");
            texto.escribir("texto nuevo");
            int obtenido = 0;
            try {
                CarpetasPublicacion carpetas({rpt});
                fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                    QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                    [&](const QString &nombre, DiarioPublicacion &diario) {
                                        guion.publicar(rpt + nombre, &diario);
                                        texto.publicar(rpt + QStringLiteral("0951199800A1.txt"), &diario);
                                        if (falla == QLatin1String("publicar"))
                                            throw ErrorArchivo(75, QStringLiteral("sin acceso"));
                                    });
                QFAIL("the registration went through");
            } catch (const DbError &e) {
                obtenido = e.number;
            } catch (const ErrorArchivo &e) {
                obtenido = e.numero;
            }
            QCOMPARE(obtenido, numero);
        }
        db->setFaultHook({});
        QCOMPARE(filasSpool(*db), 0);
        if (falla == QLatin1String("COMMIT"))
            QCOMPARE(fRecuperarPublicaciones(*db, QStringList{rpt}), 1);
        QCOMPARE(contenido(rpt), QStringList{QStringLiteral("0951199800A1.txt")});
        QCOMPARE(leer(rpt + QStringLiteral("0951199800A1.txt")), QByteArray("texto anterior"));

        // Nothing of it remains: the next registration hands out the same name.
        QCOMPARE(registrarGuion(*db, rpt, QByteArray()), QStringLiteral("00000001.PRN"));
    }

    // A replaced file that a failed registration puts back is the very file
    // it was: its permissions and its time of change too, not a new copy of
    // its bytes.
    void reemplazadoVuelveComoEra()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        const QString texto = rpt + QStringLiteral("0951199800A1.txt");
        poner(texto, "texto anterior");
        QVERIFY(QFile::setPermissions(texto, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QDateTime cambio(QDate(1999, 1, 4), QTime(9, 30));
        {
            QFile f(texto);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(cambio, QFileDevice::FileModificationTime));
        }
        struct stat antes {};
        QCOMPARE(::stat(QFile::encodeName(texto).constData(), &antes), 0);
        // The registration's COMMIT fails once the new file has its name;
        // the next run takes the name back.
        QByteArray nombrado;
        db->setFaultHook([&, fila = false](const QString &sql) mutable {
            fila = fila || sql.startsWith(QLatin1String("INSERT INTO SPOOL"));
            if (fila && sql == QLatin1String("COMMIT")) {
                nombrado = leer(texto);
                throw DbError(3051, QStringLiteral("bloqueada"));
            }
        });
        {
            ArchivoTemporal nuevo(rpt);
            nuevo.escribir("texto nuevo");
            CarpetasPublicacion carpetas({rpt});
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                                         QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                                         [&](const QString &, DiarioPublicacion &diario) {
                                                             nuevo.publicar(texto, &diario);
                                                         }));
        }
        db->setFaultHook({});
        QCOMPARE(nombrado, QByteArray("texto nuevo"));
        QCOMPARE(fRecuperarPublicaciones(*db, QStringList{rpt}), 1);
        QCOMPARE(leer(texto), QByteArray("texto anterior"));
        struct stat despues {};
        QCOMPARE(::stat(QFile::encodeName(texto).constData(), &despues), 0);
        QCOMPARE(despues.st_ino, antes.st_ino);
        QCOMPARE(despues.st_mode & 07777, mode_t(0600));
        QCOMPARE(QFileInfo(texto).lastModified(), cambio);
        QCOMPARE(contenido(rpt), QStringList{QStringLiteral("0951199800A1.txt")});
        QCOMPARE(filasSpool(*db), 0);
    }

    // Only what is published with the registration's journal goes back when
    // the registration fails: a file published without it, even while the
    // registration runs, is published as anywhere else.
    void soloLoAnotadoSeDeshace()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        const QString tmp = env.sysPath + QStringLiteral("TMP/");
        poner(rpt + QStringLiteral("0951199800A1.txt"), "texto anterior");
        poner(tmp + QStringLiteral("aparte.txt"), "aparte anterior");
        {
            ArchivoTemporal guion(rpt), texto(rpt), aparte(tmp);
            guion.escribir("guion");
            texto.escribir("texto nuevo");
            aparte.escribir("aparte nuevo");
            CarpetasPublicacion carpetas({rpt});
            QVERIFY_THROWS_EXCEPTION(ErrorArchivo,
                                     fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                                         QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                                         [&](const QString &nombre, DiarioPublicacion &diario) {
                                                             guion.publicar(rpt + nombre, &diario);
                                                             aparte.publicar(tmp + QStringLiteral("aparte.txt"));
                                                             texto.publicar(rpt + QStringLiteral("0951199800A1.txt"), &diario);
                                                             throw ErrorArchivo(75, QStringLiteral("sin acceso"));
                                                         }));
        }
        QCOMPARE(contenido(rpt), QStringList{QStringLiteral("0951199800A1.txt")});
        QCOMPARE(leer(rpt + QStringLiteral("0951199800A1.txt")), QByteArray("texto anterior"));
        QCOMPARE(contenido(tmp), QStringList{QStringLiteral("aparte.txt")});
        QCOMPARE(leer(tmp + QStringLiteral("aparte.txt")), QByteArray("aparte nuevo"));
        QCOMPARE(filasSpool(*db), 0);
    }

    // What makes a registration durable, file by file: written, synced,
    // written down in its folder's journal (each journal written once and
    // synced once, its name synced with its folder) before any rename,
    // renamed, the folder of the name synced, and only then the COMMIT, on
    // the disk with the database's folder when it returns. No folder is
    // synced twice, and after the COMMIT nothing is written or synced for
    // the journals: they and the copies of the replaced files go. The
    // record of their key names the marks of the temporaries they lay in,
    // and stays until the next registration, which removes it.
    void ordenDeLasLlamadas()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(QString()), QStringLiteral("0 "));
        const QList<trazaarchivos::Llamada> t = trazaarchivos::leer(c.traza);
        for (const QString &destino : {c.rpt + QStringLiteral("00000001.PRN"), c.rpt + QStringLiteral("0951199800A1.txt"),
                                       c.tmp + QStringLiteral("0951199800A1.TXT"), c.tmp + QStringLiteral("PR0003_1.pdf")})
            QCOMPARE(trazaarchivos::ordenPublicacion(t, destino, c.env.rutaBase), QString());
        const QString base = QFileInfo(c.env.rutaBase).absolutePath();
        int commit = -1, primerNombre = -1, carpetaBase = -1;
        // The registration's COMMIT: the first after a rename (an earlier
        // one gave the new database its identifier).
        for (int i = 0; i < t.size() && commit < 0; ++i) {
            if (t[i].nombre == QLatin1String("rename") && primerNombre < 0)
                primerNombre = i;
            else if (primerNombre >= 0 && t[i].nombre == QLatin1String("unlink")
                     && t[i].a == c.env.rutaBase + QStringLiteral("-journal"))
                commit = i;
        }
        QHash<QString, int> sincronias, sincroniasDiario;
        QMap<QString, int> escrituras;
        for (int i = 0; i < t.size(); ++i) {
            const trazaarchivos::Llamada &l = t[i];
            const bool diario = l.a.endsWith(QLatin1String(".dia"));
            if (i > commit && carpetaBase < 0 && l.nombre == QLatin1String("fsync") && l.a == base)
                carpetaBase = i;
            if (l.nombre == QLatin1String("fsync") && l.a != base && QFileInfo(l.a).isDir())
                ++sincronias[l.a];
            if (diario && i < primerNombre && l.nombre == QLatin1String("write"))
                ++escrituras[l.a];
            if (diario && i < primerNombre && l.nombre == QLatin1String("fsync"))
                ++sincroniasDiario[l.a];
            if (i > commit && diario)
                QVERIFY2(l.nombre == QLatin1String("unlink"), qPrintable(l.nombre + QStringLiteral(" del diario tras el COMMIT")));
            if (l.nombre == QLatin1String("unlink") && (diario || l.a.endsWith(QLatin1String(".ant"))))
                QVERIFY2(i > commit && commit >= 0, qPrintable(l.a + QStringLiteral(" borrado antes del COMMIT")));
        }
        QVERIFY(commit >= 0);
        QVERIFY2(carpetaBase > commit, "the database's folder is not synced after the COMMIT");
        // One journal in each folder, among its own temporaries, under one key.
        QStringList carpetasDiarios;
        for (auto it = escrituras.cbegin(); it != escrituras.cend(); ++it) {
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" escrito %1 veces").arg(it.value())));
            QCOMPARE(sincroniasDiario.value(it.key()), 1);
            carpetasDiarios << QFileInfo(QFileInfo(it.key()).path()).path() + QLatin1Char('/');
        }
        carpetasDiarios.sort();
        QCOMPARE(carpetasDiarios, QStringList({QDir::cleanPath(c.rpt) + QLatin1Char('/'), QDir::cleanPath(c.tmp) + QLatin1Char('/')}));
        QCOMPARE(claveDe(escrituras.firstKey()), claveDe(escrituras.lastKey()));
        for (auto it = sincronias.cbegin(); it != sincronias.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" sincronizada %1 veces").arg(it.value())));
        auto db = c.env.abrir();
        QCOMPARE(filasSpool(*db), 1);
        QCOMPARE(c.estado(), kEntera);
        // The record: the key and the marks of both temporaries.
        QStringList marcas;
        for (const QString &carpeta : {c.rpt, c.tmp}) {
            const QStringList m = QDir(carpeta + QLatin1String(kNombreTemporales))
                                      .entryList({QStringLiteral(".qx-*.marca")}, QDir::Files | QDir::Hidden);
            QCOMPARE(m.size(), 1);
            marcas << m.first().mid(4, 32);
        }
        const QString registros = QStringLiteral("SELECT %1 FROM QX_PUBLICACIONES WHERE Diario NOT LIKE 'BASE %'");
        QCOMPARE(db->scalar(registros.arg(QStringLiteral("count(*)"))).toInt(), 1);
        const QString registro = db->scalar(registros.arg(QStringLiteral("Diario"))).toString();
        QCOMPARE(registro, (QStringList{claveDe(escrituras.firstKey())} + marcas).join(QLatin1Char(' ')));
        QCOMPARE(registrarGuion(*db, c.rpt, "otro guion"), QStringLiteral("00000002.PRN"));
        QCOMPARE(db->scalar(registros.arg(QStringLiteral("count(*)"))).toInt(), 1);
        QVERIFY(db->scalar(registros.arg(QStringLiteral("Diario"))).toString() != registro);
    }

    // A run killed at any step of its registration, or cut off by a power
    // failure that kept the row but lost a rename: once the next run has
    // looked, the registration is whole (its row and its four files) or
    // gone (no row, the replaced files back), never one without the other,
    // and nothing of it is left among the temporaries. The next number
    // follows from what is there. A registration that committed stays whole
    // when the host has dealt with its row and removed it before the next
    // run looks.
    void muerteEnCadaPaso_data()
    {
        QTest::addColumn<QString>("parada");    // where the run is killed (trazaarchivos.cpp)
        QTest::addColumn<QString>("perdido");   // a rename the power cut lost ("" none)
        QTest::addColumn<bool>("entera");
        QTest::addColumn<bool>("borrada");      // the host removed the row before the next run
        QTest::newRow("antes del primer nombre") << "antes\trename\t1\t" << "" << false << false;
        QTest::newRow("entre el segundo nombre y el tercero") << "tras\trename\t2\t" << "" << false << false;
        QTest::newRow("con los cuatro nombres, carpetas sin sincronizar") << "tras\trename\t4\t" << "" << false << false;
        QTest::newRow("antes del COMMIT") << "antes\tunlink\t2\t-journal$" << "" << false << false;
        QTest::newRow("tras el COMMIT") << "tras\tunlink\t2\t-journal$" << "" << true << false;
        QTest::newRow("al borrar las copias de lo reemplazado") << "antes\tunlink\t1\t.ant$" << "" << true << false;
        QTest::newRow("al borrar el diario") << "antes\tunlink\t1\t.dia$" << "" << true << false;
        QTest::newRow("corte de luz: la fila quedó, el nombre de la copia no")
            << "tras\tunlink\t2\t-journal$" << "TMP/0951199800A1.TXT" << true << false;
        QTest::newRow("corte de luz: la fila quedó, el nombre del documento no")
            << "tras\tunlink\t2\t-journal$" << "TMP/PR0003_1.pdf" << true << false;
        QTest::newRow("al borrar las copias, la fila ya quitada por el anfitrión")
            << "antes\tunlink\t1\t.ant$" << "" << true << true;
        QTest::newRow("al borrar el diario, la fila ya quitada por el anfitrión")
            << "antes\tunlink\t1\t.dia$" << "" << true << true;
        QTest::newRow("tras el COMMIT, la fila ya quitada por el anfitrión")
            << "tras\tunlink\t2\t-journal$" << "" << true << true;
        QTest::newRow("corte de luz: la fila quedó y el anfitrión la quitó, el nombre del texto no")
            << "tras\tunlink\t2\t-journal$" << "RPT/0951199800A1.txt" << true << true;
    }
    void muerteEnCadaPaso()
    {
        QFETCH(QString, parada);
        QFETCH(QString, perdido);
        QFETCH(bool, entera);
        QFETCH(bool, borrada);
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(parada), QStringLiteral("matado"));
        QVERIFY(trazaarchivos::parada(c.traza));
        if (!perdido.isEmpty()) {
            // As the disk holds it after the cut: the file under its
            // temporary name, the name still the earlier file's (or none).
            const QString destino = QDir::cleanPath(c.env.sysPath + perdido);
            const QList<trazaarchivos::Llamada> t = trazaarchivos::leer(c.traza);
            const QString temporal = trazaarchivos::temporalDe(t, destino);
            QVERIFY(!temporal.isEmpty());
            QCOMPARE(::rename(QFile::encodeName(destino).constData(), QFile::encodeName(temporal).constData()), 0);
            for (const trazaarchivos::Llamada &l : t) {
                if (l.nombre == QLatin1String("link") && l.a == destino)
                    QCOMPARE(::link(QFile::encodeName(l.b).constData(), QFile::encodeName(destino).constData()), 0);
            }
        }
        auto db = c.env.abrir();
        if (borrada)
            db->exec(QStringLiteral("DELETE FROM SPOOL"));
        c.siguienteCorrida(*db);
        QCOMPARE(filasSpool(*db), entera && !borrada ? 1 : 0);
        QCOMPARE(c.estado(), entera ? kEntera : kNada);
        if (borrada)
            return;

        QCOMPARE(registrarGuion(*db, c.rpt, "otro guion"),
                 entera ? QStringLiteral("00000002.PRN") : QStringLiteral("00000001.PRN"));
    }

    // The same at every call the registration makes, before it and after
    // it: whole or gone, and the temporaries' folders empty.
    void muerteEnCualquierLlamada()
    {
        QList<trazaarchivos::Llamada> llamadas;
        {
            Carpeta c;
            QVERIFY(c.env.valido());
            QCOMPARE(c.registrar(QString()), QStringLiteral("0 "));
            llamadas = trazaarchivos::leer(c.traza);
        }
        const QStringList paradas = trazaarchivos::paradas(llamadas);
        QVERIFY(paradas.size() > 40);
        for (const QString &parada : std::as_const(paradas)) {
            Carpeta c;
            QVERIFY(c.env.valido());
            QCOMPARE(c.registrar(parada), QStringLiteral("matado"));
            auto db = c.env.abrir();
            c.siguienteCorrida(*db);
            const int filas = filasSpool(*db);
            const QStringList estado = c.estado();
            QVERIFY2((filas == 1 && estado == kEntera) || (filas == 0 && estado == kNada),
                     qPrintable(parada + QStringLiteral(": ") + QString::number(filas) + QStringLiteral(" filas, ")
                                + estado.join(QStringLiteral(" | "))));
        }
    }

    // The next registration resolves a killed one before it hands out a
    // name, with no sweep before it: the name the killed run had given is
    // free again, and its files are gone.
    void laRegistracionSiguienteResuelve()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(QStringLiteral("tras\trename\t4\t")), QStringLiteral("matado"));
        QVERIFY(trazaarchivos::parada(c.traza));
        auto db = c.env.abrir();
        QCOMPARE(registrarGuion(*db, c.rpt, "otro guion"), QStringLiteral("00000001.PRN"));
        QCOMPARE(c.estado(), QStringList({"RPT/00000001.PRN: otro guion", "RPT/0951199800A1.txt: texto anterior",
                                          "TMP/0951199800A1.TXT: copia anterior"}));
        QCOMPARE(filasSpool(*db), 1);
    }

    // Where the file system gives no hard links the file a registration
    // replaces is kept as a copy of its bytes, and comes back from it when
    // the run is killed before its COMMIT.
    void sinEnlacesDuros()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$"), QStringLiteral("link\t1\t.ant$\t1")),
                 QStringLiteral("matado"));
        QVERIFY(trazaarchivos::parada(c.traza));
        const QList<trazaarchivos::Llamada> t = trazaarchivos::leer(c.traza);
        QVERIFY(std::any_of(t.begin(), t.end(), [](const trazaarchivos::Llamada &l) { return l.nombre == QLatin1String("fallo"); }));
        auto db = c.env.abrir();
        c.siguienteCorrida(*db);
        QCOMPARE(filasSpool(*db), 0);
        QCOMPARE(c.estado(), kNada);
    }

    // A call that fails while the run lives (a disk error, a full disk, no
    // access): the run reports it with the runtime's number for its cause
    // and itself takes back everything, journal included.
    void falloDelSistema_data()
    {
        QTest::addColumn<QString>("fallo");   // the call made to fail (trazaarchivos.cpp)
        QTest::addColumn<int>("numero");
        QTest::newRow("la carpeta de informes no se sincroniza") << "fsync\t1\tRPT$\t5" << 57;
        QTest::newRow("el diario no se escribe: disco lleno") << "write\t1\t.dia$\t28" << 61;
        QTest::newRow("el diario no se sincroniza") << "fsync\t1\t.dia$\t5" << 57;
        QTest::newRow("sin copia de lo reemplazado") << "link\t1\t.ant$\t13" << 75;
        QTest::newRow("el documento no toma su nombre") << "rename\t1\tPR0003_1.pdf$\t5" << 57;
    }
    void falloDelSistema()
    {
        QFETCH(QString, fallo);
        QFETCH(int, numero);
        Carpeta c;
        QVERIFY(c.env.valido());
        const QString salida = c.registrar(QString(), fallo);
        QVERIFY2(salida.startsWith(QStringLiteral("2 %1 ").arg(numero)), qPrintable(salida));
        auto db = c.env.abrir();
        QCOMPARE(filasSpool(*db), 0);
        QCOMPARE(c.estado(), kNada);
    }

    // A COMMIT that reports an error once the registration is stored (its
    // folder could not be synced after SQLite removed its journal): the
    // registration stands, reported as done with the error in the log; the
    // same when the error comes from the disk in a real run. When whether
    // it was stored cannot be read, the files stay with their journal and
    // the next run decides by the record.
    void commitConErrorTrasGuardar_data()
    {
        QTest::addColumn<bool>("legible");   // the record can be read after the error
        QTest::newRow("lo guardado se lee") << true;
        QTest::newRow("no se puede leer") << false;
    }
    void commitConErrorTrasGuardar()
    {
        QFETCH(bool, legible);
        Carpeta c;
        QVERIFY(c.env.valido());
        auto db = c.env.abrir();
        Bitacora bitacora;
        QString archivo;
        int error = 0;
        {
            ErrorTrasGuardar falla(*db, !legible);
            try {
                archivo = c.registrarAqui(*db);
            } catch (const DbError &e) {
                error = e.number;
            }
            QVERIFY(falla.ocurrio);
        }
        const QStringList entera = {"RPT/00000001.PRN: guion nuevo", "RPT/0951199800A1.txt: texto nuevo",
                                    "TMP/0951199800A1.TXT: copia nueva"};
        QCOMPARE(filasSpool(*db), 1);
        QStringList nombrados = c.estado();
        nombrados.removeIf([](const QString &l) { return l.contains(QLatin1String(".qx-temporales/")); });
        QCOMPARE(nombrados, entera);
        // Whether the COMMIT reached the disk is told by the record at the
        // next run: the journal and the copies of the replaced files stay.
        const QStringList quedan = diarios(c.rpt);
        QCOMPARE(quedan.size(), 1);
        QCOMPARE(c.estado().filter(QStringLiteral(".ant: ")).size(), 2);
        if (legible) {
            QCOMPARE(error, 0);
            QCOMPARE(archivo, QStringLiteral("00000001.PRN"));
            QVERIFY2(bitacora.nombra(QStringLiteral("Error de disco")), qPrintable(bitacora.lineas.join('\n')));
        } else {
            QCOMPARE(error, 3043);
            QVERIFY2(bitacora.nombra(claveDe(quedan.first())), qPrintable(bitacora.lineas.join('\n')));
        }
        c.siguienteCorrida(*db);
        QCOMPARE(c.estado(), entera);
        QCOMPARE(registrarGuion(*db, c.rpt, "otro guion"), QStringLiteral("00000002.PRN"));
    }

    void commitConErrorDeDisco()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        // SQLite syncs the database's folder when its journal is made, and
        // again once it is removed: that second sync fails.
        const QString base = QFileInfo(c.env.rutaBase).absolutePath();
        const QString salida = c.registrar(QString(), QStringLiteral("fsync\t4\t%1$\t5").arg(base));
        QVERIFY2(salida.startsWith(QLatin1String("0 ")) && salida.contains(QLatin1String("00000001.PRN")), qPrintable(salida));
        const QList<trazaarchivos::Llamada> t = trazaarchivos::leer(c.traza);
        QVERIFY(std::any_of(t.begin(), t.end(), [&](const trazaarchivos::Llamada &l) {
            return l.nombre == QLatin1String("fallo") && l.a == base;
        }));
        auto db = c.env.abrir();
        QCOMPARE(filasSpool(*db), 1);
        QStringList nombrados = c.estado();
        nombrados.removeIf([](const QString &l) { return l.contains(QLatin1String(".qx-temporales/")); });
        QCOMPARE(nombrados, kEntera);
        QCOMPARE(diarios(c.rpt).size(), 1);
        c.siguienteCorrida(*db);
        QCOMPARE(c.estado(), kEntera);
    }

    // A journal rewritten after its run was killed (by someone who can
    // write it), so that a run obeying it would remove, move or overwrite a
    // file of the user's: a name that leaves its folder, a source that is no
    // temporary file, a line break in a name, another database's key, a
    // size no journal has. The journal is left as it is, the log names it
    // once, on one line, the user's file stays as it was, and the next
    // registration goes on. A journal that names the user's file through a
    // link under a name it gave is obeyed, and the link is not followed;
    // another account's temporaries beside this one's are not looked in.
    void diarioAlterado_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("parada");
        QTest::addColumn<QString>("dice");   // what the log says of it ("" nothing)
        const QString antesDelCommit = QStringLiteral("antes\tunlink\t2\t-journal$");
        const QString trasElCommit = QStringLiteral("tras\tunlink\t2\t-journal$");
        QTest::newRow("un destino con ..") << "subir" << antesDelCommit << "no es el de un archivo de su carpeta";
        QTest::newRow("un origen que no es temporal, ya confirmado")
            << "origen" << trasElCommit << "no es un temporal de la carpeta";
        QTest::newRow("un salto de línea en un nombre") << "salto" << antesDelCommit << "00000001\\x0A.PRN";
        QTest::newRow("de otra base de datos") << "base" << antesDelCommit << "es de otra base de datos";
        QTest::newRow("del tamaño de un GiB") << "enorme" << antesDelCommit << "mide 1073741824 bytes";
        QTest::newRow("un enlace al archivo del usuario bajo un nombre dado") << "enlace" << antesDelCommit << "";
        QTest::newRow("las temporales de otra cuenta") << "ajenas" << antesDelCommit << "";
    }
    void diarioAlterado()
    {
        QFETCH(QString, cambio);
        QFETCH(QString, parada);
        QFETCH(QString, dice);
        const bool ajenas = cambio == QLatin1String("ajenas");
        if (ajenas && ::geteuid() != 0)
            QSKIP("needs root, to give a folder to another account");
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(parada), QStringLiteral("matado"));
        const QStringList quedan = diarios(c.rpt);
        QCOMPARE(quedan.size(), 1);
        QString diario = quedan.first();
        const QString importante = cambio == QLatin1String("subir") ? c.env.sysPath + QStringLiteral("usuario/importante.txt")
                                                                   : c.rpt + QStringLiteral("importante.txt");
        QVERIFY(QDir().mkpath(QFileInfo(importante).path()));
        poner(importante, "del usuario");
        const QByteArray idImportante = identidad(importante);
        const QByteArray huella = huellaDe(importante);
        if (ajenas) {
            // The same journal, made to name the user's file, in another
            // account's temporaries beside this one's.
            const QString suyas = c.rpt + QStringLiteral(".qx-temporales-9");
            QVERIFY(QDir().mkpath(suyas));
            const QString suyo = suyas + QLatin1Char('/') + QFileInfo(diario).fileName();
            QVERIFY(QFile::copy(diario, suyo));
            diario = suyo;
            for (const QString &e : {suyo, suyas})
                QCOMPARE(::chown(QFile::encodeName(e).constData(), uid_t(otracuenta::kNadie), gid_t(otracuenta::kNadie)), 0);
            QCOMPARE(::chmod(QFile::encodeName(suyas).constData(), 0700), 0);
        }
        if (cambio == QLatin1String("subir") || ajenas) {
            reescribir(diario, [&](QList<QByteArray> &l) {
                const QByteArray nombre = ajenas ? "importante.txt" : "..%2Fusuario%2Fimportante.txt";
                return cambiar(l, "NUEVO", "00000001.PRN", 3, nombre + ' ' + huella);
            });
        } else if (cambio == QLatin1String("origen")) {
            reescribir(diario, [&](QList<QByteArray> &l) {
                return cambiar(l, "NUEVO", "00000001.PRN", 1, "C importante.txt robado.txt " + huella);
            });
        } else if (cambio == QLatin1String("salto")) {
            reescribir(diario, [&](QList<QByteArray> &l) { return cambiar(l, "NUEVO", "00000001.PRN", 3, "00000001%0A.PRN"); });
        } else if (cambio == QLatin1String("base")) {
            reescribir(diario, [&](QList<QByteArray> &l) {
                return cambiar(l, "QX-DIARIO", "", 2, "0123456789abcdef0123456789abcdef");
            });
        } else if (cambio == QLatin1String("enorme")) {
            QVERIFY(QFile::resize(diario, qint64(1) << 30));
        } else if (cambio == QLatin1String("enlace")) {
            // The new text's name now a link to the user's file, whose bytes
            // the journal says it put there.
            const QString texto = c.rpt + QStringLiteral("0951199800A1.txt");
            reescribir(diario, [&](QList<QByteArray> &l) { return cambiar(l, "REEMPLAZA", "0951199800A1.txt", 4, huella); });
            QVERIFY(QFile::remove(texto) && QFile::link(importante, texto));
        }
        if (QTest::currentTestFailed())
            return;
        const QByteArray alterado = cambio == QLatin1String("enorme") ? QByteArray() : leer(diario);
        auto db = c.env.abrir();
        Bitacora bitacora;
        c.siguienteCorrida(*db);
        QVERIFY(!registrarGuion(*db, c.rpt, "otro guion").isEmpty());
        QCOMPARE(leer(importante), QByteArray("del usuario"));
        QCOMPARE(identidad(importante), idImportante);
        if (cambio == QLatin1String("enlace")) {
            QCOMPARE(QFileInfo(c.rpt + QStringLiteral("0951199800A1.txt")).symLinkTarget(), importante);
            QCOMPARE(diarios(c.rpt), QStringList());
            return;
        }
        if (cambio == QLatin1String("enorme"))
            QCOMPARE(QFileInfo(diario).size(), qint64(1) << 30);
        else
            QCOMPARE(leer(diario), alterado);
        const QStringList dichas = bitacora.lineas.filter(dice.isEmpty() ? QFileInfo(diario).fileName() : dice);
        QCOMPARE(dichas.size(), dice.isEmpty() ? 0 : 1);
        for (const QString &l : bitacora.lineas)
            QVERIFY2(!l.contains(QLatin1Char('\n')) && !l.contains(QChar(0)), qPrintable(l));
        if (!dice.isEmpty())
            QVERIFY2(dichas.first().contains(QDir(c.rpt).relativeFilePath(diario).section(QLatin1Char('/'), -1)), qPrintable(dichas.first()));
    }

    // A report folder an office shares, open to all (1777): another
    // account's killed print leaves its temporaries and its journal there,
    // and the journal is then made to name a file of this user's in that
    // folder, one the other account cannot even read. This user's runs
    // neither read nor write in the other account's temporaries: they keep
    // their own, and the file stays.
    void diarioDeOtraCuenta()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        if (const QString no = c.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        const int nadie = otracuenta::kNadie;
        pegajosa(c, nadie);
        const QString secreto = c.rpt + QStringLiteral("secreto.txt");
        poner(secreto, "de root");
        QCOMPARE(::chmod(QFile::encodeName(secreto).constData(), 0600), 0);
        const QByteArray idSecreto = identidad(secreto);

        QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$"), QString(), nadie), QStringLiteral("matado"));
        const QStringList quedan = diarios(c.rpt);
        QCOMPARE(quedan.size(), 1);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(quedan.first()).constData(), &st), 0);
        QCOMPARE(int(st.st_uid), nadie);
        reescribir(quedan.first(), [&](QList<QByteArray> &l) {
            return cambiar(l, "NUEVO", "00000001.PRN", 3, "secreto.txt " + huellaDe(secreto));
        });
        if (QTest::currentTestFailed())
            return;
        const QByteArray alterado = leer(quedan.first());

        auto db = c.env.abrir();
        c.siguienteCorrida(*db);
        QVERIFY(!registrarGuion(*db, c.rpt, "guion de root").isEmpty());
        QCOMPARE(leer(secreto), QByteArray("de root"));
        QCOMPARE(identidad(secreto), idSecreto);
        QCOMPARE(leer(quedan.first()), alterado);
        const QString propia = c.rpt + QStringLiteral(".qx-temporales-0");
        QCOMPARE(carpetaComo(propia), QStringLiteral("0 700"));
        QCOMPARE(QDir(propia).entryList({QStringLiteral(".qx-*.dia"), QStringLiteral(".qx-*.tmp")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A sticky folder (1777) shared by several accounts where another
    // account made, before this one's first run, a folder under every
    // temporaries name this account would use: this account's runs make
    // their own under the next name and print, and leave the other's alone.
    void nombresTomadosPorOtraCuenta()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        if (const QString no = c.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        pegajosa(c, otracuenta::kNadie);
        const QString propio = QStringLiteral(".qx-temporales-%1").arg(otracuenta::kNadie);
        QStringList tomadas;
        for (const QString &carpeta : {c.rpt, c.tmp}) {
            for (const QString &nombre : {QStringLiteral(".qx-temporales"), propio}) {
                const QString ruta = carpeta + nombre;
                QVERIFY(QDir().mkpath(ruta));
                QCOMPARE(::chown(QFile::encodeName(ruta).constData(), uid_t(otracuenta::kOtra), gid_t(otracuenta::kOtra)), 0);
                QCOMPARE(::chmod(QFile::encodeName(ruta).constData(), 0700), 0);
                tomadas << ruta;
            }
        }
        QCOMPARE(c.registrar(QString(), QString(), otracuenta::kNadie), QStringLiteral("0 "));
        QCOMPARE(c.siguiente(otracuenta::kNadie),
                 QStringLiteral("0 "));
        auto db = c.env.abrir();
        QCOMPARE(filasSpool(*db), 1);
        QStringList nombrados = c.estado();
        QCOMPARE(nombrados, kEntera);
        for (const QString &carpeta : {c.rpt, c.tmp}) {
            const QString suya = carpeta + propio + QStringLiteral("-2");
            QCOMPARE(carpetaComo(suya), QStringLiteral("%1 700").arg(otracuenta::kNadie));
            QCOMPARE(testdb::archivos(carpeta).filter(QFileInfo(suya).fileName() + QLatin1Char('/')), QStringList());
        }
        for (const QString &ruta : std::as_const(tomadas))
            QCOMPARE(carpetaComo(ruta), QStringLiteral("%1 700").arg(otracuenta::kOtra));
    }

    // A sticky folder (1777) where another account put a link or a folder
    // under the next spool name (only it may remove them there): this
    // account's print passes over that number, and what is there stays.
    void numeroTomadoPorOtraCuenta_data()
    {
        QTest::addColumn<bool>("enlace");
        QTest::newRow("un enlace simbólico") << true;
        QTest::newRow("una carpeta") << false;
    }
    void numeroTomadoPorOtraCuenta()
    {
        QFETCH(bool, enlace);
        Carpeta c;
        QVERIFY(c.env.valido());
        if (const QString no = c.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        pegajosa(c, otracuenta::kNadie);
        const QString tomado = c.rpt + QStringLiteral("00000001.PRN");
        if (enlace)
            QVERIFY(QFile::link(c.env.sysPath + QStringLiteral("otro.txt"), tomado));
        else
            QVERIFY(QDir().mkdir(tomado));
        QCOMPARE(::lchown(QFile::encodeName(tomado).constData(), uid_t(otracuenta::kNadie), gid_t(otracuenta::kNadie)), 0);
        auto db = c.env.abrir();
        QCOMPARE(registrarComo(c, otracuenta::kOtra), QStringLiteral("00000002.PRN"));
        QCOMPARE(leer(c.rpt + QStringLiteral("00000002.PRN")), QByteArray("guion de la otra"));
        QCOMPARE(enlace ? QFileInfo(tomado).isSymLink() : QFileInfo(tomado).isDir(), true);
        QCOMPARE(filasSpool(*db), 1);
    }

    // A sticky folder (1777) where another account's run was killed while
    // it registered, leaving its script under the spool name (only its
    // owner may rename or remove it there): this account's print passes
    // over that number; the leftover stays for its owner's next run, which
    // takes it back. The same where the report folder is this account's
    // own and the leftover is closed to others (a run under umask 077): a
    // file it can neither read nor keep a copy of is passed over too.
    void guionDeOtraCuentaMatada_data()
    {
        QTest::addColumn<bool>("carpetaPropia");
        QTest::newRow("carpeta de otra cuenta") << false;
        QTest::newRow("carpeta propia, el guion cerrado") << true;
    }
    void guionDeOtraCuentaMatada()
    {
        QFETCH(bool, carpetaPropia);
        Carpeta c;
        QVERIFY(c.env.valido());
        if (const QString no = c.abrirAOtras(); !no.isEmpty())
            QSKIP(qPrintable(no));
        pegajosa(c, otracuenta::kNadie);
        QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$"), QString(), otracuenta::kNadie),
                 QStringLiteral("matado"));
        const QString suyo = c.rpt + QStringLiteral("00000001.PRN");
        QCOMPARE(leer(suyo), QByteArray("guion nuevo"));
        if (carpetaPropia) {
            QCOMPARE(::chown(QFile::encodeName(c.rpt).constData(), uid_t(otracuenta::kOtra), gid_t(otracuenta::kOtra)), 0);
            QCOMPARE(::chmod(QFile::encodeName(suyo).constData(), 0600), 0);
        }
        // Opened here first, so that the killed run's rollback journal
        // (another account's file in a sticky folder) is dealt with.
        auto db = c.env.abrir();
        QCOMPARE(registrarComo(c, otracuenta::kOtra), QStringLiteral("00000002.PRN"));
        QCOMPARE(leer(suyo), QByteArray("guion nuevo"));
        QCOMPARE(c.siguiente(otracuenta::kNadie),
                 QStringLiteral("0 "));
        QVERIFY(!QFile::exists(suyo));
        QCOMPARE(leer(c.rpt + QStringLiteral("00000002.PRN")), QByteArray("guion de la otra"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT Archivo FROM SPOOL")).toString(), QStringLiteral("00000002.PRN"));
        QCOMPARE(filasSpool(*db), 1);
    }

    // A temporaries name that is a link, a file, or a folder of ours that
    // other accounts could write in (as an earlier version made it, as open
    // as its folder): the link is never written through, and neither is
    // the open folder, whose mode the run leaves as it found it: the run
    // makes a closed one of its own under the next name.
    void subcarpetaComoSeEncuentra_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<QString>("usada");   // the temporaries' name the files go to
        QTest::newRow("un enlace simbólico") << "enlace" << QStringLiteral(".qx-temporales-%1").arg(::geteuid());
        QTest::newRow("propia, abierta a otras cuentas") << "abierta" << QStringLiteral(".qx-temporales-%1").arg(::geteuid());
        QTest::newRow("un archivo") << "archivo" << QStringLiteral(".qx-temporales-%1").arg(::geteuid());
    }
    void subcarpetaComoSeEncuentra()
    {
        QFETCH(QString, que);
        QFETCH(QString, usada);
        QTemporaryDir dir;
        const QString carpeta = dir.filePath(QStringLiteral("RPT"));
        const QString otra = dir.filePath(QStringLiteral("otra"));
        const QString sub = carpeta + QStringLiteral("/.qx-temporales");
        QVERIFY(QDir().mkpath(carpeta) && QDir().mkpath(otra));
        if (que == QLatin1String("enlace"))
            QVERIFY(QFile::link(otra, sub));
        else if (que == QLatin1String("abierta"))
            QVERIFY(QDir().mkpath(sub) && ::chmod(QFile::encodeName(sub).constData(), 0777) == 0);
        else
            poner(sub, "un archivo del usuario");
        {
            ArchivoTemporal t(carpeta);
            t.escribir("temporal");
            QCOMPARE(QFileInfo(t.ruta()).absolutePath(), carpeta + QLatin1Char('/') + usada);
            struct stat st {};
            QCOMPARE(::lstat(QFile::encodeName(carpeta + QLatin1Char('/') + usada).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        if (que == QLatin1String("abierta"))
            QCOMPARE(carpetaComo(sub), QStringLiteral("%1 777").arg(::geteuid()));
        QCOMPARE(QDir(otra).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        if (que == QLatin1String("archivo"))
            QCOMPARE(leer(sub), QByteArray("un archivo del usuario"));
    }

    // A journal that another run holds for a moment when a registration
    // resolves (a run finishing its own after its commit, or a look) is
    // waited for, not passed over.
    void diarioRetenidoUnMomento()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$")), QStringLiteral("matado"));
        const QStringList quedan = diarios(c.rpt);
        QCOMPARE(quedan.size(), 1);
        const int otro = ::open(QFile::encodeName(quedan.first()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(otro >= 0);
        QCOMPARE(::flock(otro, LOCK_EX | LOCK_NB), 0);
        std::thread suelta([otro] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::close(otro);
        });
        auto db = c.env.abrir();
        const QString nombre = registrarGuion(*db, c.rpt, "otro guion");
        suelta.join();
        QCOMPARE(nombre, QStringLiteral("00000001.PRN"));
        QCOMPARE(diarios(c.rpt), QStringList());
        c.siguienteCorrida(*db);   // the killed run's temporaries
        QCOMPARE(c.estado(), QStringList({"RPT/00000001.PRN: otro guion", "RPT/0951199800A1.txt: texto anterior",
                                          "TMP/0951199800A1.TXT: copia anterior"}));
    }

    // A name that holds a link (or anything but a file) is not published
    // over: the registration fails, says why, and the link is as it was.
    void destinoEnlaceSimbolico()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        const QString importante = env.sysPath + QStringLiteral("importante.txt");
        const QString texto = rpt + QStringLiteral("0951199800A1.txt");
        poner(importante, "del usuario");
        QVERIFY(QFile::link(importante, texto));
        int numero = 0;
        QString descripcion;
        {
            ArchivoTemporal guion(rpt), nuevo(rpt);
            guion.escribir("guion");
            nuevo.escribir("texto nuevo");
            try {
                CarpetasPublicacion carpetas({rpt});
                fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                    QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                    [&](const QString &nombre, DiarioPublicacion &diario) {
                                        guion.publicar(rpt + nombre, &diario);
                                        nuevo.publicar(texto, &diario);
                                    });
            } catch (const ErrorArchivo &e) {
                numero = e.numero;
                descripcion = e.descripcion;
            }
        }
        QCOMPARE(numero, 75);
        QVERIFY2(descripcion.contains(QLatin1String("0951199800A1.txt")) && descripcion.contains(QLatin1String("enlace")),
                 qPrintable(descripcion));
        QCOMPARE(QFileInfo(texto).symLinkTarget(), importante);
        QCOMPARE(leer(importante), QByteArray("del usuario"));
        QCOMPARE(filasSpool(*db), 0);
        QCOMPARE(contenido(rpt), QStringList{QStringLiteral("0951199800A1.txt")});
    }

    // A file system with neither the no-replace rename nor hard links (a
    // FAT stick as the PDF folder): the printed document's name is reserved
    // with an empty file, written down before it is made; a run killed
    // before the document takes it leaves no empty file under the name once
    // the next run has looked, nor one that announced it and died.
    void sinBanderaNiEnlaces_data()
    {
        QTest::addColumn<QString>("parada");
        QTest::addColumn<bool>("reservada");   // the empty file is there when the run dies
        QTest::newRow("antes de renombrar sobre la reserva") << "antes\trename\t1\tPR0003_1.pdf$" << true;
        QTest::newRow("con la reserva anotada, antes de hacerla") << "tras\twrite\t3\t.dia$" << false;
    }
    void sinBanderaNiEnlaces()
    {
        QFETCH(QString, parada);
        QFETCH(bool, reservada);
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(parada, QStringLiteral("rename\t1\tPR0003_1.pdf$\t22\nlink\t1\tPR0003_1.pdf$\t1")),
                 QStringLiteral("matado"));
        QCOMPARE(QFile::exists(c.tmp + QStringLiteral("PR0003_1.pdf")), reservada);
        if (reservada)
            QCOMPARE(QFileInfo(c.tmp + QStringLiteral("PR0003_1.pdf")).size(), qint64(0));
        auto db = c.env.abrir();
        c.siguienteCorrida(*db);
        QCOMPARE(filasSpool(*db), 0);
        QCOMPARE(c.estado(), kNada);
    }

    // The host folder on an office's network share, whose mount shows
    // every entry as root's with mode 0777 and refuses chmod: prints and
    // receipts work there, for an ordinary account as for root, again and
    // again; a run killed while it named its files, or after its COMMIT,
    // ends whole or gone at the next run; and a journal there rewritten to
    // name a file of the share outside the run's folders is left as it is,
    // the file untouched.
    void enCompartida_data()
    {
        QTest::addColumn<int>("uid");   // -1: this process's account, root
        QTest::addColumn<QString>("caso");
        const struct {
            const char *nombre;
            int uid;
        } cuentas[] = {{"root", -1}, {"una cuenta cualquiera", otracuenta::kNadie}};
        for (const auto &c : cuentas) {
            for (const char *caso : {"dos seguidas", "matada al dar un nombre", "matada tras el COMMIT",
                                     "diario que nombra otro archivo de la compartida"})
                QTest::addRow("%s, %s", c.nombre, caso) << c.uid << QString::fromLatin1(caso);
        }
    }
    void enCompartida()
    {
        QFETCH(int, uid);
        QFETCH(QString, caso);
        Carpeta c;
        QVERIFY(c.env.valido());
        if (uid >= 0) {
            if (const QString no = c.abrirAOtras(); !no.isEmpty())
                QSKIP(qPrintable(no));
        }
        if (const QString no = c.compartir(); !no.isEmpty())
            QSKIP(qPrintable(no));
        const QString ajeno = c.sys + QStringLiteral("otra/ajeno.txt");
        QVERIFY(QDir().mkpath(QFileInfo(ajeno).path()));
        poner(ajeno, "de la oficina");
        const QByteArray idAjeno = identidad(ajeno);
        if (caso == QLatin1String("dos seguidas")) {
            QCOMPARE(c.registrar(QString(), QString(), uid), QStringLiteral("0 "));
            QCOMPARE(registrarComo(c, uid), QStringLiteral("00000002.PRN"));
            QCOMPARE(c.siguiente(uid), QStringLiteral("0 "));
            QStringList entera = kEntera;
            entera.insert(1, QStringLiteral("RPT/00000002.PRN: guion de la otra"));
            QCOMPARE(c.estado(), entera);
        } else if (caso == QLatin1String("diario que nombra otro archivo de la compartida")) {
            QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$"), QString(), uid), QStringLiteral("matado"));
            const QStringList quedan = diarios(c.rpt);
            QCOMPARE(quedan.size(), 1);
            reescribir(quedan.first(), [&](QList<QByteArray> &l) {
                return cambiar(l, "NUEVO", "00000001.PRN", 3, "..%2Fotra%2Fajeno.txt " + huellaDe(ajeno));
            });
            if (QTest::currentTestFailed())
                return;
            const QByteArray alterado = leer(quedan.first());
            const QString salida = c.siguiente(uid);
            QVERIFY2(salida.startsWith(QLatin1String("0 ")) && salida.contains(QFileInfo(quedan.first()).fileName()),
                     qPrintable(salida));
            QCOMPARE(leer(quedan.first()), alterado);
            QCOMPARE(leer(ajeno), QByteArray("de la oficina"));
            QCOMPARE(identidad(ajeno), idAjeno);
            QCOMPARE(registrarComo(c, uid), QStringLiteral("00000001.PRN"));
            QCOMPARE(leer(ajeno), QByteArray("de la oficina"));
        } else {
            const bool tras = caso == QLatin1String("matada tras el COMMIT");
            QCOMPARE(c.registrar(tras ? QStringLiteral("tras\tunlink\t2\t-journal$") : QStringLiteral("tras\trename\t2\t"),
                                 QString(), uid),
                     QStringLiteral("matado"));
            QCOMPARE(c.siguiente(uid), QStringLiteral("0 "));
            QCOMPARE(c.estado(), tras ? kEntera : kNada);
            QCOMPARE(filasSpool(*Database::open(c.base())), tras ? 1 : 0);
        }
    }

    // Another database named by the settings between a run killed just
    // after (or just before) its COMMIT and the next run: a second database
    // of the same taxpayers, made apart. A run on it leaves the first's
    // journals as they are, and the copies of what they replaced, and says
    // so once; the first's next run finds its print whole (or gone, the
    // earlier text and copy back). The first database restored from a byte
    // copy of itself after the kill (a backup put back, the file moved to
    // another disk: another inode) is the same database: its next run
    // resolves them.
    void otraBaseDeDatos_data()
    {
        QTest::addColumn<bool>("restaurada");
        QTest::addColumn<bool>("trasCommit");
        QTest::newRow("una base nueva, tras el commit") << false << true;
        QTest::newRow("una base nueva, antes del commit") << false << false;
        QTest::newRow("la misma, restaurada de una copia, tras el commit") << true << true;
        QTest::newRow("la misma, restaurada de una copia, antes del commit") << true << false;
    }
    void otraBaseDeDatos()
    {
        QFETCH(bool, restaurada);
        QFETCH(bool, trasCommit);
        Carpeta c;
        QVERIFY(c.env.valido());
        // The registration's is the second COMMIT of a new database: the
        // first gives it its identifier.
        const QString momento = trasCommit ? QStringLiteral("tras") : QStringLiteral("antes");
        QCOMPARE(c.registrar(momento + QStringLiteral("\tunlink\t2\t-journal$")), QStringLiteral("matado"));
        QCOMPARE(diarios(c.rpt).size(), 1);
        QCOMPARE(diarios(c.tmp).size(), 1);
        if (restaurada) {
            const QString copia = c.env.rutaBase + QStringLiteral(".copia");
            QVERIFY(QFile::copy(c.env.rutaBase, copia));
            const QByteArray antes = identidad(c.env.rutaBase);
            QCOMPARE(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(c.env.rutaBase).constData()), 0);
            QVERIFY(identidad(c.env.rutaBase) != antes);
        } else {
            const QString otra = c.sys + QStringLiteral("OTRA.MDB");
            QVERIFY(testdb::crearBase(otra));
            // Each journal told once, as another database's.
            const QString salida = c.siguiente(-1, otra);
            QVERIFY2(salida.startsWith(QLatin1String("0 ")) && salida.count(QLatin1String("es de otra base de datos")) == 2,
                     qPrintable(salida));
            QCOMPARE(diarios(c.rpt).size(), 1);
            QCOMPARE(diarios(c.tmp).size(), 1);
            QStringList nombrados = c.estado();
            nombrados.removeIf([](const QString &l) { return l.contains(QLatin1String(".qx-temporales/")); });
            QCOMPARE(nombrados, kEntera);
            // Nothing was written to the other database: it has had no print.
            QCOMPARE(registro::fLeer(*Database::open(otra)).base, QByteArray());
        }
        auto db = c.env.abrir();
        Bitacora bitacora;
        c.siguienteCorrida(*db);
        QCOMPARE(c.estado(), trasCommit ? kEntera : kNada);
        QCOMPARE(filasSpool(*db), trasCommit ? 1 : 0);
        QCOMPARE(bitacora.lineas, QStringList());
    }

    // A COMMIT that reports an error once its rows are stored (its folder's
    // sync failed), and then does not survive: a power cut leaves the
    // database as it was before the run. The run reports the print as done,
    // but keeps its journal and the copies of what it replaced; the next
    // run reads that the record is not there and puts the earlier receipt
    // back.
    void commitDeshecho()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        conIdentificador(*c.env.abrir());   // as after any earlier print
        const QString antes = c.env.rutaBase + QStringLiteral(".antes");
        QVERIFY(QFile::copy(c.env.rutaBase, antes));
        QString archivo;
        {
            auto db = c.env.abrir();
            ErrorTrasGuardar falla(*db, false);
            Bitacora bitacora;
            archivo = c.registrarAqui(*db);
            QVERIFY(falla.ocurrio);
            QVERIFY(bitacora.nombra(QStringLiteral("Error de disco")));
        }
        QCOMPARE(archivo, QStringLiteral("00000001.PRN"));
        // The power cut: the database's file as it was (the same file).
        {
            QFile f(c.env.rutaBase);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray bytes = leer(antes);
            QCOMPARE(f.write(bytes), bytes.size());
        }
        auto db = c.env.abrir();
        QCOMPARE(filasSpool(*db), 0);
        c.siguienteCorrida(*db);
        QCOMPARE(c.estado(), kNada);
        QCOMPARE(registrarGuion(*db, c.rpt, "otro guion"), QStringLiteral("00000001.PRN"));
    }

    // Copies of replaced files whose journal is gone (its run finished, or
    // the journal was removed by hand) are removed by the next run, as
    // orphan temporaries are; one that a living run's journal names stays.
    // An earlier version's copies, named otherwise, go too, unless a journal
    // there cannot be understood (an earlier version's): what it names is
    // not known.
    void copiasHuerfanas_data()
    {
        QTest::addColumn<QByteArray>("ajeno");   // a journal not understood beside them ("" none)
        QTest::newRow("sin diarios de otra versión") << QByteArray();
        QTest::newRow("con un diario de una versión anterior") << QByteArray("QX-DIARIO 3 x\n");
    }
    void copiasHuerfanas()
    {
        QFETCH(QByteArray, ajeno);
        Carpeta c;
        QVERIFY(c.env.valido());
        const QString subRpt = c.rpt + QLatin1String(kNombreTemporales), subTmp = c.tmp + QLatin1String(kNombreTemporales);
        const QString viva = QStringLiteral("0123456789abcdef0123456789abcdef");
        const QString muerta = QStringLiteral("fedcba9876543210fedcba9876543210");
        poner(subRpt + QStringLiteral("/.qx-%1-0.ant").arg(muerta), "copia sin diario");
        poner(subTmp + QStringLiteral("/.qx-%1-1.ant").arg(viva), "copia de una corrida viva");
        poner(subTmp + QStringLiteral("/.qx-3c4d.ant"), "copia de una versión anterior");
        const QString vivo = subTmp + QStringLiteral("/.qx-%1.dia").arg(viva);
        poner(vivo, "QX-DIARIO 4");
        if (!ajeno.isEmpty())
            poner(subTmp + QStringLiteral("/.qx-77.dia"), ajeno);
        const int retenido = ::open(QFile::encodeName(vivo).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(retenido >= 0);
        QCOMPARE(::flock(retenido, LOCK_EX | LOCK_NB), 0);
        auto db = c.env.abrir();
        c.siguienteCorrida(*db);
        ::close(retenido);
        QStringList tmp = {"0951199800A1.TXT", ".qx-temporales/.qx-" + viva + "-1.ant", ".qx-temporales/.qx-" + viva + ".dia"};
        if (!ajeno.isEmpty())
            tmp << ".qx-temporales/.qx-3c4d.ant" << ".qx-temporales/.qx-77.dia";
        QCOMPARE(testdb::archivos(c.rpt), QStringList{"0951199800A1.txt"});
        QCOMPARE(testdb::archivos(c.tmp), tmp);
    }

    // A file put under a name a killed run gave, with other bytes than the
    // run's (the file removed and made again since): it is not what the
    // journal names, and it stays.
    void otroArchivoBajoElNombre()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        QCOMPARE(c.registrar(QStringLiteral("antes\tunlink\t2\t-journal$")), QStringLiteral("matado"));
        const QString guion = c.rpt + QStringLiteral("00000001.PRN");
        QCOMPARE(leer(guion), QByteArray("guion nuevo"));
        QVERIFY(QFile::remove(guion));
        poner(guion, "de quien vino después");
        auto db = c.env.abrir();
        c.siguienteCorrida(*db);
        QCOMPARE(leer(guion), QByteArray("de quien vino después"));
        QCOMPARE(leer(c.rpt + QStringLiteral("0951199800A1.txt")), QByteArray("texto anterior"));
        QCOMPARE(filasSpool(*db), 0);
    }

    // A COMMIT that reports an error once the registration is stored, and
    // another run's registration waiting for the write lock meanwhile: the
    // first run reads its outcome before it lets its journals go, so the
    // other cannot take them in between (nor remove their record), and the
    // print is reported as done, as it is.
    void commitConErrorYOtraEnEspera()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        auto db = c.env.abrir();
        auto otra = c.env.abrir();
        Bitacora bitacora;
        QString archivo;
        int resueltos = -1;
        {
            ErrorTrasGuardar falla(*db, false);
            // The other run takes its turn at the first run's next BEGIN,
            // the read of the outcome.
            db->setFaultHook([&, fila = false](const QString &sql) mutable {
                fila = fila || sql.startsWith(QLatin1String("INSERT INTO SPOOL"));
                falla.fila = fila;
                if (falla.ocurrio && resueltos < 0 && sql.startsWith(QLatin1String("BEGIN")))
                    resueltos = fRecuperarPublicaciones(*otra, QStringList{c.rpt, c.tmp});
            });
            try {
                archivo = c.registrarAqui(*db);
            } catch (const DbError &e) {
                archivo = QString::number(e.number);
            }
            QVERIFY(falla.ocurrio);
        }
        QCOMPARE(resueltos, 0);
        QCOMPARE(archivo, QStringLiteral("00000001.PRN"));
        QVERIFY2(bitacora.nombra(QStringLiteral("quedó registrado y publicado")), qPrintable(bitacora.lineas.join('\n')));
        c.siguienteCorrida(*db);
        QCOMPARE(c.estado(), QStringList({"RPT/00000001.PRN: guion nuevo", "RPT/0951199800A1.txt: texto nuevo",
                                          "TMP/0951199800A1.TXT: copia nueva"}));
        QCOMPARE(filasSpool(*db), 1);
    }

    // The record of a registration stays while one of its journals can
    // remain, also in a folder a run does not publish in (the PDF folder of
    // one account's prints): a run without that folder finishes the
    // journals it sees and keeps the record; a run with it finishes the
    // last one, and removes the record.
    void registroMientrasQuedeUnDiario()
    {
        Carpeta c;
        QVERIFY(c.env.valido());
        const QString pdf = c.env.sysPath + QStringLiteral("PDF/");
        QVERIFY(QDir().mkpath(pdf));
        auto db = c.env.abrir();
        const QString registros = QStringLiteral("SELECT count(*) FROM QX_PUBLICACIONES WHERE Diario NOT LIKE 'BASE %'");
        {
            // Stored though its COMMIT erred: its journals stay, as a kill
            // after the COMMIT leaves them.
            ErrorTrasGuardar falla(*db, false);
            ArchivoTemporal guion(c.rpt), documento(pdf);
            guion.escribir("guion");
            documento.escribir("documento");
            CarpetasPublicacion carpetas({c.rpt, c.tmp, pdf});
            fRegistrarYPublicar(*db, carpetas, QStringLiteral("PR0003"), 6, QStringLiteral("20100066603"),
                                QStringLiteral("USUARIO1"), QStringLiteral("tip_doc_d"),
                                [&](const QString &nombre, DiarioPublicacion &diario) {
                                    guion.publicar(c.rpt + nombre, &diario);
                                    documento.publicar(pdf + QStringLiteral("PR0003_1.pdf"), &diario);
                                });
            QVERIFY(falla.ocurrio);
        }
        QCOMPARE(diarios(c.rpt).size(), 1);
        QCOMPARE(diarios(pdf).size(), 1);
        QCOMPARE(db->scalar(registros).toInt(), 1);
        QCOMPARE(fRecuperarPublicaciones(*db, QStringList{c.rpt, c.tmp}), 1);
        QCOMPARE(db->scalar(registros).toInt(), 1);
        QCOMPARE(registrarGuion(*db, c.rpt, "sin la carpeta"), QStringLiteral("00000002.PRN"));
        QCOMPARE(diarios(pdf).size(), 1);
        QCOMPARE(db->scalar(registros).toInt(), 2);
        // A run that sees where every journal was: both records go.
        QCOMPARE(fRecuperarPublicaciones(*db, QStringList{c.rpt, c.tmp, pdf}), 1);
        QCOMPARE(leer(pdf + QStringLiteral("PR0003_1.pdf")), QByteArray("documento"));
        QCOMPARE(testdb::archivos(pdf), QStringList{"PR0003_1.pdf"});
        QCOMPARE(db->scalar(registros).toInt(), 0);
    }

    // A sticky report folder where another account's file holds the
    // receipt's fixed name (only its owner may replace it there): the
    // registration fails, naming the file and saying whose it is, and
    // nothing changes.
    void nombreFijoDeOtraCuenta()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to give a file to another account");
        Carpeta c;
        QVERIFY(c.env.valido());
        pegajosa(c, otracuenta::kNadie);
        auto db = c.env.abrir();
        QString descripcion;
        try {
            c.registrarAqui(*db);
            QFAIL("the registration went through");
        } catch (const ErrorArchivo &e) {
            QCOMPARE(e.numero, 75);
            descripcion = e.descripcion;
        }
        QVERIFY2(descripcion.contains(QDir::cleanPath(c.rpt + QStringLiteral("0951199800A1.txt")))
                     && descripcion.contains(QLatin1String("de otra cuenta")),
                 qPrintable(descripcion));
        QCOMPARE(c.estado(), kNada);
        QCOMPARE(filasSpool(*db), 0);
    }

    // Where the file system keeps owners, another account's open
    // temporaries folder (as an earlier version made it) is looked into
    // with a file made and removed, to tell it from a share; one such file
    // a killed run left there is removed by the next look, and the folder's
    // mode stays as it was.
    void pruebaDeUnaCorridaMatada()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to give a folder to another account");
        QTemporaryDir dir;
        const QString sub = dir.filePath(QStringLiteral(".qx-temporales"));
        QVERIFY(QDir().mkpath(sub));
        QCOMPARE(::chown(QFile::encodeName(sub).constData(), uid_t(otracuenta::kNadie), gid_t(otracuenta::kNadie)), 0);
        QCOMPARE(::chmod(QFile::encodeName(sub).constData(), 0777), 0);
        poner(sub + QStringLiteral("/.qx-prueba-1a2b.tmp"), QByteArray());
        {
            ArchivoTemporal t(dir.path());
            QCOMPARE(QFileInfo(QFileInfo(t.ruta()).path()).fileName(), QStringLiteral(".qx-temporales-0"));
        }
        QCOMPARE(QDir(sub).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(carpetaComo(sub), QStringLiteral("%1 777").arg(otracuenta::kNadie));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--retener")
        return retener(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && QByteArray(argv[1]) == "--registrar")
        return registrar(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--guion")
        return guion(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--siguiente")
        return siguiente(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TstArchivoSpool t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_archivospool.moc"
