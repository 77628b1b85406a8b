// The viewer of a sent declaration without its window: the load of one send
// (its boxes as the entry window's calculations leave them, the answers and
// the labels they grey, the payment control), the text of a stored value, the
// registration of the order number, the exit, and the keys, the leaving of a
// box and the tab pages.
#include "fixturesent.h"
#include "declaration/core/persistencia/carga.h"
#include "declaration/core/casillas/listacasillas.h"
#include "platform/msgbox.h"
#include "sent/core/visorenviada.h"
#include "../support/errorconfirmar.h"
#include <QtTest>

using namespace fixturesent;

namespace {
// Same chooser row as the registration tests use, but the order number and control default to
// empty texts, which is how the chooser lists a send whose columns are Null.
DeclaracionEnviada envio(const QString &correl, const QString &norden = QString(),
                         const QString &control = QString())
{
    DeclaracionEnviada d;
    d.docIdD = kAndina;
    d.nombre = QStringLiteral("EMPRESA ANDINA S.A.");
    d.periodo = QStringLiteral("1998");
    d.formulario = QStringLiteral("0951");
    d.norden = norden;
    d.control = control;
    d.correl = correl;
    return d;
}

// A send of Andina under its own CORREL with these DET codes and values.
void insertarEnvio(const QString &correl, const QList<QPair<QString, QString>> &det)
{
    // The header uses TIP_DOC_D 6, period 1998 and form 0951, matching the row envio builds, so
    // that Form_Load finds it by kAndina and the CORREL alone; callers pass CORRELs 3 to 7.
    gdbBase->exec(QStringLiteral("INSERT INTO HCAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, CORREL) VALUES (?, 6, '1998', '0951', ?)"),
                  {kAndina, correl});
    // One HDET row per pair, the Casilla code first and i_valor second; an empty list leaves a
    // header with no detail rows, which is the case sinDetalle checks.
    for (const auto &d : det)
        gdbBase->exec(QStringLiteral("INSERT INTO HDET (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, CORREL, Casilla, i_valor)"
                                     " VALUES (?, 6, '1998', '0951', ?, ?, ?)"),
                      {kAndina, correl, d.first, d.second});
}

// Bundles a box model with a viewer bound to it; the constructor runs the box list's
// initialisation and then the viewer's starting state on that model, so every test starts from the
// window as defined, before any load.
struct Visor {
    ModeloCasillas m;
    VisorEnviada v{m};
    Visor()
    {
        ListaCasillas::pInicializar(m);
        VisorEnviada::pEstadoInicial(m);
    }
    // The chooser row has to be set before Form_Load, because the load reads the send that row
    // names from the connection it is given, and shows the row's header fields.
    void cargar(const DeclaracionEnviada &d)
    {
        v.fila = d;
        v.Form_Load(*gdbBase);
    }
};

// Same reader as the other sent tests: NORDEN of the kAndina 1998 send in SQLite's quote() form,
// so "12345678.0", "0.0" or "NULL" can be compared as text.
QString norden(const QString &correl)
{
    return gdbBase->scalar(QStringLiteral("SELECT quote(NORDEN) FROM HCAB WHERE DOC_ID_D=? AND PERIODO='1998' AND CORREL=?"),
                           {kAndina, correl})
        .toString();
}
} // namespace

class TstVisor : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;

