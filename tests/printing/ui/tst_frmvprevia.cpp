// The preview window: its arithmetic, paging and scrolling, and printing a
// declaration to PDF from the preview or directly through the opener.
#include "baseprevia.h"
#include "platform/msgbox.h"
#include "printing/core/geometriaprevia.h"
#include "printing/ui/frmvprevia.h"
#include "printing/ui/registroimpresion.h"
#include "shell/core/modglobal.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/modventanas.h"
#include "shell/ui/registroventanas.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

namespace {

using previaprueba::Base;
using previaprueba::kRuc;

// Turns a pixel length into rounded twips, so expectations written in twips can be checked against
// widget sizes in pixels.
int fTw(int px)
{
    return qRound(px * fTwipsPorPixel());
}

} // namespace

class TstFrmVPrevia : public QObject {
    Q_OBJECT
private slots:
    // Example: in the first row hsbTop 8345 is the 8600 client height less the 255 bar height S.
    // vsbHeight 7745 is that less T 600. A 9000 client height expects the same values as 8600, and
    // 8400 lowers both by 200. A window 300 wide expects zeros except hsbTop, which stays at the
    // client height 600.
    void geometria_data()
    {
        QTest::addColumn<QList<int>>("entrada");   // W H T S V, client height
        QTest::addColumn<QList<int>>("salida");    // vsb left, vsb height, background w h, hsb width, hsb top
        QTest::newRow("marco de 400") << QList<int>{12000, 9000, 600, 255, 255, 8600}
                                      << QList<int>{11645, 7745, 11545, 7745, 11645, 8345};
        QTest::newRow("sin marco") << QList<int>{12000, 9000, 600, 255, 255, 9000}
                                   << QList<int>{11645, 7745, 11545, 7745, 11645, 8345};
        QTest::newRow("marco mas alto") << QList<int>{12000, 9000, 600, 255, 255, 8400}
                                        << QList<int>{11645, 7545, 11545, 7545, 11645, 8145};
        QTest::newRow("ventana diminuta") << QList<int>{300, 1000, 600, 255, 255, 600}
                                          << QList<int>{0, 0, 0, 0, 0, 600};
    }
    void geometria()
    {
        QFETCH(QList<int>, entrada);
        QFETCH(QList<int>, salida);
        const GeometriaPrevia g =
            fGeometriaPrevia(entrada[0], entrada[1], entrada[2], entrada[3], entrada[4], entrada[5]);
        QCOMPARE((QList<int>{g.vsbLeft, g.vsbHeight, g.fondoWidth, g.fondoHeight, g.hsbWidth, g.hsbTop}), salida);
    }

    // Example: the vertical max is the page height less the bar height plus 1000: 30000 − 4000 +
    // 1000 = 27000. When the bar is taller, 15000 − 17000 + 1000 is below zero and clamps to 0.
    // The horizontal max is 2000 up to a background of 11000 and 0 from 11001. The page left is
    // (13175 − 11175) / 2 = 1000, and it stays 0 when the page is wider than the background.
    void cuadre_data()
    {
        QTest::addColumn<QList<int>>("entrada");   // page width, page height, bar height, background width
        QTest::addColumn<QList<int>>("salida");    // vertical max, horizontal max, page left
        QTest::newRow("hoja 1 y barra de 4000") << QList<int>{17000, 30000, 4000, 10000} << QList<int>{27000, 2000, 0};
        QTest::newRow("fondo de 11000") << QList<int>{17000, 30000, 4000, 11000} << QList<int>{27000, 2000, 0};
        QTest::newRow("fondo de 11001") << QList<int>{17000, 30000, 4000, 11001} << QList<int>{27000, 0, 0};
        QTest::newRow("anexos centrados") << QList<int>{11175, 15000, 4000, 13175} << QList<int>{12000, 0, 1000};
        QTest::newRow("barra mas alta") << QList<int>{11175, 15000, 17000, 9000} << QList<int>{0, 2000, 0};
    }
    void cuadre()
    {
        QFETCH(QList<int>, entrada);
        QFETCH(QList<int>, salida);
        const CuadrePrevia c = fCuadrePrevia(entrada[0], entrada[1], entrada[2], entrada[3]);
        QCOMPARE((QList<int>{c.vsbMax, c.hsbMax, c.paginaLeft}), salida);
    }

