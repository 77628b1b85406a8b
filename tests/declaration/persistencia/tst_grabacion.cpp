// The save ("&Grabar"): DET rows worked out by hand, the CAB header for cash
// and cheque, the ACTA rows of the annex type, and a save interrupted half-way.
#include "declaration/core/comandos/grabar.h"
#include "declaration/core/persistencia/grabacion.h"
#include "platform/msgbox.h"
#include "comunpersist.h"
#include "ventanaprueba.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Used as the declarant key (DOC_ID_D) in every test and also enters the hand-worked control sums:
// 20100070970 is the first addend of the 20100073925 total that filaDet_data and cabecera rely on.
const QString kRuc = QStringLiteral("20100070970");
// Marker that fila returns when no DET row matches; it differs from every
// "value|cNumero|idcasilla" string the tables expect, so an absent row and a stored row cannot
// compare equal.
const QString kNinguna = QStringLiteral("<ninguna>");
}

class TstGrabacion : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> env;
    std::shared_ptr<Database> db;

    // Flattens the first DET row of kRuc for one box code into "i_valor|cNumero|idcasilla", the
    // same shape as the esperado column, so one QCOMPARE checks value, control code and variant
    // together.
    QString fila(const QString &codigo)
    {
        const QList<QSqlRecord> r = db->select(
            QStringLiteral("SELECT i_valor, cNumero, idcasilla FROM DET WHERE DOC_ID_D=? AND Casilla=?"), {kRuc, codigo});
        // No row means the save chose not to store the box, as with empty or blank text, which the
        // data rows expect as kNinguna.
        if (r.isEmpty())
            return kNinguna;
        return r.first().value(0).toString() + QLatin1Char('|') + r.first().value(1).toString() + QLatin1Char('|')
            + r.first().value(2).toString();
    }

    // Shorthand for a save expected to succeed, used when the test only inspects the stored rows
    // and not the messages.
    bool grabar(VentanaPrueba &v)
    {
        // The answerer stays in scope for the whole save, so any message the save shows goes to
        // it; other tests read the same messages back through shown().
        msg::ScriptedAnswerer a;
        return CmdGrabar_Click(v, *db);
    }