private slots:
    // The three globals are set to values a load never produces, so cargaIdentificacionYPago can
    // tell that Form_Load itself sets gsTasa to "15", giEstadoGrabacion to 0 and
    // gsAceptaInconsistencias to empty.
    void init()
    {
        QVERIFY(iniciar(m_env));
        gsTasa = QStringLiteral("antes");
        giEstadoGrabacion = 7;
        gsAceptaInconsistencias = QStringLiteral("A");
    }
    void cleanup() { terminar(m_env); }

    // Send 2 of EMPRESA ANDINA, worked out box by box: stored amounts shown
    // with their thousands, the subtracted ones in parentheses, and the tax
    // recomputed at the agrarian rate of its answers.
    void cargaDelEnvio_data()
    {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<QString>("texto");
        // Expected texts as the viewer shows them: thousands separated by commas, subtracted boxes
        // in parentheses, and a subtracted zero as "(0)" rather than empty.
        QTest::newRow("321") << 321 << "2,000,000";
        QTest::newRow("323 restada") << 323 << "(800,000)";
        QTest::newRow("334") << 334 << "800,000";
        QTest::newRow("504") << 504 << "(0)";
        QTest::newRow("505") << 505 << "750,000";
        QTest::newRow("338") << 338 << "(0)";
        // Consistent with 321 and 323 above: 2,000,000 less 800,000 gives the 1,200,000 shown
        // here.
        QTest::newRow("503") << 503 << "1,200,000";
        QTest::newRow("100 siete digitos") << 100 << "1,234,567";
        QTest::newRow("105 con signo menos") << 105 << "(234,567)";
        QTest::newRow("106") << 106 << "1,000,000";
        QTest::newRow("107") << 107 << "(0)";
        QTest::newRow("108") << 108 << "(200,000)";
        // Consistent with the rows above: 106's 1,000,000 less 107's 0 and 108's 200,000 gives
        // 800,000.
        QTest::newRow("110") << 110 << "800,000";
        QTest::newRow("111") << 111 << "(0)";
        // The tax recomputed from box 110: 800,000 at the 15 percent that the send's agrarian
        // answer selects gives 120,000, and the load leaves gsTasa at "15".
        QTest::newRow("113 al 15 por ciento") << 113 << "120,000";
        QTest::newRow("130") << 130 << "(40,000)";
        QTest::newRow("131 como se envio") << 131 << "(60,000)";
        QTest::newRow("511") << 511 << "80,000";
        QTest::newRow("512") << 512 << "20,000";
        QTest::newRow("513") << 513 << "10,000";
        QTest::newRow("133") << 133 << "(5,000)";
        QTest::newRow("138 cero restada") << 138 << "(0)";
        QTest::newRow("139") << 139 << "5,000";
        QTest::newRow("141") << 141 << "1,000";
        QTest::newRow("514") << 514 << "6,000";
        QTest::newRow("144") << 144 << "(1,000)";
        QTest::newRow("146 a pagar") << 146 << "5,000";
        QTest::newRow("180") << 180 << "5,000";
        // Box 208 is shown as stored, with no grouping and no parentheses.
        QTest::newRow("208 tal cual") << 208 << "15";
        // Send 2 has no HDET row for box 101, so its text stays empty instead of showing zero.
        QTest::newRow("101 sin fila") << 101 << "";
    }
    void cargaDelEnvio()
    {
        QFETCH(int, casilla);
        QFETCH(QString, texto);
        Visor x;
        x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567"), QStringLiteral("00000002")));
        QCOMPARE(x.m.texto(casilla), texto);
    }

    void cargaIdentificacionYPago()
    {
        Visor x;
        // Both header values come padded with blanks; the fields below must show them trimmed,
        // "4567" and "00000002".
        x.cargar(envio(QStringLiteral("2"), QStringLiteral(" 4567"), QStringLiteral("00000002 ")));
        const ModeloCasillas &m = x.m;
        QCOMPARE(gsCorrel, QStringLiteral("2"));
        QCOMPARE(gsPeriodo, QStringLiteral("1998"));
        QCOMPARE(gsTasa, QStringLiteral("15"));
        QCOMPARE(giEstadoGrabacion, 0);
        QCOMPARE(gsAceptaInconsistencias, QString());
        QVERIFY(!m.bCargando);
        QVERIFY(!x.v.bModificado);
        QCOMPARE(m.campo(Campos::TxtNumRuc), kAndina);
        QCOMPARE(m.campo(Campos::TxtRazon), QStringLiteral("EMPRESA ANDINA S.A."));
        QCOMPARE(m.campo(CamposEnviada::TxtNumOrdenE), QStringLiteral("4567"));
        QCOMPARE(m.campo(CamposEnviada::TxtControl), QStringLiteral("00000002"));
        QCOMPARE(m.campo(Campos::MkePeriodo), QStringLiteral("15/03/1998"));
        QCOMPARE(m.campo(Campos::TxtTelefono), QStringLiteral("4451234"));
        QCOMPARE(m.campo(Campos::TxtNombreA), QStringLiteral("PEREZ ROJAS"));
        QCOMPARE(m.campo(Campos::TxtNombreN), QStringLiteral("JUAN"));
        QCOMPARE(m.campo(Campos::TxtNombre1A), QStringLiteral("GOMEZ"));
        QCOMPARE(m.campo(Campos::TxtNombre1N), QString());   // stored Null
        // The answers, as their options.
        QCOMPARE(m.campo(Campos::OptTipoCont), QStringLiteral("0"));
        QCOMPARE(m.campo(Campos::OptConvEstab), QStringLiteral("0"));
        QCOMPARE(m.campo(Campos::OptIEAN), QStringLiteral("0"));
        QCOMPARE(m.campo(Campos::OptAnexo), QString());
        QCOMPARE(m.campo(Campos::OptAgraria), QStringLiteral("1"));
        QCOMPARE(m.campo(Campos::OptDomiciliado), QStringLiteral("0"));
        QCOMPARE(m.campo(Campos::OptRectifica), QStringLiteral("0"));
        // Without IEAN the credits without it show; the data pages wait for a click.
        const EstadoVentana &w = x.v.ventana;
        // Without an IEAN answer frame 3 is hidden and frame 0 shown; frames 1, 2, 4 and 5 stay
        // hidden until a tab page is clicked, as pestanas checks.
        QVERIFY(!w.frame[3] && w.frame[0]);
        QVERIFY(!w.frame[1] && !w.frame[2] && !w.frame[4] && !w.frame[5]);
        QVERIFY(w.control(ctl381::Label1_9).habilitado);
        QVERIFY(!w.control(ctl381::Label1_8).habilitado);
        QVERIFY(!w.control(ctl381::Label1_10).habilitado);
        // The payment control: cheque of bank 02, the amount of box 180, closed.
        QCOMPARE(m.campo(Campos::FormaPago), QStringLiteral("C"));
        QCOMPARE(m.campo(Campos::Banco), QStringLiteral("02"));
        QCOMPARE(m.campo(Campos::NumCheque), QStringLiteral("00123456"));
        // The amount is box 180's text, "5,000", with its thousands separator; Habilitado "0"
        // leaves the payment control closed.
        QCOMPARE(m.campo(Campos::Importe), QStringLiteral("5,000"));
        QCOMPARE(m.campo(Campos::Habilitado), QStringLiteral("0"));
        // Nothing was made editable or coloured by the answers.
        for (int n : ListaCasillas::aCasillas()) {
            // Only these six boxes may be open after the load and every other box in the list must
            // be locked; the box number is printed on failure so a wrong box is named.
            const bool abierta = n == 117 || n == 120 || n == 128 || n == 131 || n == 137 || n == 208;
            QVERIFY2(m.bloqueada(n) != abierta, qPrintable(QString::number(n)));
        }
        // Box 117 keeps its cyan and box 100 stays grey, since without the annex answer the cyan
        // stays on 117, as anexoYFecha contrasts.
        QCOMPARE(m.color(117), Color::Cyan);
        QCOMPARE(m.color(100), Color::Gris);
    }

    // Another send of the same declaration is not read.
    void otroEnvio()
    {
        Visor x;
        // Send 1 of the same taxpayer has different detail: 100 shows "999", its IEAN answer is
        // "1" and it has no 321 row, so any value from send 2 here would mean the load ignored
        // CORREL.
        x.cargar(envio(QStringLiteral("1")));
        QCOMPARE(x.m.texto(100), QStringLiteral("999"));
        QCOMPARE(x.m.campo(Campos::OptIEAN), QStringLiteral("1"));
        QCOMPARE(x.m.texto(321), QString());
        // A Null bank and cheque number read as empty texts.
        Visor s;
        // Same CORREL under kSur, whose send has a Null bank and cheque number; they must come out
        // as empty texts, and box 100 as "800".
        DeclaracionEnviada d = envio(QStringLiteral("1"));
        d.docIdD = kSur;
        s.cargar(d);
        QCOMPARE(s.m.campo(Campos::Banco), QString());
        QCOMPARE(s.m.campo(Campos::NumCheque), QString());
        QCOMPARE(s.m.texto(100), QStringLiteral("800"));
    }

    // A send without detail rows: every box emptied, the header still shown
    // from the chooser's row.
    void sinDetalle()
    {
        insertarEnvio(QStringLiteral("3"), {});
        Visor x;
        // Boxes are filled with "9" before the load so the test proves the load clears text left
        // from before, not merely that it writes nothing.
        for (int n : {100, 146, 321, 504})
            x.m.setTexto(n, QStringLiteral("9"));
        x.cargar(envio(QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("00000003")));
        // 334 and 106 were never filled here; they are checked as well so boxes computed from
        // others also end up empty.
        for (int n : {100, 146, 321, 504, 334, 106})
            QCOMPARE(x.m.texto(n), QString());
        QCOMPARE(x.m.campo(Campos::TxtRazon), QStringLiteral("EMPRESA ANDINA S.A."));
        QCOMPARE(x.m.campo(CamposEnviada::TxtNumOrdenE), QStringLiteral("12"));
        QCOMPARE(x.m.campo(CamposEnviada::TxtControl), QStringLiteral("00000003"));
    }

    // A stability agreement keeps the tax exactly as it was sent.
    void convenioGuardaElImpuesto()
    {
        // Code 994 at "1" is the agreement: box 113 keeps its stored 30000 unformatted, with no
        // separator, and gsTasa becomes "100".
        insertarEnvio(QStringLiteral("4"), {{"106", "1000000"}, {"110", "800000"}, {"113", "30000"}, {"994", "1"}});
        Visor x;
        x.cargar(envio(QStringLiteral("4")));
        QCOMPARE(x.m.texto(113), QStringLiteral("30000"));
        QCOMPARE(gsTasa, QStringLiteral("100"));
        // Without it the tax follows box 110 at the general rate.
        insertarEnvio(QStringLiteral("5"), {{"106", "1000000"}, {"110", "800000"}, {"113", "30000"}, {"994", "0"}});
        Visor y;
        y.cargar(envio(QStringLiteral("5")));
        QCOMPARE(y.m.texto(113), QStringLiteral("240,000"));
        QCOMPARE(gsTasa, QStringLiteral("30"));
    }

    // "&Domiciliado" brings 505 into 100; box 101 stays as it was sent, even
    // when it differs from the loss of 338.
    void domiciliadoGuardaLa101()
    {
        // Code 988 at "1" sets the domiciliado answer, checked just below; box 101 is stored as
        // 7000 while 338 is 5000, so a recomputed 101 would show (5,000) instead of (7,000).
        insertarEnvio(QStringLiteral("6"),
                      {{"505", "0"}, {"338", "5000"}, {"100", "0"}, {"101", "7000"}, {"988", "1"}});
        Visor x;
        x.cargar(envio(QStringLiteral("6")));
        QCOMPARE(x.m.campo(Campos::OptDomiciliado), QStringLiteral("1"));
        QCOMPARE(x.m.texto(338), QStringLiteral("(5,000)"));
        QCOMPARE(x.m.texto(101), QStringLiteral("(7,000)"));
    }

    // A stored value as the viewer shows it.
    void textoCargado_data()
    {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("texto");
        QTest::newRow("100 agrupado") << 100 << "1234567" << "1,234,567";
        QTest::newRow("100 negativo") << 100 << "-1234567" << "-1,234,567";
        QTest::newRow("101 restada") << 101 << "1234567" << "(1,234,567)";
        QTest::newRow("101 negativa") << 101 << "-1234567" << "(1,234,567)";
        // Adds one row per box in the list, each turning "-1234567" into "(1,234,567)"; qPrintable
        // gives each row a distinct name such as "505 negativo".
        for (int n : {500, 501, 502, 505, 506, 508})
            QTest::newRow(qPrintable(QStringLiteral("%1 negativo").arg(n))) << n << "-1234567" << "(1,234,567)";
        QTest::newRow("505 positivo") << 505 << "750000" << "750,000";
        QTest::newRow("138 cero") << 138 << "0" << "(0)";
        // Box 334 keeps its minus sign instead of parentheses, and "-5" needs no separator.
        QTest::newRow("334 negativo") << 334 << "-5" << "-5";
        QTest::newRow("146 a pagar") << 146 << "5000" << "5,000";
        // Box 146 shows a positive amount plainly and a negative one in parentheses.
        QTest::newRow("146 a favor") << 146 << "-5000" << "(5,000)";
        QTest::newRow("511 positivo") << 511 << "80000" << "80,000";
        QTest::newRow("203 ruc") << 203 << "20100066603" << "20100066603";
        // Box 209 drops both the sign and the leading zeros: "-00123" becomes "123".
        QTest::newRow("209 sin ceros") << 209 << "-00123" << "123";
        // Box 204 shows a stored zero as an empty text.
        QTest::newRow("204 cero") << 204 << "0" << "";
        QTest::newRow("225 tal cual") << 225 << "DNI 08012345" << "DNI 08012345";
    }
    void textoCargado()
    {
        QFETCH(int, casilla);
        QFETCH(QString, valor);
        QFETCH(QString, texto);
        // Calls the text formatting directly, with the sent-declaration formats, so no database or
        // viewer is involved.
        QCOMPARE(fTextoCargado(casilla, valor, FormatosCarga::enviada()), texto);
    }

    // With a rectification answer "0" in register mode and no IEAN answer,
    // the annex answer is cleared and its question greyed; no agrarian
    // answer greys the date request. A rectification "1", or the delete
    // mode, leaves them.
    void respuestasGrises_data()
    {
        QTest::addColumn<QString>("rectifica");
        QTest::addColumn<QString>("iean");
        QTest::addColumn<QString>("agraria");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("anexo");   // OptAnexo after the load
        QTest::addColumn<bool>("label8");
        QTest::addColumn<bool>("label9");
        // Row columns: rectification answer, IEAN answer, agrarian answer, mode, the OptAnexo
        // expected after the load, and whether Label1_8 and Label1_9 end up enabled.
        QTest::newRow("rectifica 0 sin IEAN") << "0" << "" << "" << 1 << "" << false << false;
        QTest::newRow("rectifica 1 sin IEAN") << "1" << "" << "" << 1 << "1" << true << true;
        QTest::newRow("rectifica 0 eliminar") << "0" << "" << "" << 3 << "1" << true << true;
        QTest::newRow("rectifica 0 con IEAN") << "0" << "1" << "0" << 1 << "1" << true << false;
        QTest::newRow("anexo tras IEAN no") << "1" << "0" << "1" << 1 << "1" << false << true;
    }
    void respuestasGrises()
    {
        QFETCH(QString, rectifica);
        QFETCH(QString, iean);
        QFETCH(QString, agraria);
        QFETCH(int, modo);
        QFETCH(QString, anexo);
        QFETCH(bool, label8);
        QFETCH(bool, label9);
        // Detail codes used: 989 holds the rectification answer and 990 is always "1"; 991 and 993
        // are added only when the row gives a value, so an empty iean or agraria means no HDET row
        // at all.
        QList<QPair<QString, QString>> det{{"989", rectifica}, {"990", "1"}};
        if (!iean.isEmpty())
            det.append({"991", iean});
        if (!agraria.isEmpty())
            det.append({"993", agraria});
        insertarEnvio(QStringLiteral("6"), det);
        // The mode is set before the Visor is built and loaded; the row names tie 1 to register
        // and 3 to delete.
        giModoEnviada = modo;
        Visor x;
        x.cargar(envio(QStringLiteral("6")));
        QCOMPARE(x.m.campo(Campos::OptAnexo), anexo);
        QCOMPARE(x.v.ventana.control(ctl381::Label1_8).habilitado, label8);
        QCOMPARE(x.v.ventana.control(ctl381::Label1_9).habilitado, label9);
        // Label1_10 is enabled exactly when the rectification answer is "1", in every row.
        QCOMPARE(x.v.ventana.control(ctl381::Label1_10).habilitado, rectifica == QLatin1String("1"));
    }

    // The annex answer moves the cyan between 117 and 120; the agrarian "No"
    // empties the date of form 4888.
    void anexoYFecha()
    {
        // Send with a date in 200, IEAN "1", 990 at "1" and the agrarian answer "0".
        insertarEnvio(QStringLiteral("7"), {{"200", "19981209"}, {"991", "1"}, {"990", "1"}, {"993", "0"}});
        Visor x;
        x.cargar(envio(QStringLiteral("7")));
        QVERIFY(x.m.habilitada(120) && !x.m.habilitada(117));
        QCOMPARE(x.m.color(120), Color::Cyan);
        QCOMPARE(x.m.color(117), Color::Gris);
        // Box 122 is enabled yet locked: the answers do not make it editable in the viewer.
        QVERIFY(x.m.habilitada(122) && x.m.bloqueada(122));   // entry-only: stays as the window defines it
        // The agrarian "0" leaves the period field as the empty mask, not as a date taken from box
        // 200.
        QCOMPARE(x.m.campo(Campos::MkePeriodo), Campos::MascaraVacia);
        // With IEAN answered the frames swap compared with cargaIdentificacionYPago: frame 3
        // shown, frame 0 hidden.
        QVERIFY(x.v.ventana.frame[3] && !x.v.ventana.frame[0]);
    }

    void registro()
    {
        Visor x;
        x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567")));
        // Typing into the order number field is what marks the viewer modified.
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("12345678"));
        QVERIFY(x.v.bModificado);
        msg::ScriptedAnswerer r;
        // A save with no other writer returns true and shows exactly one message.
        QVERIFY(x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text, QStringLiteral("El número de orden fue registrado satisfactoriamente."));
        QCOMPARE(r.shown().first().style, 48);
        QCOMPARE(r.shown().first().title, QStringLiteral("Mensaje"));
        // The number goes only into send 2 and is stored as a real; send 1 keeps its Null.
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("12345678.0"));
        QCOMPARE(norden(QStringLiteral("1")), QStringLiteral("NULL"));
        // After a save giEstadoGrabacion is 1 and the modified flag is cleared.
        QCOMPARE(giEstadoGrabacion, 1);
        QVERIFY(!x.v.bModificado);

        // Again, with the number emptied: stored as 0.
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QString());
        // An empty field stores 0, stored as the real 0.0, the same as fNumeroOrden gives for
        // empty text.
        QVERIFY(x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("0.0"));
    }

    // Two users register the order number of one send, each with a
    // connection of their own: the one who saw the send before the other's
    // number went in (a viewer open at the same time, or a viewer opened
    // from a list shown before it) stores nothing and is told; the number
    // registered first stays, and the typed one stays in the window.
    void registroDeOtroUsuario_data()
    {
        QTest::addColumn<bool>("listaAnterior");
        QTest::newRow("abiertos a la vez") << false;
        QTest::newRow("abierto desde una lista anterior") << true;
    }
    void registroDeOtroUsuario()
    {
        QFETCH(bool, listaAnterior);
        // A second connection to the same database file plays the other user.
        auto otra = Database::open(m_env->rutaBase);
        // Both choosers listed the send with the number 4567.
        const DeclaracionEnviada fila = envio(QStringLiteral("2"), QStringLiteral("4567"));
        Visor a, b;
        a.v.fila = fila;
        a.v.Form_Load(*gdbBase);
        // Without a stale list, b loads before a saves; otherwise b loads only after a's save but
        // from the same chooser row still showing 4567.
        if (!listaAnterior) {
            b.v.fila = fila;
            b.v.Form_Load(*otra);
        }
        a.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("111111"));
        msg::ScriptedAnswerer r;
        QVERIFY(a.v.CmdGrabar_Click(*gdbBase));
        if (listaAnterior) {
            b.v.fila = fila;
            b.v.Form_Load(*otra);
        }
        // b's field shows 4567 in both cases because it comes from the chooser row, not from the
        // 111111 already stored.
        QCOMPARE(b.m.campo(CamposEnviada::TxtNumOrdenE), QStringLiteral("4567"));
        b.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("222222"));
        r.clear();
        // b's save is refused and shows one message; the stored number stays a's and b keeps its
        // typed number and stays modified.
        QVERIFY(!b.v.CmdGrabar_Click(*otra));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text,
                 QStringLiteral("Otro usuario registró un número de orden en esta declaración enviada después de que"
                                " usted la abrió. Para no reemplazarlo, no se ha registrado nada: salga y vuelva a"
                                " abrirla para ver el número registrado."));
        QCOMPARE(r.shown().first().style, 48);
        QCOMPARE(r.shown().first().title, visor::Titulo);
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("111111.0"));
        QCOMPARE(b.m.campo(CamposEnviada::TxtNumOrdenE), QStringLiteral("222222"));
        QVERIFY(b.v.bModificado);

        // A registers again over the number A registered: stored.
        a.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("333333"));
        QVERIFY(a.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("333333.0"));
    }

    // The COMMIT of a registration reports an error. Its number found stored,
    // the viewer says it was registered and names the error; not readable
    // again, the error is shown. Either way the viewer's next registration,
    // with nobody else writing, stores.
    void registroConErrorAlConfirmar_data()
    {
        QTest::addColumn<bool>("relee");
        QTest::addColumn<QStringList>("mensajes");
        // When the outcome can be read back, the first save shows the stored-with-error text and
        // the next save shows the plain success message.
        QTest::newRow("guardado")
            << true
            << QStringList{QStringLiteral("El número de orden fue registrado, pero el disco o la red informó el error"
                                          " 3043 al confirmar los cambios: Error de disco o de red (disk I/O error)."
                                          "\nRevise el disco antes de continuar."),
                           QStringLiteral("El número de orden fue registrado satisfactoriamente.")};
        QTest::newRow("sin relectura") << false
                                       << QStringList{QStringLiteral("Error de disco o de red (disk I/O error).\n 3043")};
    }
    void registroConErrorAlConfirmar()
    {
        QFETCH(bool, relee);
        QFETCH(QStringList, mensajes);
        Visor x;
        x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567")));
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("111"));
        {
            // The COMMIT always keeps the number here; only the read-back varies, so the save's
            // result must equal relee.
            ErrorAlConfirmar error(*gdbBase, ErrorAlConfirmar::Commit::Guarda,
                                   relee ? ErrorAlConfirmar::Relectura::Posible : ErrorAlConfirmar::Relectura::Falla);
            msg::ScriptedAnswerer r;
            QCOMPARE(x.v.CmdGrabar_Click(*gdbBase), relee);
            QVERIFY(error.ocurrio);
            QStringList vistos;
            for (const msg::ScriptedAnswerer::Shown &s : r.shown())
                vistos << s.text;
            QCOMPARE(vistos, mensajes);
            if (relee) {
                QCOMPARE(r.shown().first().style, 48);
                QCOMPARE(r.shown().first().title, visor::Titulo);
            }
        }
        // Either way the number 111 is in the table after the scope closes and the error hook is
        // gone.
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("111.0"));
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("222"));
        msg::ScriptedAnswerer r;
        // The next save, with nobody else writing, is accepted even when the viewer could not
        // confirm its previous number.
        QVERIFY(x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text, visor::MsgRegistrado);
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("222.0"));
    }

    // Two registrations in a row whose COMMITs report an error and whose
    // outcome cannot be read back, each stored or not: with nobody else
    // writing, the viewer's third registration stores, whichever of its
    // numbers is there.
    void dosRegistrosSinRelectura_data()
    {
        QTest::addColumn<bool>("primeroGuarda");
        QTest::addColumn<bool>("segundoGuarda");
        QTest::addColumn<QString>("queda");   // NORDEN after the two
        QTest::newRow("el primero sí, el segundo no") << true << false << "111.0";
        QTest::newRow("el primero no, el segundo sí") << false << true << "222.0";
        QTest::newRow("ambos") << true << true << "222.0";
        QTest::newRow("ninguno") << false << false << "4567.0";
    }
    void dosRegistrosSinRelectura()
    {
        QFETCH(bool, primeroGuarda);
        QFETCH(bool, segundoGuarda);
        QFETCH(QString, queda);
        Visor x;
        x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567")));
        // Two uncertain saves in a row, 111 then 222, each keeping its number or not as the row
        // says; every one must return false with the single disk error text.
        for (const auto &[numero, guarda] : {std::pair{"111", primeroGuarda}, std::pair{"222", segundoGuarda}}) {
            x.m.setCampo(CamposEnviada::TxtNumOrdenE, QLatin1String(numero));
            ErrorAlConfirmar error(*gdbBase, guarda ? ErrorAlConfirmar::Commit::Guarda : ErrorAlConfirmar::Commit::NoGuarda,
                                   ErrorAlConfirmar::Relectura::Falla);
            msg::ScriptedAnswerer r;
            QVERIFY(!x.v.CmdGrabar_Click(*gdbBase));
            QVERIFY(error.ocurrio);
            QCOMPARE(r.shown().size(), 1);
            QCOMPARE(r.shown().first().text, QStringLiteral("Error de disco o de red (disk I/O error).\n 3043"));
        }
        QCOMPARE(norden(QStringLiteral("2")), queda);
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("333"));
        msg::ScriptedAnswerer r;
        QVERIFY(x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text, visor::MsgRegistrado);
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("333.0"));
    }

    // The send could not be read when the viewer opened (the database locked,
    // say): its "Registrar" stores nothing and says the load failed.
    void registroTrasCargaFallida()
    {
        // Any SELECT that touches HDET throws a locked-database error, so the load of the detail
        // fails.
        gdbBase->setFaultHook([](const QString &sql) {
            if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(QLatin1String("HDET")))
                throw DbError(dberr::Bloqueada, QStringLiteral("La base de datos está bloqueada."));
        });
        Visor x;
        {
            msg::ScriptedAnswerer r;
            x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567")));
            // The failed load shows exactly one message.
            QCOMPARE(r.shown().size(), 1);
        }
        // The hook is removed before saving, so only the failed load can explain the refusal
        // below.
        gdbBase->setFaultHook({});
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("555"));
        msg::ScriptedAnswerer r;
        QVERIFY(!x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text,
                 QStringLiteral("El número de orden no fue registrado: la declaración enviada no pudo leerse al"
                                " abrirla. Salga y vuelva a abrirla."));
        QCOMPARE(r.shown().first().style, 48);
        // The stored number stays the listed 4567.
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("4567.0"));
    }

    // The send was deleted meanwhile: said so, nothing stored, the number kept.
    void registroSinCabecera()
    {
        Visor x;
        x.cargar(envio(QStringLiteral("2")));
        x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("555"));
        // The header is removed behind the open viewer, as another program would.
        gdbBase->exec(QStringLiteral("DELETE FROM HCAB WHERE DOC_ID_D=? AND CORREL='2'"), {kAndina});
        msg::ScriptedAnswerer r;
        QVERIFY(!x.v.CmdGrabar_Click(*gdbBase));
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text, visor::MsgNoRegistrado);
        QCOMPARE(r.shown().first().title, visor::Titulo);
        QCOMPARE(x.m.campo(CamposEnviada::TxtNumOrdenE), QStringLiteral("555"));
        QVERIFY(x.v.bModificado);
        // A refused save leaves giEstadoGrabacion at 0, and only send 1 remains in HCAB for
        // kAndina in 1998.
        QCOMPARE(giEstadoGrabacion, 0);
        QCOMPARE(gdbBase->scalar(QStringLiteral("SELECT COUNT(*) FROM HCAB WHERE DOC_ID_D=? AND PERIODO='1998'"), {kAndina}).toInt(), 1);

        // Leaving with Yes to saving keeps the window open as well.
        r.push(msg::Yes);
        QCOMPARE(x.v.cmdCancelar_Click(*gdbBase), VisorEnviada::Cierre::Quedar);
        QCOMPARE(giEstadoGrabacion, 3);
    }

    void salir_data()
    {
        QTest::addColumn<bool>("tecleado");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<int>("cierre");
        QTest::addColumn<QString>("norden");
        // Columns: whether a number was typed, the scripted answer, how many messages show, the
        // expected Cierre and the NORDEN left; "tecleado si" shows the question and then the
        // registered message, so two.
        QTest::newRow("sin teclear no pregunta") << false << int(msg::Yes) << 0 << int(VisorEnviada::Cierre::Normal) << "4567.0";
        QTest::newRow("tecleado no") << true << int(msg::No) << 1 << int(VisorEnviada::Cierre::Normal) << "4567.0";
        QTest::newRow("tecleado si") << true << int(msg::Yes) << 2 << int(VisorEnviada::Cierre::TrasRegistro) << "89.0";
    }
    void salir()
    {
        QFETCH(bool, tecleado);
        QFETCH(int, respuesta);
        QFETCH(int, preguntas);
        QFETCH(int, cierre);
        QFETCH(QString, norden);
        Visor x;
        x.cargar(envio(QStringLiteral("2"), QStringLiteral("4567")));
        if (tecleado)
            x.m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("89"));
        // The answerer returns the row's answer to the save question.
        msg::ScriptedAnswerer r({respuesta});
        QCOMPARE(int(x.v.cmdCancelar_Click(*gdbBase)), cierre);
        QCOMPARE(r.shown().size(), preguntas);
        if (preguntas > 0) {
            QCOMPARE(r.shown().first().text, QStringLiteral("¿Desea guardar los cambios?"));
            QCOMPARE(r.shown().first().style, 36);
            QCOMPARE(r.shown().first().title, visor::Titulo);
        }
        // The global-scope qualifier is needed because the fetched QString norden hides the helper
        // function.
        QCOMPARE(::norden(QStringLiteral("2")), norden);
        // giEstadoGrabacion is 1 only when the exit registered the number, and 3 on any other
        // exit.
        QCOMPARE(giEstadoGrabacion, cierre == int(VisorEnviada::Cierre::TrasRegistro) ? 1 : 3);
    }

    // ENTER opens the read-only annex window of the answers, no other key
    // does, and no key is changed or dropped.
    void teclas_data()
    {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("respuestas");
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<int>("destino");
        // Answers as "name=value" pairs separated by ";", set on the model before the key press.
        const QString siNo = QStringLiteral("OptIEAN=1;OptAnexo=0");
        const QString siSi = QStringLiteral("OptIEAN=1;OptAnexo=1");
        const QString no = QStringLiteral("OptIEAN=0");
        QTest::newRow("117 IEAN sin anexo") << 117 << 13 << siNo << "FrmAnexo117E" << 0;
        QTest::newRow("117 con anexo nada") << 117 << 13 << siSi << "" << 0;
        QTest::newRow("120 IEAN con anexo") << 120 << 13 << siSi << "FrmAnexo120E" << 0;
        QTest::newRow("120 sin IEAN nada") << 120 << 13 << no << "" << 0;
        QTest::newRow("128 con anexo") << 128 << 13 << siSi << "FrmAnexo131AE" << 0;
        QTest::newRow("128 sin anexo") << 128 << 13 << siNo << "FrmAnexo131E" << 0;
        QTest::newRow("131 sin anexo") << 131 << 13 << siNo << "FrmAnexo131E" << 0;
        QTest::newRow("131 sin IEAN") << 131 << 13 << no << "FrmAnexo131E" << 0;
        QTest::newRow("131 con anexo nada") << 131 << 13 << siSi << "" << 0;
        // A digit key in box 117 opens no window, though the same answers with key 13 open
        // FrmAnexo117E.
        QTest::newRow("un digito no abre") << 117 << int('5') << siNo << "" << 0;
        QTest::newRow("113 nada") << 113 << 13 << no << "" << 0;
        // Only this row expects a destination box, 300, when key 13 is pressed in box 340.
        QTest::newRow("340 vuelve a 300") << 340 << 13 << no << "" << 300;
        QTest::newRow("108 con 113 habilitada") << 108 << 13 << no << "" << -1;
        QTest::newRow("100 tabula") << 100 << 13 << no << "" << -1;
        QTest::newRow("letra en 137") << 137 << int('A') << no << "" << 0;
    }
    void teclas()
    {
        QFETCH(int, casilla);
        QFETCH(int, tecla);
        QFETCH(QString, respuestas);
        QFETCH(QString, ventana);
        QFETCH(int, destino);
        Visor x;
        // Each pair is split at "=" and written to the named field; value() gives an empty text
        // for a missing part instead of failing.
        for (const QString &p : respuestas.split(QLatin1Char(';'))) {
            const QStringList kv = p.split(QLatin1Char('='));
            x.m.setCampo(kv.value(0), kv.value(1));
        }
        const FiltroTeclas::AccionTecla a = x.v.TxtValor_KeyPress(casilla, tecla);
        QCOMPARE(a.sAnexo, ventana);
        QCOMPARE(a.iDestino, destino);
        // The key comes back unchanged in every row.
        QCOMPARE(a.tecla, tecla);
    }

    // Leaving one of the few open boxes.
    void salidaCasilla_data()
    {
        QTest::addColumn<int>("casilla");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("largo");
        // Leaving an annex box formats the number: "12345" becomes "(12,345)", and the box allows
        // 17 characters.
        QTest::newRow("anexo 12345") << 128 << "12345" << "(12,345)" << 17;
        QTest::newRow("anexo vacio") << 120 << "" << "" << 17;
        // Only the leading number is read: "1,234" becomes "(1)", and "ab" below becomes "(0)".
        QTest::newRow("anexo lee el numero inicial") << 131 << "1,234" << "(1)" << 17;
        QTest::newRow("anexo con letras") << 117 << "ab" << "(0)" << 17;
        QTest::newRow("137 letra") << 137 << "A" << "A" << 15;
        QTest::newRow("137 digito") << 137 << "2" << "2" << 15;
        QTest::newRow("cerrada no cambia") << 100 << "1234" << "1234" << 0;
    }
    void salidaCasilla()
    {
        QFETCH(int, casilla);
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        QFETCH(int, largo);
        Visor x;
        x.m.setTexto(casilla, antes);
        x.v.TxtValor_LostFocus(casilla);
        QCOMPARE(x.m.texto(casilla), despues);
        QCOMPARE(x.m.maxLength(casilla), largo == 0 ? x.m.maxLength(casilla) : largo);
    }

    void pestanas_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("ayuda");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("marcos");
        // Page 0 sets help context 300 and puts the focus on TxtNumOrdenE; pages 1, 3, 4 and 5 set
        // no focus and show the four data frames.
        QTest::newRow("0") << 0 << 300 << "TxtNumOrdenE" << false;
        QTest::newRow("1") << 1 << 400 << "" << true;
        QTest::newRow("3") << 3 << 600 << "" << true;
        QTest::newRow("4") << 4 << 700 << "" << true;
        QTest::newRow("5") << 5 << 0 << "" << true;
    }
    void pestanas()
    {
        QFETCH(int, pagina);
        QFETCH(int, ayuda);
        QFETCH(QString, foco);
        QFETCH(bool, marcos);
        Visor x;
        // The frames are hidden first so that marcos reflects what the click itself did.
        x.v.ventana.mostrarFrames(false, false, false, false);
        x.v.SSTab1_Click(pagina);
        QCOMPARE(x.v.iTabActual, pagina);
        QCOMPARE(x.v.ventana.helpContext, ayuda);
        QCOMPARE(x.v.ventana.tomarFoco(), foco);
        const EstadoVentana &w = x.v.ventana;
        QCOMPARE(w.frame[1] && w.frame[2] && w.frame[4] && w.frame[5], marcos);
    }

    void ayudaDeFondo()
    {
        Visor x;
        // The second help text and its colour are preset so the test sees pAyudaFondo clear them
        // while setting the general help text.
        x.v.ventana.ayuda1 = QStringLiteral("algo");
        x.v.ventana.colorAyuda = 0xC00000;
        x.v.pAyudaFondo();
        QCOMPARE(x.v.ventana.ayuda, QStringLiteral("Los importes son en nuevos soles sin considerar centimos."));
        QCOMPARE(x.v.ventana.ayuda1, QString());
        QCOMPARE(x.v.ventana.colorAyuda, 0u);
    }
};

QTEST_GUILESS_MAIN(TstVisor)
#include "tst_visor.moc"
