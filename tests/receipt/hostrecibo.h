#pragma once
// 0951REP run as the host runs it, against a temporary host folder, at a
// fixed clock (faketime), and what its runs are compared with: the files
// expected (tests/fixtures/receipt) and the host folder's database.
// Link with qxtestsupport and qxplatform.
#include "platform/database.h"
#include "platform/textfile.h"
#include "../support/testdb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>

namespace hostrecibo {

inline const QString kLinea = QStringLiteral("0620100066603    0951199800A00012345");
inline const QString kBase = QStringLiteral("0951199800A00012345");
inline const QString kFuncionRuc = QStringLiteral("REGISTRO UNICO DE CONTRIBUYENTER.U.C.      01");

// What the runs of a test program share: a lock folder of its own
// (runtime), so that other runs of 0951REP on this machine are not taken
// for a second instance, and no printer of any kind. "" when they can run;
// otherwise why not.
inline QString prepararCorridas(const QString &runtime)
{
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qunsetenv("QX_PRINTER_PDF");
    if (QStandardPaths::findExecutable(QStringLiteral("faketime")).isEmpty())
        return QStringLiteral("faketime is needed (Debian package faketime)");
    return QString();
}

struct Corrida {
    int estado = -1;
    QString error;
    QByteArray salida;
};

// What runs, and what its child process does before (becomes another
// account, takes a limit): by default this build's program, nothing before.
// alCerrar: the run starts only once its standard input is closed
// (QProcess::closeWriteChannel), so that runs started one after the other
// begin at the same moment.
struct Arranque {
    QString programa = QStringLiteral(QX_BIN_DIR "/0951REP");
    std::function<void()> antes;
    bool alCerrar = false;
};

// Starts the run of linea in p without waiting for it: several runs at once.
// entorno: the program's environment; reloj false runs it on the real clock,
// without faketime. "" when started, otherwise why not.
inline QString iniciar(QProcess &p, const QString &linea, QProcessEnvironment entorno, bool reloj,
                       const Arranque &a = {})
{
    const QString faketime = QStandardPaths::findExecutable(QStringLiteral("faketime"));
    if (faketime.isEmpty() && reloj)
        return QStringLiteral("faketime is not installed");
    // The clock stopped at that second: a run slowed down (a loaded machine,
    // the sanitizer build) still reads it. Waits run on the monotonic clock,
    // which keeps going.
    entorno.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    p.setProcessEnvironment(entorno);
    if (a.antes)
        p.setChildProcessModifier(a.antes);
    QStringList orden = {a.programa, linea};
    if (reloj)
        orden = QStringList{faketime, QStringLiteral("-f"), QStringLiteral("1999-03-15 10:20:30")} + orden;
    if (a.alCerrar) {
        // The shell waits; the child process modifier may not (QProcess::start
        // waits for the program to be started).
        orden = QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                            QStringLiteral("while read -r _; do :; done; exec \"$@\""), QStringLiteral("sh")}
                + orden;
    }
    p.setProgram(orden.takeFirst());
    p.setArguments(orden);
    p.start();
    return QString();
}

// The end of a run started by iniciar.
inline Corrida terminar(QProcess &p)
{
    Corrida c;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        c.error = QStringLiteral("0951REP did not end");
        return c;
    }
    c.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    c.error = QString::fromUtf8(p.readAllStandardError());
    c.salida = p.readAllStandardOutput();
    return c;
}

// entorno: the program's environment (the test's own by default); reloj
// false runs it on the real clock, without faketime.
inline Corrida correr(const QString &linea, QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment(),
                      bool reloj = true, const Arranque &a = {})
{
    QProcess p;
    if (const QString no = iniciar(p, linea, entorno, reloj, a); !no.isEmpty()) {
        Corrida c;
        c.error = no;
        return c;
    }
    return terminar(p);
}

inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing ") + ruta.toUtf8() + ">";
    return f.readAll();
}