private slots:
    // A failed iniciar stops the test before any save runs against a missing database.
    void init()
    {
        QVERIFY(comunpersist::iniciar(env, db));
        // gsTasa is global and tasa992 sets it, so it is cleared before each test; with it empty,
        // the "general" case and the fixed 992 row expect 30.
        gsTasa.clear();
        // The texts of codes 0151 and 0152 are the final messages mensajeFinal expects for a
        // complete and an incomplete save.
        db->exec(QStringLiteral("INSERT INTO ERROR (CodError, DescError) VALUES ('0151', 'Grabada sin inconsistencias')"));
        db->exec(QStringLiteral("INSERT INTO ERROR (CodError, DescError) VALUES ('0152', 'Grabada con inconsistencias')"));
    }
    void cleanup()
    {
        // Drops the database so no rows carry over into the next test.
        comunpersist::terminar(env, db);
    }

    // One box or field, one DET row: value and control code worked out by hand.
    // Every code sums 20100070970 + 6 + 1998 + 951 = 20100073925 before its
    // own code and value; "01" weighs 48 + 2 * 49 = 146, "05" 48 + 2 * 53 = 154.
    void filaDet_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("campo");   // a box number or a field of the store
        QTest::addColumn<QString>("texto");
        // cNumero is the last three digits of 20100073925 plus the box code plus the numeric
        // value, followed by the weight of idcasilla; for example 20100073925 + 100 + 12000 =
        // 20100086025 gives 025, then 146 for "01".
        QTest::addColumn<QString>("esperado");   // i_valor|cNumero|idcasilla

        // Thousands separators are removed before storing, so "12,000" is stored as 12000, and
        // that numeric value is the one added into the control sum.
        QTest::newRow("importe con separadores") << "100" << "100" << "12,000" << "12000|025146|01";
        QTest::newRow("millones") << "100" << "100" << "1,234,567" << "1234567|592146|01";
        // Brackets make the amount negative and it is subtracted: 20100073925 + 105 - 1234 =
        // 20100072796 gives 796.
        QTest::newRow("restada entre parentesis") << "105" << "105" << "(1,234)" << "-1234|796146|01";
        // Box 180 carries idcasilla "05", so the second half is 154 instead of 146: 20100073925 +
        // 180 + 1500 = 20100075605 gives 605.
        QTest::newRow("casilla 180") << "180" << "180" << "1,500" << "1500|605154|05";
        QTest::newRow("casilla vacia") << "103" << "103" << "" << kNinguna;
        QTest::newRow("solo blancos") << "103" << "103" << "   " << kNinguna;
        // The leading zero is kept in i_valor, while the sum uses 8: 20100073925 + 208 + 8 =
        // 20100074141 gives 141.
        QTest::newRow("zona tal cual") << "208" << "208" << "08" << "08|141146|01";
        // Here the leading zero is dropped from the stored value, unlike box 208: 20100073925 +
        // 209 + 1234 gives 368.
        QTest::newRow("codigo como importe") << "209" << "209" << "01234" << "1234|368146|01";
        // Text that is not a number adds nothing to the sum, so only the code counts: 20100073925
        // + 211 = 20100074136 gives 136.
        QTest::newRow("texto libre") << "211" << "211" << "A-12/3" << "A-12/3|136146|01";
        // The date is stored as yyyyMMdd and added as a number: 20100073925 + 200 + 19981209 =
        // 20120055334 gives 334.
        QTest::newRow("fecha 4888") << "200" << Campos::MkePeriodo << "09/12/1998" << "19981209|334146|01";
        // An untouched date mask counts as empty, so no row is stored.
        QTest::newRow("mascara vacia") << "200" << Campos::MkePeriodo << "__/__/____" << kNinguna;
        // Surrounding blanks are trimmed before storing, and the digits are added: 20100073925 +
        // 28 + 4421234 gives 187.
        QTest::newRow("telefono recortado") << "028" << Campos::TxtTelefono << " 4421234 " << "4421234|187146|01";
        // The surname is cut to its first 15 characters; as text it adds nothing, so 20100073925 +
        // 998 gives 923.
        QTest::newRow("apellido de 15") << "998" << Campos::TxtNombreA << "RODRIGUEZ SANCHEZ" << "RODRIGUEZ SANCH|923146|01";
        QTest::newRow("nombre corto") << "996" << Campos::TxtNombre1A << "LUNA" << "LUNA|921146|01";
        QTest::newRow("numero de orden") << "005" << Campos::TxtNumOrden << "12345678" << "12345678|608146|01";
        QTest::newRow("forma de pago") << "987" << Campos::FormaPago << "E" << "E|912146|01";
        QTest::newRow("respuesta si") << "991" << Campos::OptIEAN << "1" << "1|917146|01";
        QTest::newRow("sin respuesta") << "995" << Campos::OptTipoCont << "" << kNinguna;
        // Rows every save writes.
        QTest::newRow("ruc") << "002" << "" << "" << "20100070970|897146|01";
        // Code 721 stores "2.0", which adds 2: 20100073925 + 721 + 2 gives 648.
        QTest::newRow("version") << "721" << "" << "" << "2.0|648146|01";
        // With gsTasa empty the rate defaults to 30: 20100073925 + 992 + 30 gives 947.
        QTest::newRow("tasa por defecto") << "992" << "" << "" << "30|947146|01";
    }
    void filaDet()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        VentanaPrueba v;
        v.modificar(kRuc);
        bool esCasilla = false;
        // A numeric campo names a box, set through setTexto; any other non-empty campo names a
        // store field; an empty campo sets nothing, so the fixed rows are checked on an otherwise
        // blank window.
        const int n = campo.toInt(&esCasilla);
        if (esCasilla)
            v.m.setTexto(n, texto);
        else if (!campo.isEmpty())
            v.m.setCampo(campo, texto);
        QVERIFY(grabar(v));
        QCOMPARE(fila(codigo), esperado);
    }

    void tasa992_data()
    {
        QTest::addColumn<QString>("exonerado");
        QTest::addColumn<QString>("convenio");
        QTest::addColumn<QString>("agraria");
        QTest::addColumn<QString>("tasa");
        QTest::addColumn<QString>("esperado");
        // When exonerado and convenio are both "1", exonerado wins and the rate is 0, even though
        // gsTasa is 100.
        QTest::newRow("exonerado antes que convenio") << "1" << "1" << "" << "100" << "0";
        // Under the convenio the rate is gsTasa unchanged, here 100; the agraria answer of "1" is
        // then not applied.
        QTest::newRow("convenio") << "0" << "1" << "1" << "100" << "100";
        // The agraria answer halves gsTasa: 30 becomes 15.
        QTest::newRow("agraria") << "0" << "0" << "1" << "30" << "15";
        QTest::newRow("general") << "" << "" << "" << "" << "30";
    }
    void tasa992()
    {
        QFETCH(QString, exonerado);
        QFETCH(QString, convenio);
        QFETCH(QString, agraria);
        QFETCH(QString, tasa);
        QFETCH(QString, esperado);
        VentanaPrueba v;
        v.modificar(kRuc);
        v.m.setCampo(Campos::OptTipoCont, exonerado);
        v.m.setCampo(Campos::OptConvEstab, convenio);
        v.m.setCampo(Campos::OptAgraria, agraria);
        gsTasa = tasa;
        QVERIFY(grabar(v));
        // Only the value part of the 992 row is compared, because its control code changes with
        // the rate.
        QCOMPARE(fila(QStringLiteral("992")).section(QLatin1Char('|'), 0, 0), esperado);
    }

    // The boxes of the credit variant not in force are not stored.
    void exclusiones_data()
    {
        QTest::addColumn<QString>("iean");
        QTest::addColumn<QString>("anexo");
        QTest::addColumn<QString>("guardadas");
        // With IEAN "0", boxes 114 117 120 122 127 508 509 are dropped and the anexo answer is not
        // looked at.
        QTest::newRow("sin IEAN") << "0" << "" << "130 131 146 511 512 513";
        // IEAN "1" with annex "1" drops 114 117 130 131 511 512 513.
        QTest::newRow("IEAN con anexo") << "1" << "1" << "120 122 127 146 508 509";
        // IEAN "1" with annex "0" drops 120 122 130 131 508 511 512 513.
        QTest::newRow("IEAN sin anexo") << "1" << "0" << "114 117 127 146 509";
        // When either answer is missing, no variant is in force and all thirteen boxes are stored.
        QTest::newRow("IEAN sin respuesta de anexo") << "1" << "" << "114 117 120 122 127 130 131 146 508 509 511 512 513";
        QTest::newRow("sin respuestas") << "" << "" << "114 117 120 122 127 130 131 146 508 509 511 512 513";
    }
    void exclusiones()
    {
        QFETCH(QString, iean);
        QFETCH(QString, anexo);
        QFETCH(QString, guardadas);
        VentanaPrueba v;
        v.modificar(kRuc);
        v.m.setCampo(Campos::OptIEAN, iean);
        v.m.setCampo(Campos::OptAnexo, anexo);
        // Every candidate box gets a non-empty amount, so a box can be missing from DET only
        // because the exclusion rule removed it.
        for (int n : {114, 117, 120, 122, 127, 130, 131, 146, 508, 509, 511, 512, 513})
            v.m.setTexto(n, QStringLiteral("100"));
        QVERIFY(grabar(v));
        QStringList hay;
        // Casilla is zero-padded text, so the string comparisons keep the three-digit box codes
        // below 900 and drop the fixed codes that every save writes; only the thirteen boxes under
        // test remain.
        for (const QSqlRecord &r : db->select(QStringLiteral("SELECT Casilla FROM DET WHERE DOC_ID_D=? AND Casilla<'900'"
                                                             " AND Casilla NOT IN ('002','005','028','200','721') ORDER BY Casilla"),
                                              {kRuc}))
            hay << r.value(0).toString();
        QCOMPARE(hay.join(QLatin1Char(' ')), guardadas);
    }

    // No yes/no answer: none of 988-995, still 992 and the other fixed rows.
    void sinRespuestas()
    {
        VentanaPrueba v;
        v.modificar(kRuc);
        QVERIFY(grabar(v));
        // With no payment form chosen, code 987 still gets a row, with the value "X".
        QCOMPARE(filasDet(*db, kRuc).size(), 4);   // 002, 721, 987 ("X"), 992
        QCOMPARE(fila(QStringLiteral("987")).section(QLatin1Char('|'), 0, 0), QStringLiteral("X"));
    }

    // The header: payment columns by payment form and box 180.
    // cNumero: key and today's date summed; the payment texts, rectifica and
    // estado weighted by position.
    void cabecera_data()
    {
        QTest::addColumn<QString>("formapago");
        QTest::addColumn<QString>("c180");
        QTest::addColumn<QString>("rectifica");
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("esperado");   // bcolibrad|nrocheque|cheque|efectivo|rectifica|estado
        QTest::addColumn<int>("pesos");          // weighted part of cNumero
        // " " trims to nothing; "0" weighs 48, "9" 57, "1" 49; "1500" weighs
        // 49 + 106 + 144 + 192 = 491; "02" 148; "123456" 1099.
        QTest::newRow("efectivo sin importe") << "E" << "" << "0" << true << " | | | |0|0" << 96;
        // Weighted part: "1500" weighs 491, rectifica "0" weighs 48 and estado "0" weighs 48, so
        // 491 + 48 + 48 = 587.
        QTest::newRow("efectivo con importe") << "E" << "1,500" << "0" << true << " | | |1500|0|0" << 587;
        // An incomplete window stores estado 9, and an empty rectifica is stored as "0": 491 + 48
        // + 57 = 596.
        QTest::newRow("sin forma elegida es efectivo") << "X" << "1,500" << "" << false << " | | |1500|0|9" << 596;
        // Under a cheque the bank and cheque number fill bcolibrad and nrocheque while efectivo
        // stays " ": 148 + 1099 + 49 + 48 = 1344, of which only 344 is kept.
        QTest::newRow("cheque sin importe") << "C" << "" << "1" << true << "02|123456|| |1|0" << 1344;
        QTest::newRow("cheque con importe") << "C" << "1,500" << "0" << true << "02|123456|1500| |0|0" << 1834;
    }
    void cabecera()
    {
        QFETCH(QString, formapago);
        QFETCH(QString, c180);
        QFETCH(QString, rectifica);
        QFETCH(bool, completa);
        QFETCH(QString, esperado);
        QFETCH(int, pesos);
        VentanaPrueba v;
        v.modificar(kRuc);
        // completa decides estado: 0 when true, 9 when false, as the esperado column shows.
        v.completa = completa;
        v.m.setCampo(Campos::FormaPago, formapago);
        // Bank and cheque number are set in every case; the cash rows show they are stored only
        // when the payment form is "C".
        v.m.setCampo(Campos::Banco, QStringLiteral("02"));
        v.m.setCampo(Campos::NumCheque, QStringLiteral("123456"));
        v.m.setCampo(Campos::OptRectifica, rectifica);
        v.m.setTexto(180, c180);
        QVERIFY(grabar(v));
        const QList<QSqlRecord> r = db->select(QStringLiteral("SELECT * FROM CAB WHERE DOC_ID_D=?"), {kRuc});
        QCOMPARE(r.size(), 1);
        QStringList l;
        // Columns are read by name, so the check does not depend on CAB's column order.
        for (const char *c : {"bcolibrad", "nrocheque", "cheque", "efectivo", "rectifica", "estado"})
            l << r.first().value(QLatin1String(c)).toString();
        QCOMPARE(l.join(QLatin1Char('|')), esperado);
        QCOMPARE(Database::toDate(r.first().value(QStringLiteral("fec_pro"))), QDate::currentDate());
        // cNumero depends on the date of the run, so the expected value is computed from today
        // rather than written into the table.
        const qint64 hoy = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLongLong();
        // Each half is taken modulo 1000 and padded to three digits; for example, a weighted part
        // of 1834 contributes "834".
        const QString codigo = QStringLiteral("%1%2").arg((20100073925LL + hoy) % 1000, 3, 10, QLatin1Char('0'))
                                   .arg(pesos % 1000, 3, 10, QLatin1Char('0'));
        QCOMPARE(r.first().value(QStringLiteral("cNumero")).toString(), codigo);
    }

    // Saving twice keeps one header and the same DET rows.
    void grabarDosVeces()
    {
        VentanaPrueba v;
        v.modificar(kRuc);
        // Both a separated amount and a bracketed negative are used, so the second save must parse
        // both again and get the same values.
        v.m.setTexto(100, QStringLiteral("12,000"));
        v.m.setTexto(105, QStringLiteral("(1,234)"));
        QVERIFY(grabar(v));
        const QStringList primera = filasDet(*db, kRuc);
        QVERIFY(grabar(v));
        QCOMPARE(filasDet(*db, kRuc), primera);
        QCOMPARE(contar(*db, QStringLiteral("CAB"), kRuc), 1);
        // No ACTA rows were inserted beforehand, so the save itself creates the 15 monthly rows,
        // and saving a second time does not add more.
        QCOMPARE(contar(*db, QStringLiteral("ACTA"), kRuc), 15);
    }

    // ACTA: the 15 rows of the current type keep the calculators' amounts; the
    // other types go. cNumero of a new row: key and 199801 summed
    // (20100273726), "3" and the factor "1" weighted (51 + 49).
    void acta()
    {
        // Periods 199801 to 199812 and then 199901 to 199903, fifteen rows of annex type "1" with
        // saluti 100.
        for (int i = 1; i <= 15; ++i) {
            const QString per = i <= 12 ? QStringLiteral("1998%1").arg(i, 2, 10, QLatin1Char('0'))
                                        : QStringLiteral("1999%1").arg(i - 12, 2, 10, QLatin1Char('0'));
            db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, saluti, tipo_asist)"
                                    " VALUES (?, 6, '1998', '0951', ?, '100', '1')"),
                     {kRuc, per});
        }
        // A second 199805 row of type "3" with its own amount; it is the one that must survive,
        // since IEAN "0" selects type "3".
        db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, saluti, tipo_asist)"
                                " VALUES (?, 6, '1998', '0951', '199805', '700', '3')"),
                 {kRuc});
        // Another declaration's rows stay.
        db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, tipo_asist)"
                                " VALUES ('20000000001', 6, '1998', '0951', '199801', '1')"));
        VentanaPrueba v;
        v.modificar(kRuc);
        v.m.setCampo(Campos::OptIEAN, QStringLiteral("0"));
        QVERIFY(grabar(v));

        // All of kRuc's remaining rows are of type "3", and the total count below shows that no
        // type "1" row is left.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE DOC_ID_D=? AND tipo_asist='3'"), {kRuc}).toInt(), 15);
        QCOMPARE(contar(*db, QStringLiteral("ACTA"), kRuc), 15);
        QCOMPARE(contar(*db, QStringLiteral("ACTA"), QStringLiteral("20000000001")), 1);
        const QList<QSqlRecord> mayo = db->select(QStringLiteral("SELECT saluti, FACTOR FROM ACTA WHERE DOC_ID_D=? AND per_pag='199805'"), {kRuc});
        QCOMPARE(mayo.first().value(0).toString(), QStringLiteral("700"));
        // A kept row gets its factor recomputed; with no FAC rows and no adjustment boxes the
        // factor is 1.
        QCOMPARE(mayo.first().value(1).toDouble(), 1.0);
        const QList<QSqlRecord> enero = db->select(QStringLiteral("SELECT saluti, cNumero FROM ACTA WHERE DOC_ID_D=? AND per_pag='199801'"), {kRuc});
        // 199801 had no type "3" row, so it is created new without an amount and does not inherit
        // the deleted type "1" row's 100.
        QVERIFY(enero.first().value(0).isNull());
        // 20100073925 + 199801 = 20100273726 gives 726; the weights 51 + 49 = 100 give 100.
        QCOMPARE(enero.first().value(1).toString(), QStringLiteral("726100"));
        QStringList meses;
        for (const QSqlRecord &r : db->select(QStringLiteral("SELECT per_pag FROM ACTA WHERE DOC_ID_D=? ORDER BY per_pag"), {kRuc}))
            meses << r.value(0).toString();
        QCOMPARE(meses.first(), QStringLiteral("199801"));
        QCOMPARE(meses.at(11), QStringLiteral("199812"));
        QCOMPARE(meses.last(), QStringLiteral("199903"));
    }

    // No IEAN answer: the annex type is empty. The rows of every non-empty
    // type go; the rows already of the empty type are edited and keep their
    // amounts. cNumero of 199802: key and 199802 summed (20100273727), "250"
    // weighted 50 + 2 * 53 + 3 * 48 = 300, the empty type nothing, the factor
    // "1" 49.
    void actaSinTipo()
    {
        // Inserts one ACTA row for kRuc; tipo and saluti are passed as text, so an empty tipo is
        // stored as an empty string and not as null.
        auto fila = [&](const char *per, const char *tipo, const char *saluti) {
            db->exec(QStringLiteral("INSERT INTO ACTA (DOC_ID_D, TIP_DOC_D, PERIODO, FORMULARIO, per_pag, saluti, tipo_asist)"
                                    " VALUES (?, 6, '1998', '0951', ?, ?, ?)"),
                     {kRuc, QLatin1String(per), QLatin1String(saluti), QLatin1String(tipo)});
        };
        fila("199801", "1", "100");
        fila("199801", "3", "100");
        // The only row already of the empty type; it must be edited in place, not replaced.
        fila("199802", "", "250");
        VentanaPrueba v;
        v.modificar(kRuc);
        QVERIFY(grabar(v));
        // Rows of type "1" and "3" are removed, including both 199801 rows.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE DOC_ID_D=? AND tipo_asist<>''"), {kRuc}).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE DOC_ID_D=? AND tipo_asist=''"), {kRuc}).toInt(), 15);
        const QList<QSqlRecord> feb = db->select(QStringLiteral("SELECT saluti, cNumero FROM ACTA WHERE DOC_ID_D=? AND per_pag='199802'"), {kRuc});
        QCOMPARE(feb.size(), 1);
        QCOMPARE(feb.first().value(0).toString(), QStringLiteral("250"));
        // 20100073925 + 199802 = 20100273727 gives 727; the weights 300 + 49 = 349 give 349.
        QCOMPARE(feb.first().value(1).toString(), QStringLiteral("727349"));
    }

    // Box 332 positive (or 333 not zero): FAC's factor of the month, 0 without
    // a row; otherwise 1 (a negative 332 alone does not count).
    void factores_data()
    {
        QTest::addColumn<QString>("c332");
        QTest::addColumn<QString>("c333");
        QTest::addColumn<double>("enero");
        QTest::addColumn<double>("febrero");
        QTest::addColumn<double>("marzo99");
        // Box 333 at "0" does not trigger the adjustment, so every month keeps factor 1.
        QTest::newRow("sin ajuste") << "" << "0" << 1.0 << 1.0 << 1.0;
        // A negative 332 with an empty 333 does not trigger the adjustment either.
        QTest::newRow("332 negativa") << "-500" << "" << 1.0 << 1.0 << 1.0;
        // Once triggered, each month takes FAC's factor for code 030301; February has only a
        // 030304 row, so it gets 0.
        QTest::newRow("332 positiva") << "500" << "" << 1.05 << 0.0 << 1.2;
        // Box 333 is negative here, but it counts because it is not zero.
        QTest::newRow("333 negativa") << "" << "(500)" << 1.05 << 0.0 << 1.2;
    }
    void factores()
    {
        QFETCH(QString, c332);
        QFETCH(QString, c333);
        QFETCH(double, enero);
        QFETCH(double, febrero);
        QFETCH(double, marzo99);
        // FAC rows are keyed by form 0951, a yyMM period, a code and the factor; 9801 matches ACTA
        // period 199801.
        db->exec(QStringLiteral("INSERT INTO FAC VALUES ('0951', '9801', '030301', 1.05)"));
        db->exec(QStringLiteral("INSERT INTO FAC VALUES ('0951', '9802', '030304', 1.5)"));   // IEAN code: not read
        db->exec(QStringLiteral("INSERT INTO FAC VALUES ('0951', '9903', '030301', 1.2)"));
        VentanaPrueba v;
        v.modificar(kRuc);
        v.m.setTexto(332, c332);
        v.m.setTexto(333, c333);
        QVERIFY(grabar(v));
        auto factor = [&](const char *per) {
            return db->scalar(QStringLiteral("SELECT FACTOR FROM ACTA WHERE DOC_ID_D=? AND per_pag=?"),
                              {kRuc, QLatin1String(per)}).toDouble();
        };
        QCOMPARE(factor("199801"), enero);
        // February's zero comes from the missing 030301 row, since the 030304 row is never read.
        QCOMPARE(factor("199802"), febrero);
        QCOMPARE(factor("199903"), marzo99);
        // No IEAN answer: the rows carry an empty annex type.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE DOC_ID_D=? AND tipo_asist=''"), {kRuc}).toInt(), 15);
    }

    // The checks before any write, and the final message.
    void sinEscribir_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("estilo");
        QTest::newRow("ruc de 8") << 0
            << "No puede grabar declaraciones con RUC de 8, modifique el RUC de 8 a 11 en el Modulo de Registro de Declarantes." << 64;
        QTest::newRow("sin contribuyente") << 1 << "Debe seleccionar un Contribuyente." << 16;
        QTest::newRow("ya existe") << 2
            << "La declaración que desea registrar ya existe, elija la opción modificar declaración o elija otro contribuyente." << 16;
        QTest::newRow("fecha no valida") << 3 << "La Fecha no es Válida." << 16;
        QTest::newRow("fecha fuera de plazo") << 4 << "La Fecha no es Válida." << 16;
    }
    void sinEscribir()
    {
        QFETCH(int, caso);
        QFETCH(QString, mensaje);
        QFETCH(int, estilo);
        VentanaPrueba v;
        // nueva starts a new declaration, which is the path on which the "already exists" check in
        // case 2 applies.
        v.nueva(kRuc);
        v.m.setTexto(100, QStringLiteral("5"));
        switch (caso) {
        // An 8-digit key is rejected before any other check.
        case 0: v.ruc = QStringLiteral("10080012"); break;
        case 1: v.m.setCampo(Campos::CmbRuc, QString()); break;
        // puede "N" is what makes the save report that the declaration already exists.
        case 2: v.puede = QStringLiteral("N"); break;
        // 31 February is not a calendar date.
        case 3: v.m.setCampo(Campos::MkePeriodo, QStringLiteral("31/02/1998")); break;
        // A real date, rejected only because periodoValido is false; the message is the same as
        // for case 3.
        case 4: v.m.setCampo(Campos::MkePeriodo, QStringLiteral("01/02/1998")); v.periodoValido = false; break;
        }
        v.m.bModificado = true;
        msg::ScriptedAnswerer a;
        // Each rejection happens before any write: none of CAB, DET or ACTA gains a row, and the
        // window keeps its modified flag.
        QVERIFY(!CmdGrabar_Click(v, *db));
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, mensaje);
        QCOMPARE(a.shown().first().style, estilo);
        QCOMPARE(a.shown().first().title, v.caption());
        // puntero stays at 0 when the save is refused.
        QCOMPARE(v.puntero, 0);
        QVERIFY(v.m.bModificado);
        for (const char *t : {"CAB", "DET", "ACTA"})
            QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt(), 0);
        // Key problems move the focus to the RUC combo and date problems to the period mask, and
        // in both cases page 0 is shown.
        if (caso == 1 || caso == 2)
            QCOMPARE(v.focos, QStringList{QStringLiteral("CmbRuc")});
        if (caso >= 3)
            QCOMPARE(v.focos, QStringList{QStringLiteral("MkePeriodo")});
        if (caso >= 1)
            QCOMPARE(v.paginas, QList<int>{0});
    }

    void mensajeFinal_data()
    {
        QTest::addColumn<bool>("completa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("estilo");
        QTest::addColumn<int>("estado");
        QTest::newRow("completa") << true << "Grabada sin inconsistencias" << 64 << 0;
        QTest::newRow("incompleta") << false << "Grabada con inconsistencias" << 48 << 9;
    }
    void mensajeFinal()
    {
        QFETCH(bool, completa);
        QFETCH(QString, texto);
        QFETCH(int, estilo);
        QFETCH(int, estado);
        VentanaPrueba v;
        v.nueva(kRuc);
        v.completa = completa;
        v.m.bModificado = true;
        // Reset to 0 first, so the check of 1 below shows that this save set it.
        giEstadoGrabacion = 0;
        msg::ScriptedAnswerer a;
        QVERIFY(CmdGrabar_Click(v, *db));
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, texto);
        QCOMPARE(a.shown().first().style, estilo);
        // A successful save sets the global to 1 and clears the modified flag.
        QCOMPARE(giEstadoGrabacion, 1);
        QVERIFY(!v.m.bModificado);
        QCOMPARE(db->scalar(QStringLiteral("SELECT estado FROM CAB WHERE DOC_ID_D=?"), {kRuc}).toInt(), estado);
    }

    // A failure at any statement of the save leaves the declaration as it was
    // and shows the error; the window keeps its changes.
    void falloAMitad_data()
    {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<int>("vez");
        // Each row makes the vez-th statement containing the given text throw; a failure at any of
        // these steps must leave CAB, DET and ACTA as the first save left them.
        QTest::newRow("borrado de ACTA") << "DELETE FROM ACTA" << 1;
        QTest::newRow("filas de ACTA") << "INSERT INTO ACTA" << 1;
        QTest::newRow("cabecera") << "INSERT INTO CAB" << 1;
        QTest::newRow("borrado de DET") << "DELETE FROM DET" << 1;
        QTest::newRow("fila 40 de DET") << "INSERT INTO DET" << 40;
        // With IEAN "1" and annex "0", the 82 boxes of aCasillas that are stored and the 6 fixed
        // codes make 88 DET inserts, so the 88th is the last one.
        QTest::newRow("ultima fila de DET") << "INSERT INTO DET" << 88;   // 82 boxes and 6 codes
        QTest::newRow("commit") << "COMMIT" << 1;
    }
    void falloAMitad()
    {
        QFETCH(QString, sentencia);
        QFETCH(int, vez);
        VentanaPrueba v;
        v.modificar(kRuc);
        // The first save stores with annex type "2"; the second one switches the annex, so a
        // failure that only partly applied would show in ACTA.
        v.m.setCampo(Campos::OptIEAN, QStringLiteral("1"));
        v.m.setCampo(Campos::OptAnexo, QStringLiteral("0"));
        for (int n : v.aCasillas())
            v.m.setTexto(n, QString::number(n));
        QVERIFY(grabar(v));
        const QStringList antes = filasDet(*db, kRuc);
        // CAB's control code and state are joined into one string, so either one changing is
        // caught.
        const QString cabAntes = db->scalar(QStringLiteral("SELECT cNumero || estado FROM CAB")).toString();

        for (int n : v.aCasillas())
            v.m.setTexto(n, QString::number(n + 1));
        // Every box value also changes by one, so a partial DET write would differ from antes.
        v.m.setCampo(Campos::OptAnexo, QStringLiteral("1"));   // another annex type: ACTA rows would change
        v.completa = false;
        v.m.bModificado = true;
        int visto = 0;
        // The hook sees each SQL text before it runs; only the matching statements are counted, so
        // vez refers to the vez-th match, not to the vez-th statement overall.
        db->setFaultHook([&](const QString &sql) {
            if (sql.contains(sentencia, Qt::CaseInsensitive) && ++visto == vez)
                throw DbError(3026, QStringLiteral("No queda espacio en el disco."));
        });
        msg::ScriptedAnswerer a;
        QVERIFY(!CmdGrabar_Click(v, *db));
        db->setFaultHook({});
        // Confirms that the fault really fired; otherwise the save could fail for another reason
        // and the test would still pass.
        QCOMPARE(visto >= vez, true);
        QCOMPARE(a.shown().size(), 1);
        // The message is the error text followed by a newline, a space and the error number.
        QCOMPARE(a.shown().first().text, QStringLiteral("No queda espacio en el disco.\n 3026"));
        QCOMPARE(a.shown().first().style, 0);
        QCOMPARE(a.shown().first().title, QStringLiteral("Error"));
        QVERIFY(v.m.bModificado);
        QCOMPARE(filasDet(*db, kRuc), antes);
        QCOMPARE(db->scalar(QStringLiteral("SELECT cNumero || estado FROM CAB")).toString(), cabAntes);
        // The 15 ACTA rows are still of type "2", as the first save stored them.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA WHERE tipo_asist='2'")).toInt(), 15);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ACTA")).toInt(), 15);
    }

    // The columns a save compares are those of the database file it writes.
    // Two files opened by one name relative to two folders (as a program
    // that changes its folder may), the second one's ACTA with a column the
    // first lacks: another user's change to that column alone stops a save
    // in the second.
    void columnasPorArchivo()
    {
        // Holds a second database file under the same file name as env's, in a separate folder.
        QTemporaryDir otraCarpeta;
        QVERIFY(otraCarpeta.isValid());
        QVERIFY(testdb::crearBase(otraCarpeta.filePath(env->dbName)));
        auto otroUsuario = Database::open(otraCarpeta.filePath(env->dbName));
        // Only the second file's ACTA has NOTA, so the two files have different column sets.
        otroUsuario->exec(QStringLiteral("ALTER TABLE ACTA ADD COLUMN NOTA TEXT"));
        const QString antes = QDir::currentPath();
        // The first connection opens env->dbName as a relative name from the test database's own
        // folder.
        QVERIFY(QDir::setCurrent(QFileInfo(env->rutaBase).absolutePath()));
        {
            // This save runs on the first file, whose ACTA has no NOTA column.
            auto primera = Database::open(env->dbName);
            VentanaPrueba v;
            v.nueva(kRuc);
            msg::ScriptedAnswerer a;
            QVERIFY(CmdGrabar_Click(v, *primera));
        }
        // The same relative name now resolves to the file in otraCarpeta.
        QVERIFY(QDir::setCurrent(otraCarpeta.path()));
        auto segunda = Database::open(env->dbName);
        // The working folder is put back right away; the already open connection stays on the
        // second file.
        QVERIFY(QDir::setCurrent(antes));
        VentanaPrueba v;
        v.nueva(kRuc);
        {
            msg::ScriptedAnswerer a;
            QVERIFY(CmdGrabar_Click(v, *segunda));
        }
        // Only NOTA changes, so the conflict can be seen only if the save compares the second
        // file's own columns.
        otroUsuario->exec(QStringLiteral("UPDATE ACTA SET NOTA='de otro' WHERE DOC_ID_D=?"), {kRuc});
        v.m.setTexto(301, QStringLiteral("2,000"));
        msg::ScriptedAnswerer a;
        // The save is refused with the "modified by another user" message and stores nothing new.
        QVERIFY(!CmdGrabar_Click(v, *segunda));
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text, comunpersist::kModificada);
        // Box 301 with "2,000" would add a fifth row, so exactly four rows show the refused save
        // wrote nothing to DET.
        QCOMPARE(filasDet(*segunda, kRuc).size(), 4);   // 002, 721, 987, 992: box 301 not stored
    }

    // A table whose columns cannot be read (ACTA renamed away by the host
    // for a moment) fails the save with an error; once the table is back the
    // next save stores: the failed read is not kept as the table's columns.
    void columnasNoLeidas()
    {
        // Removes ACTA under its name for the duration of the first save.
        db->exec(QStringLiteral("ALTER TABLE ACTA RENAME TO ACTA_APARTE"));
        VentanaPrueba v;
        v.nueva(kRuc);
        v.m.bModificado = true;
        {
            msg::ScriptedAnswerer a;
            QVERIFY(!CmdGrabar_Click(v, *db));
            QCOMPARE(a.shown().size(), 1);
            QCOMPARE(a.shown().first().title, QStringLiteral("Error"));
            // Only the ending is checked; the text before the code is printed if the check fails.
            QVERIFY2(a.shown().first().text.endsWith(QLatin1String("\n 3075")), qPrintable(a.shown().first().text));
        }
        QVERIFY(v.m.bModificado);
        // The failed save wrote no DET rows, even though DET itself was readable.
        QCOMPARE(filasDet(*db, kRuc), QStringList());
        // With ACTA back, the next save succeeds, so the failed column read was not remembered as
        // ACTA's columns.
        db->exec(QStringLiteral("ALTER TABLE ACTA_APARTE RENAME TO ACTA"));
        QVERIFY(grabar(v));
        QCOMPARE(filasDet(*db, kRuc).size(), 4);
    }

    // The database file renamed or removed while the program has it open:
    // the save says the file is gone (not that another user locks it), and
    // stores nothing.
    void baseMovidaOBorrada_data()
    {
        QTest::addColumn<bool>("borrada");
        QTest::newRow("renombrada") << false;
        QTest::newRow("borrada") << true;
    }
    void baseMovidaOBorrada()
    {
        QFETCH(bool, borrada);
        VentanaPrueba v;
        v.nueva(kRuc);
        v.m.bModificado = true;
        // The renamed file is kept next to the original, so the case below can open it and check
        // that nothing was written.
        const QString movida = env->rutaBase + QStringLiteral(".movida");
        // Either way, nothing remains at rutaBase while db still has the file open.
        QVERIFY(borrada ? QFile::remove(env->rutaBase) : QFile::rename(env->rutaBase, movida));
        msg::ScriptedAnswerer a;
        QVERIFY(!CmdGrabar_Click(v, *db));
        QCOMPARE(a.shown().size(), 1);
        QCOMPARE(a.shown().first().text,
                 QStringLiteral("No se encontró el archivo de la base de datos '") + env->rutaBase
                     + QStringLiteral("': se movió o se borró mientras el programa lo tenía abierto.\n 3024"));
        QCOMPARE(a.shown().first().style, 0);
        QCOMPARE(a.shown().first().title, QStringLiteral("Error"));
        QVERIFY(v.m.bModificado);
        // The save did not create a new file at the old path.
        QVERIFY(!QFile::exists(env->rutaBase));
        if (!borrada) {
            // Opens the moved file to confirm that CAB has no row, so the save wrote nothing to
            // it.
            auto otra = Database::open(movida);
            QCOMPARE(otra->scalar(QStringLiteral("SELECT COUNT(*) FROM CAB")).toInt(), 0);
        }
    }
};

// No widgets are created, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TstGrabacion)
#include "tst_grabacion.moc"
