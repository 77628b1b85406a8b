// Two users with one declaration open, each through a connection of its own
// to the same database file: a save or a validation stores nothing when the
// other changed, deleted or registered the declaration after this window
// read or saved it, and says so; the window keeps its edits and the stored
// rows stay the other user's. Opened again, the declaration saves.
#include "comunpersist.h"
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/comandos/cargar.h"
#include "declaration/core/persistencia/carga.h"
#include "declaration/core/comandos/validacion.h"
#include "platform/msgbox.h"
#include "ventanaprueba.h"
#include "../../support/ayudante.h"
#include "../../support/errorconfirmar.h"
#include "../../support/trazaarchivos.h"
#include <QProcess>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QtTest>

namespace {

const QString kRuc = QStringLiteral("20100070970");

using comunpersist::kEliminada;
using comunpersist::kModificada;
const QString kRegistrada = QStringLiteral(
    "Otro usuario grabó una declaración de este contribuyente después de que usted abrió esta ventana. Para no"
    " reemplazarla, no se ha grabado nada: salga sin grabar y ábrala con la opción modificar declaración.");
const QString kAnexosAjenos = QStringLiteral(
    "Otro usuario está registrando una declaración de este contribuyente y grabó sus anexos después de que usted"
    " abrió esta ventana. Para no tomar ni reemplazar sus importes, no se ha grabado nada: salga sin grabar.");

// What a window says of a write its COMMIT reported an error for, the rows
// found stored: `hecho`, then the error as the disk gave it.
QString avisoAlConfirmar(const QString &hecho)
{
    return hecho
        + QStringLiteral(", pero el disco o la red informó el error 3043 al confirmar los cambios: Error de disco o de"
                         " red (disk I/O error).\nRevise el disco antes de continuar.");
}
const QString kErrorDisco = QStringLiteral("Error de disco o de red (disk I/O error).\n 3043");

QStringList textos(const msg::ScriptedAnswerer &m)
{
    QStringList l;
    for (const msg::ScriptedAnswerer::Shown &s : m.shown())
        l << s.text;
    return l;
}

QString det(const Database &db, const char *casilla)
{
    return db.scalar(QStringLiteral("SELECT i_valor FROM DET WHERE DOC_ID_D=? AND Casilla=?"),
                     {kRuc, QLatin1String(casilla)})
        .toString();
}

// A user's action on the window; true when it reports success.
bool ejecutar(const QString &accion, VentanaPrueba &v, Database &db)
{
    return accion == QLatin1String("validar") ? CmdValidar_Click(v, db) : CmdGrabar_Click(v, db);
}

// A window opened with "Modificar" on the connection given; false when its
// boxes could not be loaded.
bool abierta(VentanaPrueba &v, Database &conexion)
{
    v.modificar(kRuc);
    if (!pCargarCasillas(v, conexion))
        return false;
    v.m.bModificado = false;
    return true;
}

// Helper mode, the program errorDeDiscoAlConfirmar runs: opens the
// declaration stored in the database `base` and saves it twice, a new
// telephone and then box 301 at 2,000. The first save is told as done
// though its COMMIT reported an error; the second stores. Exit status 0, or
// 2 with what failed on standard error.
int grabarDosVeces(const QString &base)
{
    return comoAyudante([&] {
        gsPeriodo = QStringLiteral("1998");
        gsFormulario = QStringLiteral("0951");
        auto propia = Database::open(base);
        gdbBase = propia;
        const auto soltar = qScopeGuard([] { gdbBase.reset(); });
        VentanaPrueba a;
        exigir(abierta(a, *propia), QStringLiteral("the declaration could not be opened"));
        a.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
        {
            msg::ScriptedAnswerer m;
            const bool grabo = CmdGrabar_Click(a, *propia);
            const QStringList t = textos(m);
            const QString dichos = t.join(QStringLiteral(" | "));
            exigir(grabo, QStringLiteral("the first save failed: ") + dichos);
            exigir(t.size() == 2, QStringLiteral("the first save showed: ") + dichos);
            exigir(t.first().startsWith(QStringLiteral("La declaración fue grabada, pero el disco o la red informó el"
                                                       " error 3043 al confirmar los cambios: "))
                       && t.first().endsWith(QStringLiteral("\nRevise el disco antes de continuar.")),
                   QStringLiteral("the first save's warning: ") + t.first());
            exigir(t.at(1) == QLatin1String("Grabada"), QStringLiteral("the first save showed: ") + dichos);
        }
        a.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        const bool grabo = CmdGrabar_Click(a, *propia);
        const QString dichos = textos(m).join(QStringLiteral(" | "));
        exigir(grabo, QStringLiteral("the second save failed: ") + dichos);
        exigir(textos(m) == QStringList{QStringLiteral("Grabada")}, QStringLiteral("the second save showed: ") + dichos);
    });
}

} // namespace

