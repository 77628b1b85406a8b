// The print-script engine: the script file it leaves for each command, to
// the byte; the errors that stop a command before its line; what the preview
// pictures show; nothing written in preview mode.
#include "destinoprueba.h"
#include "../support/testdb.h"
#include "printing/core/lienzotwips.h"
#include "printing/core/paginasprevia.h"
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtTest>

namespace {

// The three header lines that "Cabecera" with 2 writes, each ended by CR LF; every expected script
// begins with them.
const QByteArray kCabecera = "<!nHojas!>2<!/nHojas!>\r\n"
                             "<!Color!> &H00FFFFC0&<!/Color!>\r\n"
                             "<!Orientacion!> V<!/Orientacion!>\r\n";

// A print run's surroundings: the host folder with its database and report
// folder, a test printer and the engine in print mode.
struct Impresion {
    // Members are built in declaration order, so env, db and impresora already exist when motor is
    // constructed from them. The RegistroGuion values (user, report code, document id) are the
    // ones later checked in the SPOOL row.
    testdb::Entorno env;
    std::shared_ptr<Database> db = env.abrir();
    QString rpt = env.sysPath + QStringLiteral("RPT/");
    ImpresoraPrueba impresora;
    MotorImpresion motor{MotorImpresion::ModoImprimir, impresora,
                         RegistroGuion{db.get(), rpt, QStringLiteral("USUARIO1"), QStringLiteral("PR0003"),
                                       QStringLiteral("20100070970")}};

    // The default is the first script a fresh environment writes. A missing file reads as "(sin
    // archivo)", so a failed comparison shows the absence rather than empty bytes.
    QByteArray guion(const QString &nombre = QStringLiteral("00000001.PRN")) const
    {
        QFile f(rpt + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin archivo)");
    }
    QStringList archivos() const
    {
        return testdb::archivos(rpt);
    }
    // Counts rows in SPOOL; the tests use it to see that a row appears only once "Fin" has named
    // the script.
    int filasSpool() const { return db->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt(); }
};

// The rectangle of the pixels that differ from the page colour.
QRect fTinta(const QImage &im)
{
    // The bottom-right pixel is taken as the page colour, so drawings must leave that pixel
    // untouched.
    const QRgb fondo = im.pixel(im.width() - 1, im.height() - 1);
    // The minimums start at the image size and the maximums at -1, so the first differing pixel
    // sets all four. For example, a single ink pixel at (5, 7) gives the inclusive rectangle (5,
    // 7) to (5, 7).
    int x0 = im.width(), y0 = im.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.pixel(x, y) != fondo) {
                x0 = qMin(x0, x);
                y0 = qMin(y0, y);
                x1 = qMax(x1, x);
                y1 = qMax(y1, y);
            }
    // If no pixel differs, x1 stays -1 and the null QRect says that nothing was drawn.
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

bool fNegro(const QImage &im, int x, int y)
{
    // A grey level under 64 of 255 counts as ink, which allows for shaded edge pixels.
    return qGray(im.pixel(x, y)) < 64;
}

} // namespace

