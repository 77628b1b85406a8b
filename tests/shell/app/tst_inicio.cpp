// Qx381 as a whole program on a private X server: the host-window check, the
// second-copy check, the main window, and the start without any display.
#include "platform/gui/x11windows.h"
#include "shell/ui/cwindows.h"
#include "testdb.h"
#include "xprueba.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The main window's caption; a visible top-level window with this exact title is what shows that
// Qx381 reached its main window.
const QString kCaption = QStringLiteral("951 Declaración Pago Anual Impuesto a la Renta 3RA. CATEGORIA - 1998 v 2.0");
// The whole line the message log must hold when Qx381 finds no host window; sinPantalla expects
// the same title and text on standard error, joined by ": " instead.
const QString kHost = QStringLiteral("16|Error al ejecutar el módulo|Debe ejecutar este módulo desde el Redizudira del ZRV");
// The one line a second copy logs when the host is there and another copy is already running.
const QString kInstancia = QStringLiteral("64|Declaración Pago Anual Impuesto a la Renta|La Aplicación ya se encuentra en ejecución");
}

// Each case starts Qx381 as a separate process on the private server of m_x, then judges it by its
// exit status and code, by the lines in its message log and by the windows left on the X server.
class TstInicio : public QObject {
    Q_OBJECT
    XvfbPrueba m_x;
    QTemporaryDir m_run;   // lock files of this test only
    // Numbers the logs, one per launch: the first launch writes mensajes-1.log, the next
    // mensajes-2.log, so two copies started in one case never share a log.
    int m_n = 0;