class TstDosSesiones : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;   // user A's connection
    std::shared_ptr<Database> otra; // user B's, to the same file

    // The declaration as a first save left it: telephone 4412345, box 301 1,000.
    void guardada()
    {
        VentanaPrueba v;
        v.nueva(kRuc);
        v.m.setCampo(Campos::TxtTelefono, QStringLiteral("4412345"));
        v.m.setTexto(301, QStringLiteral("1,000"));
        msg::ScriptedAnswerer a;
        QVERIFY(CmdGrabar_Click(v, *db));
    }
    // A window opened with "Modificar" on the connection given.
    static void abrir(VentanaPrueba &v, Database &conexion) { QVERIFY(abierta(v, conexion)); }

    // A window on a new declaration, or on the one guardada() left, whose
    // telephone was changed to 4455667.
    void conTelefonoNuevo(VentanaPrueba &a, bool nueva)
    {
        if (nueva) {
            a.nueva(kRuc);
        } else {
            guardada();
            abrir(a, *db);
        }
        a.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
        a.m.bModificado = true;
    }

private slots:
    void init()
    {
        QVERIFY(comunpersist::iniciar(env, db));
        otra = Database::open(env->rutaBase);
        giEstadoGrabacion = 0;
        giHayInconsistencias = 0;
        gsAceptaInconsistencias.clear();
        db->exec(QStringLiteral("INSERT INTO ERROR (CodError, DescError) VALUES ('0151', 'Grabada')"));
    }
    void cleanup()
    {
        otra.reset();
        comunpersist::terminar(env, db);
    }

    // A changes the telephone and saves; B, who opened the declaration
    // before that save, changes box 301: B's save or validation is refused.
    void otroLaModifico_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::newRow("grabar") << "grabar";
        QTest::newRow("validar") << "validar";
    }
    void otroLaModifico()
    {
        QFETCH(QString, accion);
        guardada();
        VentanaPrueba a, b;
        abrir(a, *db);
        abrir(b, *otra);
        QCOMPARE(b.m.texto(301), QStringLiteral("1,000"));

        a.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
        {
            msg::ScriptedAnswerer m;
            QVERIFY(CmdGrabar_Click(a, *db));
        }
        const QStringList deA = comunpersist::filasDeclaracion(*db, kRuc);

        b.m.setTexto(301, QStringLiteral("2,000"));
        b.m.bModificado = true;
        b.puntero = 11;
        msg::ScriptedAnswerer m;
        QVERIFY(!ejecutar(accion, b, *otra));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kModificada);
        QCOMPARE(m.shown().first().style, 48);
        QCOMPARE(m.shown().first().title, b.caption());
        QCOMPARE(b.puntero, 0);
        // Nothing of B's stored; B's window keeps its edit to save later.
        QCOMPARE(comunpersist::filasDeclaracion(*db, kRuc), deA);
        QCOMPARE(det(*db, "028"), QStringLiteral("4455667"));
        QCOMPARE(det(*db, "301"), QStringLiteral("1000"));
        QVERIFY(b.m.bModificado);
        QCOMPARE(b.m.texto(301), QStringLiteral("2,000"));

        // Opened again, B's change goes in beside A's.
        VentanaPrueba b2;
        abrir(b2, *otra);
        QCOMPARE(b2.m.campo(Campos::TxtTelefono), QStringLiteral("4455667"));
        b2.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m2;
        QVERIFY(ejecutar(accion, b2, *otra));
        QCOMPARE(det(*db, "028"), QStringLiteral("4455667"));
        QCOMPARE(det(*db, "301"), QStringLiteral("2000"));
    }

    // A deletes the declaration (the chooser's "Eliminar") while B has it open.
    void otroLaElimino()
    {
        guardada();
        VentanaPrueba b;
        abrir(b, *otra);
        QVERIFY(fEliminarDeclaracion(*db, kRuc, fDeclaracionLeida(*db, kRuc)).fTextos().isEmpty());
        b.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(!CmdGrabar_Click(b, *otra));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kEliminada);
        QVERIFY(comunpersist::filasDeclaracion(*db, kRuc).isEmpty());
    }

    // Both start a new declaration of the same taxpayer, none stored yet: A
    // saves first, and B's save would replace A's declaration. The bare
    // header an annex calculator leaves before the first save stands for none.
    void otroLaRegistro_data()
    {
        QTest::addColumn<bool>("cabeceraSola");
        QTest::newRow("sin filas") << false;
        QTest::newRow("con la cabecera de un asistente") << true;
    }
    void otroLaRegistro()
    {
        QFETCH(bool, cabeceraSola);
        if (cabeceraSola)
            otra->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, cNumero)"
                                      " VALUES (?, 6, '1998', '0951', '0')"),
                       {kRuc});
        VentanaPrueba a, b;
        a.nueva(kRuc);
        b.nueva(kRuc);
        a.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
        {
            msg::ScriptedAnswerer m;
            QVERIFY(CmdGrabar_Click(a, *db));
        }
        const QStringList deA = comunpersist::filasDeclaracion(*db, kRuc);
        b.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(!CmdGrabar_Click(b, *otra));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kRegistrada);
        QCOMPARE(comunpersist::filasDeclaracion(*db, kRuc), deA);
    }

    // Annex rows without any header, as an older version could leave them
    // when a calculator stored after another user's delete: no declaration.
    // A new one saves over them, as a user alone always could.
    void anexosSinCabecera()
    {
        otra->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist, pago_r)"
                                  " VALUES (?, 6, '1998', '0951', '199805', '3', '9000')"),
                   {kRuc});
        VentanaPrueba a;
        a.nueva(kRuc);
        msg::ScriptedAnswerer m;
        QVERIFY(CmdGrabar_Click(a, *db));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, QStringLiteral("Grabada"));
    }

    // A saves while B's window is being opened, between B's reads of the
    // boxes and of the header. B's window shows one state: either A's save
    // waited for B's reads and failed on the lock, and B's save stores, or
    // it went in, and B's save, made on what B saw before it, is refused.
    void guardadaMientrasSeAbria()
    {
        guardada();
        db->setBusyTimeout(200);
        bool aGrabo = false, disparado = false;
        otra->setFaultHook([&](const QString &sql) {
            if (disparado || !sql.startsWith(QLatin1String("SELECT bcolibrad, nrocheque FROM CAB")))
                return;
            disparado = true;
            VentanaPrueba a;
            abrir(a, *db);
            a.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
            msg::ScriptedAnswerer m;
            aGrabo = CmdGrabar_Click(a, *db);
        });
        VentanaPrueba b;
        abrir(b, *otra);
        otra->setFaultHook({});
        QVERIFY(disparado);
        const QString telefonoVisto = b.m.campo(Campos::TxtTelefono);

        b.m.setTexto(301, QStringLiteral("2,000"));
        b.m.bModificado = true;
        msg::ScriptedAnswerer m;
        const bool bGrabo = CmdGrabar_Click(b, *otra);
        QVERIFY2(aGrabo != bGrabo, aGrabo ? "both saves stored" : "neither save stored");
        if (bGrabo) {
            QCOMPARE(telefonoVisto, QStringLiteral("4412345"));
            QCOMPARE(det(*db, "028"), QStringLiteral("4412345"));
            QCOMPARE(det(*db, "301"), QStringLiteral("2000"));
        } else {
            QCOMPARE(m.shown().first().text, kModificada);
            QCOMPARE(det(*db, "028"), QStringLiteral("4455667"));
            QCOMPARE(det(*db, "301"), QStringLiteral("1000"));
        }
    }

    // One window saving again and again, the other user's window never
    // saving: every save stores. An edit of the annex rows alone (another
    // user's calculator) is a change as any other: the next validation
    // stores nothing, and the rows and the boxes stay as they agreed.
    void sinCambioAjeno()
    {
        guardada();
        VentanaPrueba a, b;
        abrir(a, *db);
        abrir(b, *otra);
        for (const char *t : {"2,000", "3,000"}) {
            a.m.setTexto(301, QLatin1String(t));
            msg::ScriptedAnswerer m;
            QVERIFY(CmdGrabar_Click(a, *db));
            QCOMPARE(m.shown().first().text, QStringLiteral("Grabada"));
        }
        QCOMPARE(det(*db, "301"), QStringLiteral("3000"));
        otra->exec(QStringLiteral("UPDATE ACTA SET saluti='900' WHERE DOC_ID_D=? AND per_pag='199801'"), {kRuc});
        a.m.setTexto(301, QStringLiteral("4,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(!CmdValidar_Click(a, *db));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kModificada);
        QCOMPARE(det(*db, "301"), QStringLiteral("3000"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT saluti FROM ACTA WHERE DOC_ID_D=? AND per_pag='199801'"), {kRuc})
                     .toString(),
                 QStringLiteral("900"));
    }

    // The COMMIT of a save reports an error after its rows are stored (the
    // database folder's sync failing, say). The save happened: the window
    // says so and names the error, so that the user checks the disk; the
    // error goes to the log too, and the window's next save, with nobody
    // else writing, stores what was typed instead of being refused.
    void errorTrasConfirmar_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<QString>("despues");   // what the command says once the write is told
        QTest::newRow("grabar una nueva") << "grabar" << true << "Grabada";
        QTest::newRow("grabar una guardada") << "grabar" << false << "Grabada";
        QTest::newRow("validar una guardada")
            << "validar" << false << "La información de la declaración no presenta inconsistencias.";
    }
    void errorTrasConfirmar()
    {
        QFETCH(QString, accion);
        QFETCH(bool, nueva);
        QFETCH(QString, despues);
        VentanaPrueba a;
        conTelefonoNuevo(a, nueva);
        {
            ErrorAlConfirmar error(*db);
            msg::ScriptedAnswerer m;
            QVERIFY(ejecutar(accion, a, *db));
            QVERIFY(error.ocurrio);
            QCOMPARE(textos(m), (QStringList{avisoAlConfirmar(QStringLiteral("La declaración fue grabada")), despues}));
            QCOMPARE(m.shown().first().style, 48);
            QCOMPARE(m.shown().first().title, a.caption());
            QCOMPARE(error.lineas.size(), 1);
            QVERIFY2(error.lineas.first().contains(QLatin1String("3043")), qPrintable(error.lineas.first()));
            QVERIFY(error.lineas.first().contains(kRuc));
        }
        QCOMPARE(det(*db, "028"), QStringLiteral("4455667"));

        a.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(CmdGrabar_Click(a, *db));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, QStringLiteral("Grabada"));
        QCOMPARE(det(*db, "301"), QStringLiteral("2000"));
    }

    // The COMMIT of a save reports an error and the read that would tell
    // whether its rows are stored fails too: the error is shown, and the
    // window's next save takes the declaration as it loaded it or as it
    // wrote it, whichever is stored, as its own; only a third state, another
    // user's, stops it.
    void relecturaFallida_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<bool>("guarda");     // the COMMIT stored the rows before its error
        QTest::addColumn<bool>("otroUsuario");   // another user's save comes after
        QTest::newRow("grabar una nueva, guardada") << "grabar" << true << true << false;
        QTest::newRow("grabar una guardada, guardada") << "grabar" << false << true << false;
        QTest::newRow("validar una guardada, guardada") << "validar" << false << true << false;
        QTest::newRow("grabar una nueva, no guardada") << "grabar" << true << false << false;
        QTest::newRow("grabar una guardada, no guardada") << "grabar" << false << false << false;
        QTest::newRow("grabar una guardada, guardada, otro usuario") << "grabar" << false << true << true;
    }
    void relecturaFallida()
    {
        QFETCH(QString, accion);
        QFETCH(bool, nueva);
        QFETCH(bool, guarda);
        QFETCH(bool, otroUsuario);
        VentanaPrueba a;
        conTelefonoNuevo(a, nueva);
        {
            ErrorAlConfirmar error(*db, guarda ? ErrorAlConfirmar::Commit::Guarda : ErrorAlConfirmar::Commit::NoGuarda,
                                   ErrorAlConfirmar::Relectura::Falla);
            msg::ScriptedAnswerer m;
            QVERIFY(!ejecutar(accion, a, *db));
            QVERIFY(error.ocurrio);
            QCOMPARE(textos(m), QStringList{kErrorDisco});
            QCOMPARE(m.shown().first().title, QStringLiteral("Error"));
        }
        QCOMPARE(det(*db, "028"), guarda ? QStringLiteral("4455667") : nueva ? QString() : QStringLiteral("4412345"));
        if (otroUsuario) {
            VentanaPrueba b;
            abrir(b, *otra);
            b.m.setTexto(302, QStringLiteral("5,000"));
            msg::ScriptedAnswerer m;
            QVERIFY(CmdGrabar_Click(b, *otra));
        }

        a.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QCOMPARE(CmdGrabar_Click(a, *db), !otroUsuario);
        QCOMPARE(textos(m), QStringList{otroUsuario ? kModificada : QStringLiteral("Grabada")});
        QCOMPARE(det(*db, "301"), otroUsuario ? QStringLiteral("1000") : QStringLiteral("2000"));
    }

    // The same on the disk: a program saving twice, whose first COMMIT
    // finds the database folder's sync failing (EIO) once the rows are on
    // the disk, after SQLite removed its rollback journal (the helper mode
    // --grabar-dos-veces). Both saves store, neither is refused, and the
    // error is one line on standard error.
    void errorDeDiscoAlConfirmar()
    {
        guardada();
        const QString carpeta = QFileInfo(env->rutaBase).absolutePath();
        QProcess p;
        p.setProcessEnvironment(trazaarchivos::entorno(carpeta + QStringLiteral("/llamadas"), QString(),
                                                       QStringLiteral("fsync\t2\t%1$\t5").arg(carpeta)));
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--grabar-dos-veces"), env->rutaBase});
        QVERIFY(p.waitForFinished(60000));
        const QString error = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 qPrintable(QStringLiteral("exit status %1: ").arg(p.exitCode()) + error));
        QVERIFY2(error.contains(QStringLiteral("La grabación de la declaración de ") + kRuc
                                + QStringLiteral(" se realizó, aunque la base de datos informó el error 3043")),
                 qPrintable(error));
        const QList<trazaarchivos::Llamada> llamadas = trazaarchivos::leer(carpeta + QStringLiteral("/llamadas"));
        QVERIFY(std::any_of(llamadas.cbegin(), llamadas.cend(),
                            [](const trazaarchivos::Llamada &l) { return l.nombre == QLatin1String("fallo"); }));
        QCOMPARE(det(*db, "028"), QStringLiteral("4455667"));
        QCOMPARE(det(*db, "301"), QStringLiteral("2000"));
    }
    // A COMMIT that fails before anything is stored is still a failure: the
    // error is shown, nothing is stored, and the next save stores.
    void errorSinConfirmar()
    {
        guardada();
        const QStringList antes = comunpersist::filasDeclaracion(*db, kRuc);
        VentanaPrueba a;
        abrir(a, *db);
        a.m.setTexto(301, QStringLiteral("2,000"));
        db->setFaultHook([](const QString &sql) {
            if (sql == QLatin1String("COMMIT"))
                throw DbError(dberr::ErrorDisco, QStringLiteral("Error de disco o de red (disk I/O error)."));
        });
        {
            msg::ScriptedAnswerer m;
            QVERIFY(!CmdGrabar_Click(a, *db));
            QCOMPARE(m.shown().size(), 1);
            QCOMPARE(m.shown().first().text, QStringLiteral("Error de disco o de red (disk I/O error).\n 3043"));
        }
        db->setFaultHook({});
        QCOMPARE(comunpersist::filasDeclaracion(*db, kRuc), antes);
        msg::ScriptedAnswerer m;
        QVERIFY(CmdGrabar_Click(a, *db));
        QCOMPARE(det(*db, "301"), QStringLiteral("2000"));
    }

    // The chooser's delete and Salir's removal of a new declaration's bare
    // header, their COMMIT reporting an error after the rows are gone: done,
    // said in the log, and Salir's window says it too.
    void eliminarConErrorTrasConfirmar()
    {
        guardada();
        const DeclaracionLeida preguntada = fDeclaracionLeida(*db, kRuc);
        ErrorAlConfirmar error(*db);
        const TextosEscritura t = fEliminarDeclaracion(*db, kRuc, preguntada);
        QCOMPARE(t.ajeno, QString());
        QCOMPARE(t.aviso, avisoAlConfirmar(QStringLiteral("La declaración fue eliminada")));
        QVERIFY(error.ocurrio);
        QCOMPARE(error.lineas.size(), 1);
        QVERIFY(comunpersist::filasDeclaracion(*db, kRuc).isEmpty());
    }
    void salirConErrorTrasConfirmar()
    {
        db->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, cNumero)"
                                " VALUES (?, 6, '1998', '0951', '0')"),
                 {kRuc});
        db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist, saluti)"
                                " VALUES (?, 6, '1998', '0951', '199801', '3', '999')"),
                 {kRuc});
        VentanaPrueba v;
        v.nueva(kRuc);
        // As this window's calculator left them.
        v.leida().pTrasAnexos(fDeclaracionLeida(*db, kRuc));
        ErrorAlConfirmar error(*db);
        msg::ScriptedAnswerer m;
        QVERIFY(cmdCancelar_Click(v, *db));
        QVERIFY(error.ocurrio);
        QCOMPARE(textos(m), QStringList{avisoAlConfirmar(QStringLiteral("La declaración sin grabar y sus anexos fueron eliminados"))});
        QCOMPARE(m.shown().first().style, 48);
        QCOMPARE(m.shown().first().title, v.caption());
        QCOMPARE(error.lineas.size(), 1);
        QVERIFY(comunpersist::filasDeclaracion(*db, kRuc).isEmpty());
    }

    // A header whose column the host spells CNUMERO (SQLite reads names
    // without case): the bare header of a calculator that ran before the
    // first save is still told apart from a saved declaration. Salir of the
    // window whose calculator stored it removes it with its rows; another
    // window's save is told of the other user's annexes; a bare header
    // with no annex row under it is no declaration at all.
    void cabeceraEnMayusculas_data()
    {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("anexos");        // annex rows under the bare header
        QTest::addColumn<bool>("propios");       // stored by this window's calculator
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QString>("quedan");     // "nada", "las mismas" or "la grabada"
        QTest::newRow("salir tras su asistente") << "salir" << true << true << QStringList() << "nada";
        QTest::newRow("grabar tras el asistente de otro")
            << "grabar" << true << false << QStringList{kAnexosAjenos} << "las mismas";
        QTest::newRow("grabar sobre una cabecera sola")
            << "grabar" << false << false << QStringList{QStringLiteral("Grabada")} << "la grabada";
    }
    void cabeceraEnMayusculas()
    {
        QFETCH(QString, accion);
        QFETCH(bool, anexos);
        QFETCH(bool, propios);
        QFETCH(QStringList, mensajes);
        QFETCH(QString, quedan);
        db->exec(QStringLiteral("ALTER TABLE CAB RENAME COLUMN cNumero TO CNUMERO"));
        otra->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, CNUMERO)"
                                  " VALUES (?, 6, '1998', '0951', '0')"),
                   {kRuc});
        if (anexos)
            otra->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist,"
                                      " saluti) VALUES (?, 6, '1998', '0951', '199801', '3', '999')"),
                       {kRuc});
        const QStringList antes = comunpersist::filasDeclaracion(*db, kRuc);
        VentanaPrueba v;
        v.nueva(kRuc);
        if (propios)
            v.leida().pTrasAnexos(fDeclaracionLeida(*db, kRuc));
        msg::ScriptedAnswerer m;
        if (accion == QLatin1String("salir"))
            QVERIFY(cmdCancelar_Click(v, *db));
        else
            QCOMPARE(CmdGrabar_Click(v, *db), quedan == QLatin1String("la grabada"));
        QCOMPARE(textos(m), mensajes);
        const QStringList despues = comunpersist::filasDeclaracion(*db, kRuc);
        if (quedan == QLatin1String("nada"))
            QCOMPARE(despues, QStringList());
        else if (quedan == QLatin1String("las mismas"))
            QCOMPARE(despues, antes);
        else
            QCOMPARE(det(*db, "002"), kRuc);
    }

    // Each value of the fingerprint with its length: another user's change
    // that moves a run of characters from one text column into the next
    // (here "\u0A1F", whose two bytes would read as the mark between two
    // values and the type of the next) is a change.
    void valoresCorridos()
    {
        guardada();
        const QString fijar = QStringLiteral("UPDATE CAB SET bcolibrad=?, nrocheque=?, cheque=?, efectivo=? WHERE DOC_ID_D=?");
        const QString ta = QString(QChar(0x0A1F));
        otra->exec(fijar, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("x") + ta + QStringLiteral("y"), kRuc});
        VentanaPrueba a;
        abrir(a, *db);
        otra->exec(fijar, {QStringLiteral("a") + ta + QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("x"),
                           QStringLiteral("y"), kRuc});
        const QStringList deB = comunpersist::filasDeclaracion(*db, kRuc);
        a.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(!CmdGrabar_Click(a, *db));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kModificada);
        QCOMPARE(comunpersist::filasDeclaracion(*db, kRuc), deB);
    }

    // A column the host's table gains is compared like the others: another
    // user's change to it alone stops the save.
    void columnaAgregada()
    {
        db->exec(QStringLiteral("ALTER TABLE ACTA ADD COLUMN NOTA TEXT"));
        guardada();
        VentanaPrueba a;
        abrir(a, *db);
        otra->exec(QStringLiteral("UPDATE ACTA SET NOTA='de otro' WHERE DOC_ID_D=?"), {kRuc});
        a.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer m;
        QVERIFY(!CmdGrabar_Click(a, *db));
        QCOMPARE(m.shown().size(), 1);
        QCOMPARE(m.shown().first().text, kModificada);
        QCOMPARE(det(*db, "301"), QStringLiteral("1000"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--grabar-dos-veces")
        return grabarDosVeces(QString::fromLocal8Bit(argv[2]));
    TstDosSesiones t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dossesiones.moc"
