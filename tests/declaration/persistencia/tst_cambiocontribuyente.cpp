// A new declaration's window whose calculator stored the annex rows of one
// taxpayer (with the bare header that marks them as not saved yet), after
// which the user chose another taxpayer in the same window. The window
// still knows what it stored for the first: leaving it leaves nothing of
// either behind but what was saved, and its calculator on the first again
// is its own write, not another user's.
#include "comunpersist.h"
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/comandos/validacion.h"
#include "declaration/core/persistencia/declaracionleida.h"
#include "declaration/core/persistencia/escrituravigilada.h"
#include "platform/msgbox.h"
#include "ventanaprueba.h"
#include <QtTest>

namespace {
const QString kPrimero = QStringLiteral("20100070970");
const QString kSegundo = QStringLiteral("20100066603");

// A calculator's Aceptar in a new declaration's window, through the checked
// write as the calculator makes it: the bare header when there is none, and
// its January row with this amount. The texts it shows; empty when written.
QString calculadora(Database &db, VentanaPrueba &v, const QString &ruc, const QString &importe)
{
    EscrituraVigilada e;
    e.que = QStringLiteral("La grabación de los anexos de la declaración de ") + ruc;
    e.hecho = QStringLiteral("Los anexos fueron grabados");
    e.ruc = ruc;
    e.anexos = true;
    e.escribir = [&](Database &d, const DeclaracionLeida &) {
        if (d.select(QStringLiteral("SELECT cNumero FROM CAB") + fLlaveSql(), fLlave(ruc)).isEmpty())
            d.exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, cNumero)"
                                  " VALUES (?, 6, '1998', '0951', '0')"),
                   {ruc});
        d.exec(QStringLiteral("DELETE FROM ACTA") + fLlaveSql(), fLlave(ruc));
        d.exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist, saluti)"
                              " VALUES (?, 6, '1998', '0951', '199801', '3', ?)"),
               {ruc, importe});
    };
    const ResultadoEscritura r = fEscribirVigilada(db, e, v.leida());
    return fTextoCambioAjeno(r.cambio);
}

QString saluti(const Database &db, const QString &ruc)
{
    return db.scalar(QStringLiteral("SELECT saluti FROM ACTA") + fLlaveSql(), fLlave(ruc)).toString();
}
} // namespace

class TstCambioContribuyente : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;

private slots:
    void init()
    {
        QVERIFY(comunpersist::iniciar(env, db));
        giEstadoGrabacion = 0;
        giHayInconsistencias = 0;
        gsAceptaInconsistencias.clear();
        db->exec(QStringLiteral("INSERT INTO ERROR (CodError, DescError) VALUES ('0151', 'Grabada')"));
    }
    void cleanup() { comunpersist::terminar(env, db); }

    // Salir after the second taxpayer was chosen: the first's rows go
    // whatever became of the second (left alone, its calculator run, or
    // saved); the second's stay only when saved.
    void salirTrasCambiarDeContribuyente_data()
    {
        QTest::addColumn<bool>("calculaElSegundo");
        QTest::addColumn<bool>("grabaElSegundo");
        QTest::newRow("sin nada del segundo") << false << false;
        QTest::newRow("con el asistente del segundo") << true << false;
        QTest::newRow("grabado el segundo") << false << true;
        QTest::newRow("con el asistente del segundo, grabado") << true << true;
    }
    void salirTrasCambiarDeContribuyente()
    {
        QFETCH(bool, calculaElSegundo);
        QFETCH(bool, grabaElSegundo);
        VentanaPrueba v;
        v.nueva(kPrimero);
        QCOMPARE(calculadora(*db, v, kPrimero, QStringLiteral("999")), QString());
        QCOMPARE(comunpersist::filasDeclaracion(*db, kPrimero).size(), 2);
        // The user picks the second taxpayer in the same window.
        v.nueva(kSegundo);
        if (calculaElSegundo)
            QCOMPARE(calculadora(*db, v, kSegundo, QStringLiteral("500")), QString());
        if (grabaElSegundo) {
            msg::ScriptedAnswerer m;
            QVERIFY(CmdGrabar_Click(v, *db));
        } else {
            v.m.bModificado = false;
        }
        msg::ScriptedAnswerer m;
        QVERIFY(cmdCancelar_Click(v, *db));
        QCOMPARE(m.shown().size(), 0);
        QCOMPARE(comunpersist::filasDeclaracion(*db, kPrimero), QStringList());
        QCOMPARE(!comunpersist::filasDeclaracion(*db, kSegundo).isEmpty(), grabaElSegundo);
    }

    // Back to the first taxpayer after the second's calculator: the first's
    // calculator finds what this window stored and writes; another user's
    // change of the first's rows meanwhile is still told.
    void volverAlPrimero_data()
    {
        QTest::addColumn<bool>("otroUsuario");
        QTest::newRow("solo") << false;
        QTest::newRow("con otro usuario") << true;
    }
    void volverAlPrimero()
    {
        QFETCH(bool, otroUsuario);
        VentanaPrueba v;
        v.nueva(kPrimero);
        QCOMPARE(calculadora(*db, v, kPrimero, QStringLiteral("999")), QString());
        v.nueva(kSegundo);
        QCOMPARE(calculadora(*db, v, kSegundo, QStringLiteral("500")), QString());
        if (otroUsuario)
            db->exec(QStringLiteral("UPDATE ACTA SET saluti='1' WHERE DOC_ID_D=?"), {kPrimero});
        v.nueva(kPrimero);
        const QString texto = calculadora(*db, v, kPrimero, QStringLiteral("777"));
        QCOMPARE(texto, otroUsuario ? fTextoCambioAjeno(CambioAjeno::Modificada) : QString());
        QCOMPARE(saluti(*db, kPrimero), otroUsuario ? QStringLiteral("1") : QStringLiteral("777"));
    }
};

QTEST_GUILESS_MAIN(TstCambioContribuyente)
#include "tst_cambiocontribuyente.moc"
