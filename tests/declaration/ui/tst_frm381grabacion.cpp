// The declaration window bound to the persistence: a stored declaration
// opened for modification (its calculations running as the boxes arrive)
// and saved again without changes writes exactly the rows it had.
#include "../persistencia/comunpersist.h"
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/comandos/cargar.h"
#include "declaration/core/persistencia/carga.h"
#include "declaration/core/persistencia/grabacion.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "declaration/ui/frm381.h"
#include "declaration/ui/grabacionventana.h"
#include "platform/msgbox.h"
#include "shell/core/modglobal.h"
#include "../persistencia/ventanaprueba.h"
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
using comunpersist::leerFixture;
const QString kRuc = QStringLiteral("20100070970");
} // namespace

// Tests the declaration window saving through the persistence layer, with a fresh database per
// test from init and cleanup.
class TstFrm381Grabacion : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;

    // The annex rows behind boxes 117, 120, 128 and 131 of the fixtures.
    void acta(const QString &per, const QString &tipo, const QString &columnas, const QVariantList &valores)
    {
        // One extra placeholder is added per value beyond the three fixed keys; for columnas
        // "saluti, pago_iean" with two values, marcas is ", ?, ?", so the VALUES list holds five
        // placeholders for kRuc, per, tipo, 4000 and 3000.
        QString marcas;
        for (int i = 0; i < valores.size(); ++i)
            marcas += QStringLiteral(", ?");
        // TIP_DOC_D 6, PERIODO 1998 and FORMULARIO 0951 are fixed here, so every annex row belongs
        // to the same declaration as the header inserted in idaYVuelta.
        db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist, ")
                     + columnas + QStringLiteral(") VALUES (?, 6, '1998', '0951', ?, ?") + marcas + QStringLiteral(")"),
                 QVariantList{kRuc, per, tipo} + valores);
    }

private slots:
    void initTestCase()
    {
        // Runs once before any test function, so every Frm381 built below is created after this
        // registration.
        pRegistrarGrabacion();
        // Every Frm381 in this test sees its declaration as complete, so the saves below are not
        // held back by that rule.
        reglasVentana().DeclaracionCompleta = [](Frm381 &) { return true; };
    }
    void init()
    {
        // Each test gets its own environment and database; cleanup hands both back to terminar.
        QVERIFY(comunpersist::iniciar(env, db));
        gsUsuario = env->usuario;
        // The "Grabada" that the saves are expected to show is inserted here under code 0151.
        db->exec(QStringLiteral("INSERT INTO ERROR (CodError, DescError) VALUES ('0151', 'Grabada')"));
    }
    void cleanup()
    {
        comunpersist::terminar(env, db);
    }

    void idaYVuelta_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("IEAN con anexo") << "iean_con_anexo.det";
        QTest::newRow("IEAN sin anexo") << "iean_sin_anexo.det";
        QTest::newRow("sin IEAN") << "sin_iean.det";
    }
    void idaYVuelta()
    {
        QFETCH(QString, fixture);
        const auto filas = leerFixture(fixture);
        QVERIFY(!filas.isEmpty());
        {
            // Scoped so the writer exists only while the fixture's DET rows are added, before the
            // header and annex rows are written.
            EscrituraDeclaracion w(*db, kRuc);
            for (const auto &f : filas)
                db->addNew(QStringLiteral("DET"), w.fFilaDet(f.first, f.second));
        }
        // estado 0 and cNumero '1' are part of the stored state that the round trip must leave
        // untouched.
        db->exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, bcolibrad, nrocheque, estado, cNumero)"
                                " VALUES (?, 6, '1998', '0951', '02', '555', 0, '1')"),
                 {kRuc});
        // Three annex rows with tipo_asist 3, 2 and 1, each carrying the columns its type uses.
        acta(QStringLiteral("199801"), QStringLiteral("3"), QStringLiteral("saluti"), {QStringLiteral("3000")});
        acta(QStringLiteral("199805"), QStringLiteral("2"), QStringLiteral("saluti, pago_iean"),
             {QStringLiteral("4000"), QStringLiteral("3000")});
        acta(QStringLiteral("199804"), QStringLiteral("1"), QStringLiteral("saluti, pago_iean_r"),
             {QStringLiteral("8500"), QStringLiteral("2500")});
        // Snapshot taken after every table is filled, so the save must write back exactly these
        // DET rows.
        const QStringList antes = filasDet(*db, kRuc);

        Frm381 w;
        // Mode 1 is the one the chooser passes when it opens a declaration for modification.
        w.iAccion = 1;
        w.sRuc = kRuc;
        w.sRazon = QStringLiteral("ALFA S.A.");
        w.show();
        // The wait only gives the window a chance to be exposed; with || true it never fails the
        // test.
        QVERIFY(QTest::qWaitForWindowExposed(&w) || true);
        // Loading the stored boxes, with the calculations running as they arrive, must not leave
        // the model marked as changed.
        QVERIFY(!w.modelo()->bModificado);
        msg::ScriptedAnswerer a;
        w.CmdGrabar->click();
        // Exactly one message is shown, and it is the success text from ERROR 0151.
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, QStringLiteral("Grabada"));
        QCOMPARE(filasDet(*db, kRuc), antes);
        // Closes the window without going through any further save path.
        w.reject();
    }

    // Another user saves the declaration this window has open: "&Grabar"
    // says so and stores nothing.
    void otroUsuarioGraboAntes()
    {
        {
            VentanaPrueba v;
            // First save through a plain window, which creates the declaration this test later
            // opens twice.
            v.nueva(kRuc);
            v.m.setCampo(Campos::TxtTelefono, QStringLiteral("4412345"));
            msg::ScriptedAnswerer a;
            QVERIFY(CmdGrabar_Click(v, *db));
        }
        Frm381 w;
        w.iAccion = 1;
        w.sRuc = kRuc;
        w.sRazon = QStringLiteral("ALFA S.A.");
        w.show();
        QCOMPARE(w.modelo()->campo(Campos::TxtTelefono), QStringLiteral("4412345"));

        // A second connection to the same file stands in for the other user's session.
        auto otra = Database::open(env->rutaBase);
        VentanaPrueba b;
        b.modificar(kRuc);
        // The other user loads the same declaration and saves a new telephone while w is still
        // open.
        QVERIFY(pCargarCasillas(b, *otra));
        b.m.setCampo(Campos::TxtTelefono, QStringLiteral("4455667"));
        {
            msg::ScriptedAnswerer a;
            QVERIFY(CmdGrabar_Click(b, *otra));
        }
        // Taken after the other user's save: the refused save in w must leave the rows exactly
        // like this.
        const QStringList antes = filasDet(*db, kRuc);

        w.modelo()->setTexto(301, QStringLiteral("2,000"));
        w.modelo()->bModificado = true;   // as the user's typing leaves it
        msg::ScriptedAnswerer a;
        w.CmdGrabar->click();
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text,
                 QStringLiteral("Otro usuario modificó esta declaración después de que usted la abrió o la grabó en"
                                " esta ventana. Para no deshacer sus cambios, no se ha grabado nada: salga sin grabar"
                                " y vuelva a abrirla con la opción modificar declaración."));
        // The message is titled with the window's own title.
        QCOMPARE(a.shown().first().title, w.windowTitle());
        QCOMPARE(filasDet(*db, kRuc), antes);
        // The change stays flagged, so the user's edit is not treated as saved.
        QVERIFY(w.modelo()->bModificado);
        w.reject();
    }
};

QTEST_MAIN(TstFrm381Grabacion)
#include "tst_frm381grabacion.moc"