// An expected file (kept as UTF-8 lines) as the program writes it: Windows-1252
// with CR LF; cambios are pairs of texts replaced before.
inline QByteArray esperado(const QString &nombre, const QStringList &cambios = {})
{
    QFile f(QStringLiteral(QX_FIXTURES "/receipt/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing fixture ") + nombre.toUtf8() + ">";
    QString texto = QString::fromUtf8(f.readAll());
    for (int i = 0; i + 1 < cambios.size(); i += 2)
        texto.replace(cambios[i], cambios[i + 1]);
    texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return textfile::toCp1252(texto);
}

inline QByteArray lineasCrLf(const QStringList &lineas)
{
    QByteArray b;
    for (const QString &l : lineas)
        b += l.toLatin1() + "\r\n";
    return b;
}

inline QStringList archivos(const QString &carpeta)
{
    return testdb::archivos(carpeta);
}

// A host folder with its settings file and database.
struct Host {
    testdb::Entorno env;
    std::shared_ptr<Database> db;
    QString rpt, tmp;

    explicit Host(bool conBase = true) : env(conBase)
    {
        rpt = env.sysPath + QStringLiteral("RPT/");
        tmp = env.sysPath + QStringLiteral("TMP/");
        if (env.valido() && conBase)
            db = env.abrir();
    }
    void cab(const QVariant &efectivo, const QVariant &cheque, const QVariant &nroCheque,
             const QVariant &rectifica, const QString &periodo = QStringLiteral("1998"),
             const QString &docId = QStringLiteral("20100066603"))
    {
        db->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, nrocheque,"
                                " cheque, efectivo, rectifica, estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                 {docId, 6, periodo, QStringLiteral("0951"), nroCheque, cheque, efectivo, rectifica});
    }
    void cont(const QString &nombre, const QString &docId = QStringLiteral("20100066603"))
    {
        db->exec(QStringLiteral("INSERT INTO CONT (Tip_doc_d, Doc_id_d, Usuario, Nombre) VALUES (?, ?, ?, ?)"),
                 {6, docId, QStringLiteral("USUARIO1"), nombre});
    }
    void param()
    {
        db->exec(QStringLiteral("INSERT INTO PARAM (NUMERO, ARGUMENTO, FUNCION) VALUES (?, ?, ?)"),
                 {QStringLiteral("044"), QStringLiteral("6"), kFuncionRuc});
    }
    // The usual declaration: paid in cash, its taxpayer and its document type on file.
    void declaracion()
    {
        cab(QStringLiteral("1500000"), QString(), QString(), 0);
        cont(QStringLiteral("  EMPRESA ANDINA S.A.  "));
        param();
    }
    static void poner(const QString &ruta, const QByteArray &datos)
    {
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(datos);
    }
    // The files of the report and temporary folders, hidden ones included,
    // each with its content.
    QStringList recibos() const
    {
        QStringList l;
        for (const QString &carpeta : {rpt, tmp})
            for (const QString &a : archivos(carpeta))
                l << carpeta + a + QStringLiteral(": ") + QString::fromLatin1(leer(carpeta + a));
        return l;
    }
    // An earlier run's receipt under the given base name; what the folders hold.
    QStringList recibosAnteriores(const QString &base) const
    {
        poner(rpt + QStringLiteral("00000001.PRN"), "anterior grafico");
        poner(rpt + base + QStringLiteral(".PRN"), "anterior guion");
        poner(rpt + base + QStringLiteral(".txt"), "anterior texto");
        poner(tmp + base + QStringLiteral(".TXT"), "anterior copia");
        return recibos();
    }
    int filasSpool() const { return db->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt(); }
    // SPOOL rows of another user's reports, with these file names.
    void spoolDeOtro(const QStringList &archivos)
    {
        for (const QString &a : archivos)
            db->exec(QStringLiteral("INSERT INTO SPOOL (CodRep, Secuencia, Archivo, Fecha, Usuario, tip_doc_d,"
                                    " Doc_id_d) VALUES ('PR0003', '000001', ?, '1999-01-02 08:00:00', 'OTRO', 6,"
                                    " '20100066603')"),
                     {a});
    }
    QString traza() const { return env.sysPath + QStringLiteral("Trace.txt"); }
    bool escribirIniSin(const QString &clave)
    {
        QStringList l = {QStringLiteral("[Options]"), QStringLiteral("SysPath=") + env.sysPath,
                         QStringLiteral("DBPath=") + env.dbPath, QStringLiteral("DBName=") + env.dbName,
                         QStringLiteral("SysUser=") + env.usuario};
        l.erase(std::remove_if(l.begin(), l.end(),
                               [&](const QString &s) { return s.startsWith(clave + QLatin1Char('=')); }),
                l.end());
        return textfile::writeLines(env.rutaIni, l);
    }
};

} // namespace hostrecibo