// Runs the engine in print mode against a test printer and a fresh host folder, and in preview
// mode against page pictures. Each test builds its own environment, so script numbering starts
// again at 1.
class TstMotorImpresion : public QObject {
    Q_OBJECT
private slots:
    // Each command between "Cabecera" and "Fin", and the bytes it adds to
    // the script after the three header lines.
    void lineas_data()
    {
        QTest::addColumn<QVariantList>("comando");
        QTest::addColumn<QByteArray>("linea");
        // Each expected value is the command's one line with its CR LF, as it follows the header
        // in the file.
        QTest::newRow("texto en negrita") << QVariantList{"pPos", 300, 750, "DECLARACION", true, 8, 0}
                                          << QByteArray("pPos|300|750|DECLARACION|TRUE|8|0|\r\n");
        QTest::newRow("texto sin negrita") << QVariantList{"pPos", 300, 750, "DECLARACION", false, 8, 0}
                                           << QByteArray("pPos|300|750|DECLARACION|False|8|0|\r\n");
        QTest::newRow("vertical en negrita") << QVariantList{"pPosVerti", 300, 750, "DECLARACION", true, 8, 0}
                                             << QByteArray("pPosVerti|300|750|DECLARACION|true|8|0|\r\n");
        QTest::newRow("vertical sin negrita") << QVariantList{"pPosVerti", 250, 2340, "ACTIVO", false, 8, 0}
                                              << QByteArray("pPosVerti|250|2340|ACTIVO|false|8|0|\r\n");
        QTest::newRow("negrita 1") << QVariantList{"pPos", 300, 750, "X", 1, 8, 1}
                                   << QByteArray("pPos|300|750|X|TRUE|8|1|\r\n");
        QTest::newRow("negrita 0") << QVariantList{"pPos", 300, 750, "X", 0, 8, 1}
                                   << QByteArray("pPos|300|750|X|False|8|1|\r\n");
        // A name in the wrong case is no error: it just adds nothing, and the script holds only
        // the header.
        QTest::newRow("ppos no es pPos") << QVariantList{"ppos", 300, 750, "X", false, 8, 0} << QByteArray();
        QTest::newRow("PPOS no es pPos") << QVariantList{"PPOS", 300, 750, "X", false, 8, 0} << QByteArray();
        QTest::newRow("fin en minusculas") << QVariantList{"fin"} << QByteArray();
        // A text's bytes as they are, the host's "|" and "<!" and control
        // characters included; only CR and LF as blanks, one line a command.
        QTest::newRow("barra en el texto") << QVariantList{"pPos", 10, 20, "A|B", false, 8, 2}
                                           << QByteArray("pPos|10|20|A|B|False|8|2|\r\n");
        QTest::newRow("etiqueta en el texto") << QVariantList{"pPos", 10, 20, "A<!np!>", false, 8, 2}
                                              << QByteArray("pPos|10|20|A<!np!>|False|8|2|\r\n");
        QTest::newRow("fin de linea en el texto") << QVariantList{"pPos", 10, 20, "A\r\nB", false, 8, 2}
                                                  << QByteArray("pPos|10|20|A  B|False|8|2|\r\n");
        QTest::newRow("tabulador y avance de hoja") << QVariantList{"pPos", 10, 20, "A\tB\fC", false, 8, 2}
                                                    << QByteArray("pPos|10|20|A\tB\fC|False|8|2|\r\n");
        // Non-ASCII characters go out as one byte each, their Latin-1 value: Ó as 0xD3 and ° as
        // 0xB0, not as multi-byte UTF-8.
        QTest::newRow("barra con acento") << QVariantList{"pPos", 3500, 1450, "EL CÓNDOR | SUR", true, 8, 0}
                                          << QByteArray("pPos|3500|1450|EL C\xD3NDOR | SUR|TRUE|8|0|\r\n");
        QTest::newRow("grado en un byte") << QVariantList{"pPos", 8700, 1170, " N° DE TELEFONO", false, 8, 0}
                                          << QByteArray("pPos|8700|1170| N\xB0 DE TELEFONO|False|8|0|\r\n");
        // The line carries each element's text as given: "0300" and 750.5 are neither normalised
        // nor rounded. The 16-bit conversion only decides whether the command may proceed.
        QTest::newRow("elementos como vinieron") << QVariantList{"pPos", "0300", 750.5, "X", false, "8", 0}
                                                 << QByteArray("pPos|0300|750.5|X|False|8|0|\r\n");
        QTest::newRow("cuadro") << QVariantList{"pCuadro", 150, 300, 1700, 1640, 0}
                                << QByteArray("pCuadro|150|300|1700|1640|0|\r\n");
        // Reversed corners are written in the order given; only the preview picture comes out the
        // same for both orders.
        QTest::newRow("cuadro al reves") << QVariantList{"pCuadro", 1700, 1640, 150, 300, 0}
                                         << QByteArray("pCuadro|1700|1640|150|300|0|\r\n");
        QTest::newRow("nueva hoja") << QVariantList{"pNuevaHoja"} << QByteArray("pNuevaHoja\r\n");
        // An empty vertical text leaves an empty field between the two bars.
        QTest::newRow("vertical vacio") << QVariantList{"pPosVerti", 300, 2340, "", false, 8, 2}
                                        << QByteArray("pPosVerti|300|2340||false|8|2|\r\n");
        // Six characters from 31817 end at 32767, the last 16-bit position.
        QTest::newRow("vertical hasta el limite") << QVariantList{"pPosVerti", 300, 31817, "ABCDEF", false, 8, 0}
                                                  << QByteArray("pPosVerti|300|31817|ABCDEF|false|8|0|\r\n");
    }
    void lineas()
    {
        QFETCH(QVariantList, comando);
        QFETCH(QByteArray, linea);
        // A fresh environment per row is why the first script's name, 00000001.PRN, is expected
        // each time, and why the report folder holds nothing else.
        Impresion i;
        QVERIFY(i.env.valido());
        i.motor.pImpritext({"Cabecera", 2});
        i.motor.pImpritext(comando);
        i.motor.pImpritext({"Fin"});
        QCOMPARE(i.motor.sArchivoGuion(), QStringLiteral("00000001.PRN"));
        QCOMPARE(i.guion(), kCabecera + linea);
        QCOMPARE(i.archivos(), QStringList{"00000001.PRN"});
    }

