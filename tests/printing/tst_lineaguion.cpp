// The script line of each command kind, as the host's spool viewer reads it.
#include "printing/core/lineaguion.h"
#include "shell/core/errorejecucion.h"
#include <QtTest>

// Checks only the conversion functions: fLineasGuion turns one command, given as a QVariantList,
// into the script lines it yields, and fEntero16 turns one value into a 16-bit whole number. No
// engine, file or database takes part, so each row tests text alone.
class TstLineaGuion : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a command with the exact lines it should yield. The Boolean is spelt by
    // command kind: pPos writes "TRUE" or "False", pPosVerti "true" or "false".
    void lineas_data()
    {
        QTest::addColumn<QVariantList>("comando");
        QTest::addColumn<QStringList>("lineas");
        // "Cabecera" yields three lines. Only the first carries the element, between nHojas tags;
        // the colour and orientation lines are the same fixed text in every row here.
        QTest::newRow("cabecera") << QVariantList{"Cabecera", 2}
                                  << QStringList{"<!nHojas!>2<!/nHojas!>", "<!Color!> &H00FFFFC0&<!/Color!>",
                                                 "<!Orientacion!> V<!/Orientacion!>"};
        QTest::newRow("ppos negrita") << QVariantList{"pPos", 300, 750, "DECLARACION", true, 8, 0}
                                      << QStringList{"pPos|300|750|DECLARACION|TRUE|8|0|"};
        QTest::newRow("ppos sin negrita") << QVariantList{"pPos", 300, 750, "DECLARACION", false, 8, 0}
                                          << QStringList{"pPos|300|750|DECLARACION|False|8|0|"};
        QTest::newRow("vertical") << QVariantList{"pPosVerti", 300, 750, "DECLARACION", true, 8, 0}
                                  << QStringList{"pPosVerti|300|750|DECLARACION|true|8|0|"};
        // A number in the bold place counts as a Boolean: 1 gives the same "TRUE" as true, and 0
        // gives pPosVerti's "false".
        QTest::newRow("negrita 1") << QVariantList{"pPos", 1, 2, "X", 1, 8, 1}
                                   << QStringList{"pPos|1|2|X|TRUE|8|1|"};
        QTest::newRow("negrita 0") << QVariantList{"pPosVerti", 1, 2, "X", 0, 8, 1}
                                   << QStringList{"pPosVerti|1|2|X|false|8|1|"};
        // Nothing is escaped: "|", "<!" and tab go in as the caller gave
        // them, in any element; only a CR or LF becomes a blank, so that the
        // command stays one line.
        QTest::newRow("barra en el texto") << QVariantList{"pPos", 10, 20, "A|B", false, 8, 2}
                                           << QStringList{"pPos|10|20|A|B|False|8|2|"};
        QTest::newRow("etiqueta en el texto") << QVariantList{"pPos", 10, 20, "A <!np!> B", false, 8, 2}
                                              << QStringList{"pPos|10|20|A <!np!> B|False|8|2|"};
        QTest::newRow("menor que y cierre sueltos") << QVariantList{"pPos", 10, 20, "A < B !> C", false, 8, 2}
                                                    << QStringList{"pPos|10|20|A < B !> C|False|8|2|"};
        // CR and LF are replaced one for one, so "\r\n" becomes two blanks ("A  B"), while the tab
        // between B and C stays as it is.
        QTest::newRow("fin de linea en el texto") << QVariantList{"pPos", 10, 20, "A\r\nB\tC", false, 8, 2}
                                                  << QStringList{"pPos|10|20|A  B\tC|False|8|2|"};
        QTest::newRow("retorno y salto sueltos") << QVariantList{"pPos", 10, 20, "A\rB\nC", false, 8, 2}
                                                 << QStringList{"pPos|10|20|A B C|False|8|2|"};
        QTest::newRow("vertical con barra") << QVariantList{"pPosVerti", 10, 20, "A|B", false, 8, 2}
                                            << QStringList{"pPosVerti|10|20|A|B|false|8|2|"};
        QTest::newRow("vertical con fin de linea") << QVariantList{"pPosVerti", 10, 20, "A\nB", false, 8, 2}
                                                   << QStringList{"pPosVerti|10|20|A B|false|8|2|"};
        // The same rule holds for elements other than text. "1|2" passes through and so adds a
        // field, and "0\r\n" in the last element becomes "0  ".
        QTest::newRow("barra en otro elemento") << QVariantList{"pCuadro", "1|2", 300, 1700, 1640, "0\r\n"}
                                                << QStringList{"pCuadro|1|2|300|1700|1640|0  |"};
        QTest::newRow("etiqueta en la cabecera") << QVariantList{"Cabecera", "2<!np!>"}
                                                 << QStringList{"<!nHojas!>2<!np!><!/nHojas!>",
                                                                "<!Color!> &H00FFFFC0&<!/Color!>",
                                                                "<!Orientacion!> V<!/Orientacion!>"};
        QTest::newRow("fin de linea en la cabecera") << QVariantList{"Cabecera", "2\r\n"}
                                                     << QStringList{"<!nHojas!>2  <!/nHojas!>",
                                                                    "<!Color!> &H00FFFFC0&<!/Color!>",
                                                                    "<!Orientacion!> V<!/Orientacion!>"};
        QTest::newRow("cuadro") << QVariantList{"pCuadro", 150, 300, 1700, 1640, 0}
                                << QStringList{"pCuadro|150|300|1700|1640|0|"};
        // pNuevaHoja has no elements and so no trailing bar. "Fin" yields no line. Command names
        // match only in their exact case, so "ppos" yields an empty list, not an error.
        QTest::newRow("nueva hoja") << QVariantList{"pNuevaHoja"} << QStringList{"pNuevaHoja"};
        QTest::newRow("fin") << QVariantList{"Fin"} << QStringList{};
        QTest::newRow("nombre en minusculas") << QVariantList{"ppos", 1, 2, "X", false, 8, 0} << QStringList{};
    }
    void lineas()
    {
        QFETCH(QVariantList, comando);
        QFETCH(QStringList, lineas);
        // An expected empty list means the command writes nothing to the script.
        QCOMPARE(fLineasGuion(comando), lineas);
    }

    // Positions, sizes and pages become 16-bit whole numbers as the runtime
    // converts them: halves to even, a Boolean True is -1.
    void entero16_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("error");
        QTest::newRow("entero") << QVariant(300) << 300 << 0;
        // Halves go to the even neighbour: 750.5 gives 750, while 751.5 gives 752.
        QTest::newRow("media a par abajo") << QVariant(750.5) << 750 << 0;
        QTest::newRow("media a par arriba") << QVariant(751.5) << 752 << 0;
        // Numeric text is converted, so "0300" reads as 300.
        QTest::newRow("texto con ceros") << QVariant("0300") << 300 << 0;
        QTest::newRow("verdadero") << QVariant(true) << -1 << 0;
        QTest::newRow("vacio") << QVariant() << 0 << 0;
        QTest::newRow("tope") << QVariant(32767) << 32767 << 0;
        // -32768.5 rounds to the even -32768, which is still in range; 32767.5 rounds to 32768,
        // one past the top, and raises error 6.
        QTest::newRow("piso por redondeo") << QVariant(-32768.5) << -32768 << 0;
        QTest::newRow("sobre el tope por redondeo") << QVariant(32767.5) << 0 << 6;
        QTest::newRow("bajo el piso") << QVariant(-32769) << 0 << 6;
        // Text that is no number raises error 13 instead of giving 0.
        QTest::newRow("texto") << QVariant("abc") << 0 << 13;
    }
    void entero16()
    {
        QFETCH(QVariant, valor);
        QFETCH(int, resultado);
        QFETCH(int, error);
        // A row passes either way: by returning the value with no error expected, or by throwing
        // ErrorEjecucion with the expected number. An unexpected throw fails at the comparison
        // with 0, and a missing throw fails at the comparison of the expected error with 0.
        try {
            QCOMPARE(fEntero16(valor), resultado);
            QCOMPARE(error, 0);
        } catch (const ErrorEjecucion &e) {
            QCOMPARE(e.numero, error);
        }
    }

    void faltaUnElemento()
    {
        try {
            // pCuadro with four elements instead of five raises error 9 rather than writing a
            // shorter line; QFAIL is reached only if nothing is thrown.
            fLineasGuion({"pCuadro", 150, 300, 1700, 1640});
            QFAIL("sin error");
        } catch (const ErrorEjecucion &e) {
            QCOMPARE(e.numero, 9);
        }
    }
};

QTEST_APPLESS_MAIN(TstLineaGuion)
#include "tst_lineaguion.moc"
