// The viewer's order number registered twice in a row with COMMITs whose
// outcome could not be read back: the first stored, the second not. With
// nobody else writing, the viewer's third registration stores.
#include "fixturesent.h"
#include "declaration/core/casillas/listacasillas.h"
#include "platform/msgbox.h"
#include "sent/core/visorenviada.h"
#include "../support/errorconfirmar.h"
#include <QtTest>

using namespace fixturesent;

namespace {
// Builds the chooser row the viewer opens from: the send of kAndina for period 1998 and form 0951
// under the given CORREL, carrying the order number the list showed, which is the number the
// viewer's later saves are checked against.
DeclaracionEnviada envio(const QString &correl, const QString &norden)
{
    DeclaracionEnviada d;
    d.docIdD = kAndina;
    d.nombre = QStringLiteral("EMPRESA ANDINA S.A.");
    d.periodo = QStringLiteral("1998");
    d.formulario = QStringLiteral("0951");
    d.norden = norden;
    d.correl = correl;
    return d;
}

// Reads NORDEN through SQLite's quote(), so the test compares literal text such as "111.0" for a
// stored real, or "NULL" when the column is Null.
QString norden(const QString &correl)
{
    return gdbBase->scalar(QStringLiteral("SELECT quote(NORDEN) FROM HCAB WHERE DOC_ID_D=? AND PERIODO='1998' AND CORREL=?"),
                           {kAndina, correl})
        .toString();
}
} // namespace

class TstRegistroIncierto : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;

private slots:
    void init() { QVERIFY(iniciar(m_env)); }
    void cleanup() { terminar(m_env); }

    // Each row says whether the first and the second failed COMMIT really kept their number; queda
    // is the NORDEN left after both, for example "4567.0", the listed number, when neither stored.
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
        ModeloCasillas m;
        VisorEnviada v{m};
        ListaCasillas::pInicializar(m);
        VisorEnviada::pEstadoInicial(m);
        v.fila = envio(QStringLiteral("2"), QStringLiteral("4567"));
        v.Form_Load(*gdbBase);
        // Each attempt types a number and saves through a COMMIT that reports an error and a
        // read-back that fails, so the viewer cannot tell whether the number went in: the save
        // must return false and show exactly one message, the disk error text.
        const auto intento = [&](const char *numero, bool guarda) {
            m.setCampo(CamposEnviada::TxtNumOrdenE, QLatin1String(numero));
            ErrorAlConfirmar error(*gdbBase, guarda ? ErrorAlConfirmar::Commit::Guarda : ErrorAlConfirmar::Commit::NoGuarda,
                                   ErrorAlConfirmar::Relectura::Falla);
            msg::ScriptedAnswerer r;
            QVERIFY(!v.CmdGrabar_Click(*gdbBase));
            QVERIFY(error.ocurrio);
            QCOMPARE(r.shown().size(), 1);
            QCOMPARE(r.shown().first().text, QStringLiteral("Error de disco o de red (disk I/O error).\n 3043"));
        };
        intento("111", primeroGuarda);
        intento("222", segundoGuarda);
        QCOMPARE(norden(QStringLiteral("2")), queda);

        // Whatever the two uncertain saves left in HCAB, this third save, with no other connection
        // writing, must not be taken for another user's change: it stores 333 and shows only the
        // registered message.
        m.setCampo(CamposEnviada::TxtNumOrdenE, QStringLiteral("333"));
        msg::ScriptedAnswerer r;
        const bool registrado = v.CmdGrabar_Click(*gdbBase);
        QCOMPARE(r.shown().size(), 1);
        QCOMPARE(r.shown().first().text, visor::MsgRegistrado);
        QVERIFY(registrado);
        QCOMPARE(norden(QStringLiteral("2")), QStringLiteral("333.0"));
    }
};

QTEST_GUILESS_MAIN(TstRegistroIncierto)
#include "tst_registroincierto.moc"