    // A command whose conversion or drawing fails writes no line.
    void errores_data()
    {
        QTest::addColumn<QVariantList>("comando");
        QTest::addColumn<int>("numero");
        // 40000 is above 32767, so conversion raises error 6 and no line is written.
        QTest::newRow("x fuera de 16 bits") << QVariantList{"pPos", 40000, 750, "X", false, 8, 0} << 6;
        QTest::newRow("y bajo -32768") << QVariantList{"pCuadro", 0, -32769, 10, 10, 0} << 6;
        // The size element has to fit in 16 bits as well.
        QTest::newRow("tamano fuera") << QVariantList{"pPosVerti", 0, 0, "X", false, 70000, 0} << 6;
        // The seventh character would stand at 31817 + 6 x 190 = 32957.
        QTest::newRow("vertical que desborda") << QVariantList{"pPosVerti", 300, 31817, "ABCDEFG", false, 8, 0} << 6;
        // A missing element raises error 9, the same as in fLineasGuion.
        QTest::newRow("falta un elemento") << QVariantList{"pCuadro", 150, 300, 1700, 1640} << 9;
        QTest::newRow("texto sin la hoja") << QVariantList{"pPos", 300, 750, "X", false, 8} << 9;
        QTest::newRow("coordenada que no es numero") << QVariantList{"pPos", "abc", 750, "X", false, 8, 0} << 13;
        // "si" is not read as a Boolean: like a non-numeric coordinate, it raises error 13.
        QTest::newRow("negrita que no es numero") << QVariantList{"pPos", 300, 750, "X", "si", 8, 0} << 13;
    }
    // After the failed command, "Fin" still closes the script normally, and the file holds the
    // header only. An error therefore leaves the run usable.
    void errores()
    {
        QFETCH(QVariantList, comando);
        QFETCH(int, numero);
        Impresion i;
        i.motor.pImpritext({"Cabecera", 2});
        try {
            i.motor.pImpritext(comando);
            QFAIL("sin error");
        } catch (const ErrorEjecucion &e) {
            QCOMPARE(e.numero, numero);
        }
        i.motor.pImpritext({"Fin"});
        QCOMPARE(i.guion(), kCabecera);
    }

    // Print mode draws only inside a script that "Cabecera" opened.
    void dibujoSinCabecera()
    {
        // With no "Cabecera", pCuadro still draws on the test printer's page, since 150 twips at
        // 15 a pixel is column 10. It then raises error 52 because it has no open script to write
        // to.
        Impresion i;
        try {
            i.motor.pImpritext({"pCuadro", 150, 300, 1695, 1635, 0});
            QFAIL("sin error");
        } catch (const ErrorEjecucion &e) {
            QCOMPARE(e.numero, 52);
        }
        QVERIFY(fNegro(i.impresora.pagina, 10, 60));   // drawn before the line failed
        i.motor.pImpritext({"Fin"});
        // Without a script, "Fin" adds no SPOOL row and leaves the report folder empty.
        QCOMPARE(i.filasSpool(), 0);
        QVERIFY(i.archivos().isEmpty());
    }

