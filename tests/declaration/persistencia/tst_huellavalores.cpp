// The fingerprint of a stored declaration tells apart two declarations that
// differ in one value of its header, whatever the value's storage class:
// another user's change of that value alone is a change.
#include "comunpersist.h"
#include "declaration/core/persistencia/declaracionleida.h"
#include <QtTest>

namespace {
const QString kRuc = QStringLiteral("20100070970");

void insertarCabecera(Database &db, const QString &bcolibrad)
{
    db.exec(QStringLiteral("DELETE FROM CAB"));
    db.exec(QStringLiteral("INSERT INTO CAB (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, bcolibrad, cNumero)"
                           " VALUES (?, 6, '1998', '0951', ") + bcolibrad + QStringLiteral(", '12345')"),
            {kRuc});
}
} // namespace

class TstHuellaValores : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;

private slots:
    void init() { QVERIFY(comunpersist::iniciar(env, db)); }
    void cleanup() { comunpersist::terminar(env, db); }

    // Two values of CAB.bcolibrad, as SQL literals: never the same fingerprint.
    void valoresDistintos_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::newRow("textos") << "'02'" << "'03'";
        QTest::newRow("mayúsculas") << "'ab'" << "'AB'";
        QTest::newRow("vacío y nulo") << "''" << "NULL";
        QTest::newRow("números como texto") << "2" << "2.0";
        QTest::newRow("texto y bytes") << "'a'" << "X'61'";
        QTest::newRow("bytes") << "X'6162'" << "X'6163'";
        QTest::newRow("bytes que no son UTF-8") << "X'FF'" << "X'FE'";
        QTest::newRow("bytes UTF-8 y no UTF-8") << "X'EFBFBD'" << "X'FF'";
    }
    void valoresDistintos()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        insertarCabecera(*db, antes);
        const QByteArray h1 = fDeclaracionGuardada(*db, kRuc).huella;
        insertarCabecera(*db, despues);
        const QByteArray h2 = fDeclaracionGuardada(*db, kRuc).huella;
        QVERIFY(!h1.isEmpty());
        QVERIFY(!h2.isEmpty());
        QVERIFY(h1 != h2);
    }
};

QTEST_GUILESS_MAIN(TstHuellaValores)
#include "tst_huellavalores.moc"