    // A file that is missing or cannot be opened reads as an empty array, so a log that Qx381
    // never wrote counts as no messages.
    QByteArray leer(const QString &ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Empty lines are dropped, so a trailing newline adds no entry and a missing log gives an
    // empty list.
    QStringList mensajes(const QString &log)
    {
        const QString t = QString::fromUtf8(leer(log));
        return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Qx381 with the test hook for its messages; returns the log's path.
    QString lanzar(QProcess &p, const testdb::Entorno &env)
    {
        const QString log = m_run.filePath(QStringLiteral("mensajes-%1.log").arg(++m_n));
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Forcing xcb keeps Qx381 on X even when the environment names another platform, and
        // DISPLAY sends it to the private server rather than the one the test was started under.
        e.insert(QStringLiteral("DISPLAY"), m_x.display());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("QX_MSGBOX_LOG"), log);
        e.insert(QStringLiteral("QX_WINDIR"), env.windir);
        // Every launch gets the same run folder, so copies started within one case see each
        // other's lock files, which the second-copy check relies on.
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run.path());
        p.setProcessEnvironment(e);
        p.setProgram(QStringLiteral(QX_BIN_DIR "/Qx381"));
        // start returns at once; callers wait with waitForFinished or esperarVentana.
        p.start();
        return log;
    }
    // Polls every 100 ms for up to 15 s until a visible top-level window with this title is
    // present (visible true) or gone (visible false), and returns false on timeout; qWait keeps
    // events flowing meanwhile.
    bool esperarVentana(const QString &titulo, bool visible = true)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            if (x11::hasVisibleTopLevel(titulo) == visible)
                return true;
            QTest::qWait(100);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_run.isValid());
        QVERIFY2(QFileInfo(QStringLiteral(QX_BIN_DIR "/Qx381")).isExecutable(), "Qx381 is not built");
        QVERIFY2(m_x.iniciar(), "Xvfb could not be started");
        // Window lookups made by this process also go to the private server; servidorXQueSeVa
        // changes this for a moment and restores it.
        qputenv("DISPLAY", m_x.display().toLocal8Bit());
    }

    // Rows: no window at all, a title that differs only in case, one with a trailing blank, and
    // the exact title left unmapped; each must count as no host.
    void sinHost_data()
    {
        QTest::addColumn<QByteArray>("titulo");
        QTest::addColumn<bool>("mapear");
        QTest::newRow("ninguna ventana") << QByteArray() << false;
        QTest::newRow("minusculas") << QByteArray("velantis") << true;
        QTest::newRow("blanco final") << QByteArray("Velantis ") << true;
        QTest::newRow("sin mapear") << QByteArray("Velantis") << false;
    }
    void sinHost()
    {
        QFETCH(QByteArray, titulo);
        QFETCH(bool, mapear);
        testdb::Entorno env;
        QVERIFY(env.valido());
        // Read before the launch, so the check further down can show the failed start left the
        // settings file byte for byte as it was.
        const QByteArray ini = leer(env.rutaIni);
        std::unique_ptr<VentanaX> host;
        // An empty title means no window is made at all.
        if (!titulo.isEmpty()) {
            host = std::make_unique<VentanaX>(m_x.display(), titulo, mapear);
            QVERIFY(host->valida());
        }
        QProcess p;
        const QString log = lanzar(p, env);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // A normal exit with a non-zero code: Qx381 stopped of its own accord and did not crash.
        QVERIFY(p.exitCode() != 0);
        QCOMPARE(mensajes(log), QStringList{kHost});
        QCOMPARE(leer(env.rutaIni), ini);
        QVERIFY(!x11::hasVisibleTopLevel(kCaption));
    }

    void conHostYSegundaCopia()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        // The exact title, mapped: the one form that the rows of sinHost leave out, so here it
        // counts as the host.
        auto host = std::make_unique<VentanaX>(m_x.display(), "Velantis", true);
        QVERIFY(host->valida());

        QProcess primera;
        const QString logPrimera = lanzar(primera, env);
        // On timeout the first copy's standard error goes into the failure message.
        QVERIFY2(esperarVentana(kCaption), qPrintable(QString::fromUtf8(primera.readAllStandardError())));
        QCOMPARE(primera.state(), QProcess::Running);

        QProcess segunda;
        const QString logSegunda = lanzar(segunda, env);
        QVERIFY(segunda.waitForFinished(20000));
        QVERIFY(segunda.exitCode() != 0);
        // The second copy reports only the running copy, not the host.
        QCOMPARE(mensajes(logSegunda), QStringList{kInstancia});

        // Without the host a second copy hears only of the host.
        host.reset();
        // Waits until the host window has left the server; a third copy started sooner could still
        // find it.
        QVERIFY(esperarVentana(QStringLiteral("Velantis"), false));
        QProcess tercera;
        const QString logTercera = lanzar(tercera, env);
        QVERIFY(tercera.waitForFinished(20000));
        QVERIFY(tercera.exitCode() != 0);
        // With a copy still running but no host, only the host message appears.
        QCOMPARE(mensajes(logTercera), QStringList{kHost});

        // The first copy carried on untouched, and showed nothing.
        QCOMPARE(primera.state(), QProcess::Running);
        QVERIFY(x11::hasVisibleTopLevel(kCaption));
        QVERIFY(mensajes(logPrimera).isEmpty());
        terminar(primera);
    }

    void baseQueNoAbre()
    {
        // As in falloDeConexion of tst_settings, false gives an environment without its database
        // file, so the host check passes and the connection fails.
        testdb::Entorno env(false);
        QVERIFY(env.valido());
        VentanaX host(m_x.display(), "Velantis", true);
        QProcess p;
        const QString log = lanzar(p, env);
        QVERIFY(p.waitForFinished(20000));
        QVERIFY(p.exitCode() != 0);
        const QStringList m = mensajes(log);
        QCOMPARE(m.size(), 1);
        // Only the start is compared: in the settings tests the text after the title carries the
        // database path.
        QVERIFY2(m.first().startsWith(QStringLiteral("0|Error de Conección|")), qPrintable(m.first()));
    }

    // The X server goes away under a running Qx381 (the session ends, the
    // server crashes): Qt ends the program from inside its event loop, and the
    // open database must close before Qt Sql's own state is gone, not crash.
    void servidorXQueSeVa()
    {
        testdb::Entorno env;
        QVERIFY(env.valido());
        // A second Xvfb of this case's own, so ending it leaves m_x running for the other cases.
        auto servidor = std::make_unique<XvfbPrueba>();
        QVERIFY2(servidor->iniciar(), "Xvfb could not be started");
        auto host = std::make_unique<VentanaX>(servidor->display(), "Velantis", true);
        QVERIFY(host->valida());

        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), servidor->display());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("QX_MSGBOX_LOG"), m_run.filePath(QStringLiteral("sin-servidor.log")));
        e.insert(QStringLiteral("QX_WINDIR"), env.windir);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run.path());
        // Qt ends it without its own clean-up, which leaves fontconfig's
        // buffers behind: under the sanitizers only the leak check is off.
        if (e.contains(QStringLiteral("ASAN_OPTIONS")))
            e.insert(QStringLiteral("ASAN_OPTIONS"),
                     e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(QX_BIN_DIR "/Qx381"), {});
        QVERIFY(p.waitForStarted(10000));

        // Its main window is up: the database is open.
        const QByteArray propio = qgetenv("DISPLAY");
        // esperarVentana looks up windows on DISPLAY, so it points at this server only for the
        // wait and is restored before any QVERIFY can return early.
        qputenv("DISPLAY", servidor->display().toLocal8Bit());
        const bool abierta = esperarVentana(kCaption);
        qputenv("DISPLAY", propio);
        QVERIFY2(abierta, qPrintable(QString::fromUtf8(p.readAllStandardError())));

        // The server ends while the host window still exists, so Qx381 loses its display rather
        // than its host.
        servidor.reset();   // the server ends
        host.reset();
        QVERIFY(p.waitForFinished(20000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QVERIFY2(p.exitCode() != 0, qPrintable(err));
    }

    void sinPantalla()
    {
        testdb::Entorno env;
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // No display of any kind and no message log: the message can only reach standard error.
        e.remove(QStringLiteral("DISPLAY"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        e.remove(QStringLiteral("QT_QPA_PLATFORM"));
        e.remove(QStringLiteral("QX_MSGBOX_LOG"));
        e.insert(QStringLiteral("QX_WINDIR"), env.windir);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run.path());
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(QX_BIN_DIR "/Qx381"), {});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY(p.exitCode() != 0);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Error al ejecutar el módulo: Debe ejecutar este módulo desde el Redizudira del ZRV")),
                 qPrintable(err));
    }

    void claseYCierre()
    {
        // The class property as two NUL-terminated strings, instance then class: "prueba" (6+1)
        // and "ClasePrueba" (11+1) make the 19 bytes.
        VentanaX w(m_x.display(), "Ventana de prueba", true, QByteArray("prueba\0ClasePrueba\0", 19));
        QVERIFY(w.valida());
        cWindows v;
        QVERIFY(v.CorreApp(QStringLiteral("Ventana de prueba")));
        // A trailing blank is enough to miss: the title must match exactly.
        QVERIFY(!v.CorreApp(QStringLiteral("Ventana de prueba ")));
        QCOMPARE(v.ClassName(QStringLiteral("Ventana de prueba")), QStringLiteral("ClasePrueba"));
        QCOMPARE(v.ClassName(QStringLiteral("No existe")), QString());

        // A wrong class and a title with no such window must send the test window nothing; the 200
        // ms wait gives a stray close request time to arrive.
        v.CloseApp(QStringLiteral("Ventana de prueba"), QStringLiteral("OtraClase"));
        v.CloseApp(QStringLiteral("Progman"));
        QTest::qWait(200);
        QVERIFY(!w.pidieronCerrar());
        v.CloseApp(QStringLiteral("Ventana de prueba"), QStringLiteral("ClasePrueba"));
        // With the right title and class, the close request must reach the window within 5 s.
        QTRY_VERIFY_WITH_TIMEOUT(w.pidieronCerrar(), 5000);
    }
};

QTEST_GUILESS_MAIN(TstInicio)
#include "tst_inicio.moc"