    // Button 3 goes forward and 2 goes back, and either does nothing at its end. The counter list
    // has one entry more than the buttons, the text shown on opening. Without annexes: 1/2 → 2/2 →
    // 2/2 → 1/2 → 1/2.
    void paginado_data()
    {
        QTest::addColumn<bool>("anexo");
        QTest::addColumn<QList<int>>("botones");
        QTest::addColumn<QStringList>("contador");
        QTest::newRow("sin anexos") << false << QList<int>{3, 3, 2, 2}
                                    << QStringList{"1/2", "2/2", "2/2", "1/2", "1/2"};
        QTest::newRow("con anexos") << true << QList<int>{2, 3, 3, 3, 2}
                                    << QStringList{"1/3", "1/3", "2/3", "3/3", "3/3", "2/3"};
    }
    void paginado()
    {
        QFETCH(bool, anexo);
        QFETCH(QList<int>, botones);
        QFETCH(QStringList, contador);
        Base b;
        frmVPrevia w;
        b.preparar(w, anexo);
        w.show();
        QStringList vistos{w.txtPag->text()};
        for (int boton : botones) {
            // The bar is set to 3000 before each press so the check below can tell a page change
            // (back to y 0) from staying put (y still -200).
            w.vsbPic->setValue(3000);
            const int antes = w.iHojaActual;
            w.boton(boton)->trigger();
            vistos << w.txtPag->text();
            // Only the current page's picture may be visible.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(w.picPrevia[i]->isVisible(), i == w.iHojaActual - 1);
            // A new page starts at its top; at either end nothing moves.
            QCOMPARE(w.picPrevia[w.iHojaActual - 1]->y(), w.iHojaActual == antes ? -200 : 0);
        }
        QCOMPARE(vistos, contador);
        QCOMPARE(w.txtPag->toolTip(), QStringLiteral("Número de Paginas"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Vista Preliminar del Impuesto a la Renta"));
        // Paging through the preview alone writes no script and no SPOOL row.
        QVERIFY(b.guiones().isEmpty());
        QVERIFY(b.spool().isEmpty());
    }

    // The bars move the page; a background wider than 11000 twips centres it
    // and takes the horizontal bar's range away.
    void desplazamiento()
    {
        Base b;
        frmVPrevia w;
        b.preparar(w, false);
        w.show();
        // Sized to 10000 × 8000 twips, so the background is at most 11000 and the horizontal bar
        // keeps its 2000 range.
        w.resize(qRound(10000 / fTwipsPorPixel()), qRound(8000 / fTwipsPorPixel()));
        QCOMPARE(w.hsbPrevia->maximum(), 2000);
        // The same rule as cuadre: page height 30000 less the bar's height in twips plus 1000.
        QCOMPARE(w.vsbPic->maximum(), 30000 - fTw(w.vsbPic->height()) + 1000);
        w.vsbPic->setValue(3000);
        // The page moves by the bar's value in pixels: 3000 twips give y -200 here, and 1500 give
        // x -100.
        QCOMPARE(w.picPrevia[0]->y(), -200);
        w.hsbPrevia->setValue(1500);
        QCOMPARE(w.picPrevia[0]->x(), -100);

        // Going to page 2 puts both bars back at 0 and the new page at the origin.
        w.boton(3)->trigger();
        QCOMPARE(w.vsbPic->value(), 0);
        QCOMPARE(w.hsbPrevia->value(), 0);
        QCOMPARE(w.picPrevia[1]->pos(), QPoint(0, 0));

        // Widened to 20000 twips, the background passes 17000, the horizontal range goes to 0 and
        // page 2 is centred. One pixel is allowed for rounding.
        w.resize(qRound(20000 / fTwipsPorPixel()), qRound(8000 / fTwipsPorPixel()));
        QCOMPARE(w.hsbPrevia->maximum(), 0);
        const int fondo = fTw(w.picFondo->width());
        QVERIFY(fondo > 17000);
        QVERIFY(qAbs(w.picPrevia[1]->x() - qRound((fondo - 17000) / 2 / fTwipsPorPixel())) <= 1);
    }

    // The mouse wheel over the page moves it as the bars do: a notch is the
    // desktop's three lines, each one row of the form (270 twips); turned
    // towards the user it goes down the page, away from the user back up,
    // sideways (the wheel tilted left) to the left.
    void rueda_data()
    {
        // Examples: one notch of -120 gives 3 lines × 270 = 810 and two notches give 1620. Up from
        // 3000 gives 2190, and from 500 it clamps at 0. Tilted left with x 120, the horizontal bar
        // goes from 1500 to 690.
        QTest::addColumn<QPoint>("giro");
        QTest::addColumn<int>("vertical");      // the bars' values before
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("verticalDespues");
        QTest::addColumn<int>("horizontalDespues");
        QTest::newRow("hacia abajo") << QPoint(0, -120) << 0 << 0 << 810 << 0;
        QTest::newRow("dos muescas") << QPoint(0, -240) << 0 << 0 << 1620 << 0;
        QTest::newRow("hacia arriba") << QPoint(0, 120) << 3000 << 0 << 2190 << 0;
        QTest::newRow("arriba del todo") << QPoint(0, 120) << 500 << 0 << 0 << 0;
        QTest::newRow("a la izquierda") << QPoint(120, 0) << 0 << 1500 << 0 << 690;
    }
    void rueda()
    {
        QFETCH(QPoint, giro);
        QFETCH(int, vertical);
        QFETCH(int, horizontal);
        QFETCH(int, verticalDespues);
        QFETCH(int, horizontalDespues);
        Base b;
        frmVPrevia w;
        b.preparar(w, false);
        w.show();
        w.resize(qRound(10000 / fTwipsPorPixel()), qRound(8000 / fTwipsPorPixel()));
        // The expected values assume the desktop's three lines per notch; any other setting
        // changes every row.
        QCOMPARE(QApplication::wheelScrollLines(), 3);
        w.vsbPic->setValue(vertical);
        w.hsbPrevia->setValue(horizontal);
        // Over the middle of the page's background, where the page lies.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint global = w.picFondo->mapToGlobal(w.picFondo->rect().center());
        QWidget *debajo = QApplication::widgetAt(global);
        QCOMPARE(debajo, w.picPrevia[0]);
        const QPointF local(debajo->mapFromGlobal(global));
        // The event goes to the page picture itself, as a real wheel over the page would.
        QWheelEvent rueda(local, QPointF(global), QPoint(), giro, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(debajo, &rueda);
        QCOMPARE(w.vsbPic->value(), verticalDespues);
        QCOMPARE(w.hsbPrevia->value(), horizontalDespues);
        QCOMPARE(w.picPrevia[0]->pos(), QPoint(-qRound(horizontalDespues / fTwipsPorPixel()),
                                               -qRound(verticalDespues / fTwipsPorPixel())));
    }

    // Printing from the preview: the printer, a script and its row; the
    // pictures stay as the preview drew them.
    void imprimirDesdeLaPrevia_data()
    {
        QTest::addColumn<bool>("anexo");
        QTest::newRow("sin anexos") << false;
        QTest::newRow("con anexos") << true;
    }
    void imprimirDesdeLaPrevia()
    {
        QFETCH(bool, anexo);
        Base b;
        frmVPrevia w;
        b.preparar(w, anexo);
        w.show();
        // The telephone is the casilla 028 value from the DET row the fixture inserts.
        QCOMPARE(w.datos().sTelefono, QStringLiteral("4421234"));
        // A copy of page 0 is kept to show that printing does not redraw the preview's pictures.
        const QImage antes = w.paginas().pagina(0).copy();
        msg::ScriptedAnswerer mensajes;
        w.boton(4)->trigger();
        QVERIFY(mensajes.shown().isEmpty());
        QCOMPARE(w.sModoImpresion, QStringLiteral("IMPRIMIR"));
        QCOMPARE(b.spool(), QStringList{"PR0003 00000001.PRN"});
        QCOMPARE(b.guiones(), QStringList{"00000001.PRN"});
        QCOMPARE(b.pdfs().size(), 1);
        // The PDF has one page more than the script's page breaks, and the annex adds one break: 1
        // without it, 2 with it.
        QCOMPARE(b.paginasPdf(b.pdfs().first()), b.saltos(QStringLiteral("00000001.PRN")) + 1);
        QCOMPARE(b.saltos(QStringLiteral("00000001.PRN")), anexo ? 2 : 1);
        QCOMPARE(w.paginas().pagina(0), antes);
        // A second print adds row 00000002 and a second PDF beside the first.
        w.boton(4)->trigger();
        QCOMPARE(b.spool(), (QStringList{"PR0003 00000001.PRN", "PR0003 00000002.PRN"}));
        QCOMPARE(b.pdfs().size(), 2);
    }

    // The direct print through the opener never shows the window; a sent
    // declaration is registered under PR0014.
    void impresionDirecta_data()
    {
        QTest::addColumn<bool>("enviada");
        QTest::addColumn<QString>("fila");
        QTest::newRow("guardada") << false << "PR0003 00000001.PRN";
        QTest::newRow("enviada") << true << "PR0014 00000001.PRN";
    }
    void impresionDirecta()
    {
        QFETCH(bool, enviada);
        QFETCH(QString, fila);
        Base b;
        int mostradas = 0;
        // Counts Show events of any preview window across the application. It returns false so
        // every event still reaches its target.
        struct Vigia : QObject {
            int *n;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && qobject_cast<frmVPrevia *>(o))
                    ++*n;
                return false;
            }
        } filtro;
        filtro.n = &mostradas;
        qApp->installEventFilter(&filtro);
        // Option 2 prints without showing the window, and enviada chooses the PR0014 code for the
        // SPOOL row.
        pVistaPrevia(2, false, enviada,
                     {kRuc, "COMERCIAL A", "1998", "0951", "2", "4455667", "ABC123"});
        qApp->removeEventFilter(&filtro);
        QCOMPARE(mostradas, 0);
        QCOMPARE(b.spool(), QStringList{fila});
        QCOMPARE(b.pdfs().size(), 1);
        // The direct print gives a two-page PDF.
        QCOMPARE(b.paginasPdf(b.pdfs().first()), 2);
    }

    // Without a printer the run says so and leaves nothing behind.
    void sinImpresora()
    {
        Base b;
        // With the PDF printer variable unset, only a real default printer could print. The test
        // skips where one exists, since it needs there to be none.
        qunsetenv("QX_PRINTER_PDF");
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer");
        msg::ScriptedAnswerer mensajes;
        // The failed run must leave one error message of style 16 and no SPOOL row or script.
        pVistaPrevia(2, true, false, {kRuc, "COMERCIAL A", "1998", "0951", "", "", ""});
        QCOMPARE(mensajes.shown().size(), 1);
        QCOMPARE(mensajes.shown().first().text, QStringLiteral("Error Impresora no disponible"));
        QCOMPARE(mensajes.shown().first().style, 16);
        QVERIFY(b.spool().isEmpty());
        QVERIFY(b.guiones().isEmpty());
    }
};

// Builds the application and runs every slot of the class.
QTEST_MAIN(TstFrmVPrevia)
#include "tst_frmvprevia.moc"
