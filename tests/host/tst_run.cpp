// tools/run.sh as its user runs it, up to the start of velantis: a copy of the
// script in a tree of its own whose packages, build and programs are
// stand-ins; the one for velantis writes down how it was started and ends
// with a failure, as velantis does when it refuses the sample folder's name.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool escribir(const QString &ruta, const QByteArray &texto, bool ejecutable = false)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        return false;
    f.close();
    return !ejecutable || f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstRun : public QObject {
    Q_OBJECT

private slots:
    // The sample folder as the user names it, from a folder of the user's
    // that is not the source tree: velantis is started there, with the folders
    // as named (it makes them absolute and makes them itself), and with the
    // words that tell this script's user how to name another folder or user.
    // The script itself makes no folder, so a name velantis refuses leaves
    // nothing behind.
    void inicioDeVelantis_data()
    {
        QTest::addColumn<QString>("muestra");         // VELANTIS_MUESTRA
        QTest::addColumn<QString>("muestraVista");    // how velantis gets it
        QTest::newRow("carpeta en cirílico") << QStringLiteral("@/данные") << QStringLiteral("@/данные");
        QTest::newRow("carpeta relativa") << QStringLiteral("muestra") << QStringLiteral("muestra");
    }
    void inicioDeVelantis()
    {
        QFETCH(QString, muestra);
        QFETCH(QString, muestraVista);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString raiz = QDir(tmp.path()).canonicalPath();
        muestra.replace(QLatin1Char('@'), raiz);
        muestraVista.replace(QLatin1Char('@'), raiz);
        const QString arbol = raiz + QStringLiteral("/fuente");
        const QString usuario = raiz + QStringLiteral("/usuario");
        const QString anotado = raiz + QStringLiteral("/velantis.txt");
        QVERIFY(QDir().mkpath(usuario));
        QVERIFY(QDir().mkpath(arbol + QStringLiteral("/src")));
        QVERIFY(QDir().mkpath(arbol + QStringLiteral("/schema")));
        QVERIFY(QDir().mkpath(arbol + QStringLiteral("/tools")));
        QVERIFY(QFile::copy(QStringLiteral(QX_RUN_SH), arbol + QStringLiteral("/tools/run.sh")));
        QVERIFY(escribir(arbol + QStringLiteral("/CMakeLists.txt"), QByteArray()));
        QVERIFY(escribir(arbol + QStringLiteral("/tools/deps.sh"), "exit 0\n"));
        QVERIFY(escribir(raiz + QStringLiteral("/orden/cmake"), "#!/bin/sh\nexit 0\n", true));
        for (const char *programa : {"Qx381", "0951REP", "libqximpresora.so"})
            QVERIFY(escribir(arbol + QStringLiteral("/build/bin/") + QLatin1String(programa), "#!/bin/sh\nexit 0\n", true));
        QVERIFY(escribir(arbol + QStringLiteral("/build/bin/velantis"),
                         "#!/bin/sh\n{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done;"
                         " printf '%s\\n' \"$QX_WINDIR\" \"$VELANTIS_ORDEN_CARPETA\" \"$VELANTIS_ORDEN_USUARIO\"; } > '"
                             + QFile::encodeName(anotado) + "'\nexit 1\n",
                         true));

        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("PATH"), raiz + QStringLiteral("/orden:") + e.value(QStringLiteral("PATH")));
        e.insert(QStringLiteral("HOME"), raiz);
        e.insert(QStringLiteral("VELANTIS_MUESTRA"), muestra);
        QProcess p;
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(usuario);
        p.start(QStringLiteral("bash"), {arbol + QStringLiteral("/tools/run.sh")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 1);
        // Nothing made under the sample folder's name, where it would lie.
        QVERIFY(!QFileInfo::exists(QDir(usuario).absoluteFilePath(muestra)));
        QVERIFY(!QFileInfo::exists(QDir(arbol).absoluteFilePath(muestra)));

        const QStringList visto = QString::fromUtf8(leer(anotado)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString script = arbol + QStringLiteral("/tools/run.sh");
        QCOMPARE(visto, (QStringList{usuario, QStringLiteral("--muestra"), muestraVista + QStringLiteral("/datos"),
                                     muestraVista + QStringLiteral("/windows/"),
                                     QStringLiteral("VELANTIS_MUESTRA=CARPETA bash ") + script,
                                     QStringLiteral("bash ") + script + QStringLiteral(" --usuario NOMBRE")}));
    }
};

QTEST_GUILESS_MAIN(TstRun)
#include "tst_run.moc"