    // The script lives under a hidden temporary name until "Fin" names it.
    void guionTemporalHastaFin()
    {
        // While the run is open, the folder holds one file without the .PRN suffix and SPOOL has
        // no row yet.
        Impresion i;
        i.motor.pImpritext({"Cabecera", 2});
        i.motor.pImpritext({"pPos", 300, 750, "X", false, 8, 0});
        const QStringList durante = i.archivos();
        QCOMPARE(durante.size(), 1);
        QVERIFY(!durante.first().endsWith(QLatin1String(".PRN"), Qt::CaseInsensitive));
        QCOMPARE(i.filasSpool(), 0);
        i.motor.pImpritext({"pNuevaHoja"});
        // pNuevaHoja reaches the printer as one new sheet.
        QCOMPARE(i.impresora.hojasNuevas, 1);
        i.motor.pImpritext({"Fin"});
        QCOMPARE(i.archivos(), QStringList{"00000001.PRN"});
        // After "Fin", one row records the run. Both the six-digit Secuencia "000001" and the
        // eight-digit file name come from the script number 1.
        const QList<QSqlRecord> filas = i.db->select(
            QStringLiteral("SELECT CodRep, Secuencia, Archivo, Usuario, tip_doc_d, Doc_id_d FROM SPOOL"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.first().value(0).toString(), QStringLiteral("PR0003"));
        QCOMPARE(filas.first().value(1).toString(), QStringLiteral("000001"));
        QCOMPARE(filas.first().value(2).toString(), QStringLiteral("00000001.PRN"));
        QCOMPARE(filas.first().value(3).toString(), QStringLiteral("USUARIO1"));
        QCOMPARE(filas.first().value(4).toInt(), 6);
        QCOMPARE(filas.first().value(5).toString(), QStringLiteral("20100070970"));

        // Dropped before "Fin": neither a row nor a file.
        i.motor.pImpritext({"Cabecera", 2});
        i.motor.pImpritext({"pPos", 300, 750, "Y", false, 8, 0});
        // An abort after "Cabecera" and one line reaches the printer as its only recorded step.
        // The temporary script leaves nothing behind: the folder still holds only the first
        // script, and SPOOL still has one row.
        i.motor.pAbortar();
        QCOMPARE(i.impresora.pasos, QStringList{"abortar"});
        QCOMPARE(i.archivos(), QStringList{"00000001.PRN"});
        QCOMPARE(i.filasSpool(), 1);
    }

    // A whole run in preview mode: the pictures only.
    void previaNoEscribe()
    {
        // Preview mode is given the same RegistroGuion as print mode, yet writes neither a file
        // nor a row.
        testdb::Entorno env;
        auto db = env.abrir();
        const QString rpt = env.sysPath + QStringLiteral("RPT/");
        PaginasPrevia paginas;
        {
            // The inner block destroys the engine and its destination before the pages and folder
            // are checked.
            DestinoPrevia previa(paginas);
            MotorImpresion motor(MotorImpresion::ModoPrevia, previa,
                                 RegistroGuion{db.get(), rpt, QStringLiteral("USUARIO1"), QStringLiteral("PR0003"),
                                               QStringLiteral("20100070970")});
            // Each drawing names its page picture in its last element: the text goes to page 0,
            // the rectangle to page 1 and the vertical text to page 2, so each of the three
            // pictures gets ink.
            for (const QVariantList &c : QList<QVariantList>{{"Cabecera", 2},
                                                             {"pPos", 300, 750, "DECLARACION", false, 8, 0},
                                                             {"pNuevaHoja"},
                                                             {"pCuadro", 150, 300, 1700, 1640, 1},
                                                             {"pNuevaHoja"},
                                                             {"pPosVerti", 250, 2340, "ACTIVO", false, 8, 2},
                                                             {"Fin"}})
                motor.pImpritext(c);
            // In preview mode the engine reports no script name.
            QVERIFY(motor.sArchivoGuion().isEmpty());
        }
        QVERIFY(testdb::archivos(rpt).isEmpty());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM SPOOL")).toInt(), 0);
        for (int p = 0; p < 3; ++p)
            QVERIFY2(!fTinta(paginas.pagina(p)).isNull(), qPrintable(QString::number(p)));
    }

    void pagina_data()
    {
        // Pages 0 and 1 share one size, and page 2 is smaller. Every page starts filled with (192,
        // 255, 255), checked at pixel (0, 0).
        QTest::addColumn<int>("indice");
        QTest::addColumn<QSize>("pixeles");
        QTest::newRow("hoja 1") << 0 << QSize(1133, 2000);
        QTest::newRow("hoja 2") << 1 << QSize(1133, 2000);
        QTest::newRow("anexos") << 2 << QSize(745, 1000);
    }
    void pagina()
    {
        QFETCH(int, indice);
        QFETCH(QSize, pixeles);
        PaginasPrevia paginas;
        const QImage &im = paginas.pagina(indice);
        QCOMPARE(im.size(), pixeles);
        QCOMPARE(QColor(im.pixel(0, 0)), QColor(192, 255, 255));
    }

    void cuadroEnLaPrevia_data()
    {
        QTest::addColumn<QVariantList>("comando");
        // Both corner orders must give the same picture.
        QTest::newRow("esquinas en orden") << QVariantList{"pCuadro", 150, 300, 1695, 1635, 0};
        QTest::newRow("esquinas al reves") << QVariantList{"pCuadro", 1695, 1635, 150, 300, 0};
    }
    // 15 twips a pixel: the outline runs along columns 10 and 113 and rows
    // 20 and 109, one pixel wide, nothing filled.
    void cuadroEnLaPrevia()
    {
        QFETCH(QVariantList, comando);
        PaginasPrevia paginas;
        {
            DestinoPrevia previa(paginas);
            MotorImpresion motor(MotorImpresion::ModoPrevia, previa);
            motor.pImpritext(comando);
        }
        const QImage &im = paginas.pagina(0);
        // The left and right edges are checked at three heights, the top and bottom edges at three
        // columns, and then one interior pixel must be empty.
        for (int y : {20, 60, 109}) {
            QVERIFY2(fNegro(im, 10, y), qPrintable(QString::number(y)));
            QVERIFY2(fNegro(im, 113, y), qPrintable(QString::number(y)));
        }
        for (int x : {10, 60, 113}) {
            QVERIFY2(fNegro(im, x, 20), qPrintable(QString::number(x)));
            QVERIFY2(fNegro(im, x, 109), qPrintable(QString::number(x)));
        }
        QVERIFY(!fNegro(im, 60, 60));
        // An ink box exactly equal to the outline proves nothing was drawn outside it.
        QCOMPARE(fTinta(im), QRect(QPoint(10, 20), QPoint(113, 109)));
    }

    // "Courier new" comes out as Liberation Mono: 0.6 em a character, ascent
    // 0.83 em, capitals 0.66 em high; 8 points at 96 dpi are 10.67 pixels.
    void textoDondeSeColoco()
    {
        // Every pixel range below rests on this substitution; with another font family the checks
        // would not hold.
        QCOMPARE(QFontInfo(LienzoTwips::fuente(QStringLiteral("Courier new"), false, 8)).family(),
                 QStringLiteral("Liberation Mono"));
        PaginasPrevia paginas;
        {
            DestinoPrevia previa(paginas);
            MotorImpresion motor(MotorImpresion::ModoPrevia, previa);
            motor.pImpritext({"pPos", 300, 750, "DECLARACION", false, 8, 0});
        }
        // (300, 750) is pixel (20, 50): eleven characters of 6.4 pixels, the
        // capitals from 50 + 8.9 - 7.0 down to the baseline at 58.9.
        const QRect t = fTinta(paginas.pagina(0));
        // The right edge follows from 20 + 11 x 6.4 = 90.4 pixels, and the top from 50 + 8.9 - 7.0
        // = 51.9. The bounds leave a few pixels for glyph shapes and rounding.
        QVERIFY2(t.left() >= 20 && t.left() <= 22, qPrintable(QString::number(t.left())));
        QVERIFY2(t.right() >= 84 && t.right() <= 91, qPrintable(QString::number(t.right())));
        QVERIFY2(t.top() >= 50 && t.top() <= 53, qPrintable(QString::number(t.top())));
        QVERIFY2(t.bottom() >= 57 && t.bottom() <= 59, qPrintable(QString::number(t.bottom())));
        // The text went only to page 0, so page 1 stays blank.
        QVERIFY(fTinta(paginas.pagina(1)).isNull());
    }

    // "ACTIVO" downwards from (250, 2340): one column of characters whose
    // last starts at 2340 + 5 x 190 = 3290 twips (pixel 219.3).
    void textoVertical()
    {
        PaginasPrevia paginas;
        {
            DestinoPrevia previa(paginas);
            MotorImpresion motor(MotorImpresion::ModoPrevia, previa);
            // x = 300 is pixel 20, so one 6.4-pixel column fits in 20 to 27. y = 2340 is pixel 156
            // for the top. The last character starts at 219.3, and its baseline near 219.3 + 8.9 =
            // 228.2 bounds the bottom.
            motor.pImpritext({"pPosVerti", 300, 2340, "ACTIVO", false, 8, 0});
        }
        const QRect t = fTinta(paginas.pagina(0));
        QVERIFY2(t.left() >= 20 && t.right() <= 27, qPrintable(QStringLiteral("%1 %2").arg(t.left()).arg(t.right())));
        QVERIFY2(t.top() >= 156 && t.top() <= 159, qPrintable(QString::number(t.top())));
        QVERIFY2(t.bottom() >= 226 && t.bottom() <= 229, qPrintable(QString::number(t.bottom())));
    }

    // A text on a page picture that does not exist draws nothing and goes on;
    // the other drawing commands stop there.
    void hojaInexistente()
    {
        // There are only three pictures, so page 3 and page -1 do not exist. The same engine keeps
        // taking commands after each error.
        PaginasPrevia paginas;
        DestinoPrevia previa(paginas);
        MotorImpresion motor(MotorImpresion::ModoPrevia, previa);
        // A text on a missing page neither throws nor draws.
        motor.pImpritext({"pPos", 300, 750, "X", false, 8, 3});
        for (const QVariantList &c : QList<QVariantList>{{"pCuadro", 150, 300, 1700, 1640, 3},
                                                         {"pPosVerti", 300, 750, "X", false, 8, -1}}) {
            try {
                motor.pImpritext(c);
                QFAIL("sin error");
            } catch (const ErrorEjecucion &e) {
                // The rectangle on page 3 and the vertical text on page -1 both raise error 340.
                QCOMPARE(e.numero, 340);
            }
        }
    }

    // A printer that is not there: the text goes on, the rectangle stops.
    void impresoraNoDisponible()
    {
        Impresion i;
        // The hook makes each test-printer call throw error 484.
        i.impresora.falla = [](const QString &) { throw ErrorEjecucion(484, QStringLiteral("no")); };
        i.motor.pImpritext({"Cabecera", 2});
        i.motor.pImpritext({"pPos", 300, 750, "X", false, 8, 0});
        try {
            i.motor.pImpritext({"pCuadro", 150, 300, 1700, 1640, 0});
            QFAIL("sin error");
        } catch (const ErrorEjecucion &e) {
            QCOMPARE(e.numero, 484);
        }
        // The failed rectangle adds no line, so the script ends with the header and the text line
        // only.
        i.motor.pImpritext({"Fin"});
        QCOMPARE(i.guion(), kCabecera + "pPos|300|750|X|False|8|0|\r\n");
    }
};

int main(int argc, char **argv)
{
    // A QGuiApplication is created because font lookup and text drawing need one, which is why
    // this test cannot use the app-less main.
    QGuiApplication app(argc, argv);
    TstMotorImpresion t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_motorimpresion.moc"
