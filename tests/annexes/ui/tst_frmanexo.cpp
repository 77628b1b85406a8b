// The calculator windows and their read-only twins: layout, focus order,
// typing, what each way of closing hands back and stores, a failed save, the
// sliding frame of box 128 with the IEAN split, and the viewers over the rows
// of one send (tests/fixtures/annexes/hacta.txt).
#include "annexes/ui/frmanexo117.h"
#include "annexes/ui/frmanexo120.h"
#include "annexes/ui/frmanexo131.h"
#include "annexes/ui/frmanexo131a.h"
#include "annexes/ui/registroanexos.h"
#include "declaration/core/casillas/codigosdeclaracion.h"
#include "declaration/core/casillas/modelocasillas.h"
#include "declaration/ui/frm381.h"
#include "platform/msgbox.h"
#include "shell/core/modglobal.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/registroventanas.h"
#include "../../declaration/persistencia/comunpersist.h"
#include "../comunanexos.h"
#include "ventanasanexo.h"
#include "../../support/importespegados.h"
#include "../../support/navegadorprueba.h"
#include "../../support/errorconfirmar.h"
#include "shell/ui/mdifrm.h"
#include <QTemporaryDir>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <memory>

using namespace comunanexos;
using namespace ventanasanexo;

namespace {

// Builds a window from its object name. Only the four viewer kinds, whose names end in E, read
// origen, as the sent declaration's model, so callers that pass nullptr must name one of the four
// calculators.
std::unique_ptr<FrmAnexo> crear(const QString &nombre, ModeloCasillas *origen)
{
    if (nombre == "FrmAnexo117") return std::make_unique<FrmAnexo117>();
    if (nombre == "FrmAnexo120") return std::make_unique<FrmAnexo120>();
    if (nombre == "FrmAnexo131") return std::make_unique<FrmAnexo131>();
    if (nombre == "FrmAnexo131A") return std::make_unique<FrmAnexo131A>();
    if (nombre == "FrmAnexo117E") return std::make_unique<FrmAnexo117E>(*origen);
    if (nombre == "FrmAnexo120E") return std::make_unique<FrmAnexo120E>(*origen);
    if (nombre == "FrmAnexo131E") return std::make_unique<FrmAnexo131E>(*origen);
    // Any name not matched above falls through to the box 128 viewer, and origen is dereferenced
    // here as well.
    return std::make_unique<FrmAnexo131AE>(*origen);
}

// Position and size in twips as the screen shows them.
QRect enTwips(int x, int y, int ancho, int alto)
{
    // All four twip values go through fPixeles, so the expected rectangle can be compared directly
    // with a widget's geometry in pixels.
    return QRect(fPixeles(x), fPixeles(y), fPixeles(ancho), fPixeles(alto));
}

// The controls the focus visits from the first, in order.
QStringList ordenDeFoco(FrmAnexo &w, QWidget *primero, int cuantos)
{
    // The walk stops early if the chain hands back a null widget, so the list can be shorter than
    // cuantos.
    QStringList l;
    QWidget *x = primero;
    for (int i = 0; i < cuantos && x; ++i) {
        l << x->objectName();
        // The do-while always moves at least one step. It skips disabled widgets and widgets
        // without tab focus, but it stops on primero even if primero would not qualify. So a
        // window with a single tab stop repeats it, as the 117E row's {"Command1", "Command1"}
        // expects.
        do
            x = x->nextInFocusChain();
        while (x != primero && !(x->isEnabled() && (x->focusPolicy() & Qt::TabFocus)));
    }
    return l;
}

// Snapshot of the HACTA rows read through gdbBase rather than m_db: first the rows filasActa gives
// by default, then those it gives for the key 20999999999. The visores test compares this snapshot
// before and after a viewer runs.
QStringList hacta()
{
    return filasActa(*gdbBase, "HACTA") + filasActa(*gdbBase, "HACTA", "20999999999");
}

} // namespace

// Each test slot gets a fresh database from init() and a fresh Frm381 published through
// gfrmDeclaracion. cleanup() undoes both, so no state passes from one row to the next.
class TstFrmAnexo : public QObject {
    Q_OBJECT
    std::unique_ptr<testdb::Entorno> m_env;
    // Opened together with m_env by comunpersist::iniciar and closed by comunpersist::terminar.
    // The fault hooks that the tests install live on this object.
    std::shared_ptr<Database> m_db;
    std::unique_ptr<Frm381> m_declaracion;

    // The declaration window the calculators read their answers from.
    void respuestas(const QString &ieAN, const QString &anexo)
    {
        // Only these two fields are set. The rows below pair them as ("0", ""), ("1", "0") or
        // ("1", "1").
        m_declaracion->modelo()->setCampo(Campos::OptIEAN, ieAN);
        m_declaracion->modelo()->setCampo(Campos::OptAnexo, anexo);
    }

private slots:
    void initTestCase()
    {
        // The registry is cleared and filled once for the whole run. pAbrirAnexo and
        // registro::anexoEnviado then find each window by its name.
        registro::limpiar();
        pRegistrarAnexos();
    }

    void init()
    {
        // The database must open before anything is loaded into it. The load must report exactly
        // 22, so a changed fixture fails here rather than in some later comparison.
        QVERIFY(comunpersist::iniciar(m_env, m_db));
        QCOMPARE(cargarFac(*m_db), 22);
        // A new declaration window for every row, so the answers set by respuestas() never carry
        // over from an earlier row.
        m_declaracion = std::make_unique<Frm381>();
        gfrmDeclaracion = m_declaracion.get();
    }

    void cleanup()
    {
        // The hook is cleared first so that terminar's own statements cannot trip a hook left
        // behind by a test that failed before its own reset. cargaFallida never clears its hook
        // itself.
        m_db->setFaultHook({});
        // The global is nulled before the window it points at is destroyed, so nothing can reach a
        // dangling pointer in between.
        gfrmDeclaracion = nullptr;
        m_declaracion.reset();
        comunpersist::terminar(m_env, m_db);
    }

    // Inner size, the first typed cell, the grand total, the buttons, the
    // headings and the focus order of each window.
    void disenos_data()
    {
        // The window's object name, as passed to crear().
        QTest::addColumn<QString>("ventana");
        // The inner size in twips. disenos converts it with fPixeles before comparing.
        QTest::addColumn<QSize>("interior");
        QTest::addColumn<QString>("celda");
        // Expected cell geometry in pixels, built with enTwips from design twips.
        QTest::addColumn<QRect>("lugarCelda");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QRect>("lugarTotal");
        QTest::addColumn<QStringList>("etiquetas");   // name=text
        QTest::addColumn<QStringList>("foco");        // from the window's first focus

        // Twelve stops: the nine April-to-December cells, Grabar and cancel, then back to
        // TxtMonto_4, which proves the chain wraps.
        QTest::newRow("117") << "FrmAnexo117" << QSize(5205, 4590) << "TxtMonto_4" << enTwips(1740, 1005, 1545, 285)
                             << "TxtTotal" << enTwips(3270, 3645, 1545, 285)
                             << QStringList{"lbl117_10=Monto Pagado", "lbl117_0= 04 - 1998", "lbl117_8=12- 1998",
                                            "Label1_0=Total importe actualizado :"}
                             << QStringList{"TxtMonto_4", "TxtMonto_5", "TxtMonto_6", "TxtMonto_7", "TxtMonto_8", "TxtMonto_9",
                                            "TxtMonto_10", "TxtMonto_11", "TxtMonto_12", "CmdGrabar", "cmdCancelar", "TxtMonto_4"};
        QTest::newRow("120") << "FrmAnexo120" << QSize(5625, 4515) << "TxtMontoIEAN_5" << enTwips(1875, 1255, 1545, 285)
                             << "TxtTotal" << enTwips(3405, 3555, 1545, 285)
                             << QStringList{"lblA120_11=Actualzado al 31/12/1998", "lblA120_8=12 - 1998"}
                             << QStringList{"TxtMontoIEAN_4", "TxtMontoIEAN_5", "TxtMontoIEAN_6", "TxtMontoIEAN_7",
                                            "TxtMontoIEAN_8", "TxtMontoIEAN_9", "TxtMontoIEAN_10", "TxtMontoIEAN_11",
                                            "TxtMontoIEAN_12", "CmdGrabar", "Command1"};
        // Focus first crosses one month's typed cells, then moves on to the next month's, starting
        // from TxtCompen_1.
        QTest::newRow("131") << "FrmAnexo131" << QSize(9495, 5925) << "TxtPagos_15" << enTwips(5400, 4730, 1335, 285)
                             << "TxtTotalImp" << enTwips(8070, 5070, 1335, 285)
                             << QStringList{"lblA131_17=compensación  SFMB", "lblA131_14=03 - 1999"}
                             << QStringList{"TxtCompen_1", "TxtOtrosCred_1", "TxtPagos_1", "TxtUtilSaldo_2", "TxtCompen_2"};
        // The cell sits three widths of 1335 past 75, so its left edge is 75 + 4005 = 4080 twips.
        QTest::newRow("131A") << "FrmAnexo131A" << QSize(9390, 6390) << "TxtPagos_2" << enTwips(75 + 3 * 1335, 930, 1335, 285)
                              << "TxtTotalImp" << enTwips(9420, 4890, 1335, 285)
                              << QStringList{"lblA131A_21=Monto IEAN   Pag .con renta", "lblA131A_1=01 - 1998 ",
                                             "Label1_5=Saldo de pagos a cuenta del Impuesto a la Renta del ejercicio 1998 :"}
                              << QStringList{"TxtUtilSaldo_1", "TxtCompen_1", "TxtOtrosCred_1", "TxtPagos_1", "TxtUtilSaldo_2"};
        // A viewer has only its close button to stop at, so focus returns to Command1 on the
        // second step.
        QTest::newRow("117E") << "FrmAnexo117E" << QSize(5205, 4590) << "TxtMonto_4" << enTwips(1740, 1005, 1545, 285)
                              << "TxtTotal" << enTwips(3270, 3645, 1545, 285)
                              << QStringList{"lbl117E_0=04 - 1998", "lbl117E_11=Actualizado el 31/12/1998"}
                              << QStringList{"Command1", "Command1"};
        QTest::newRow("120E") << "FrmAnexo120E" << QSize(5625, 4515) << "TxtMontoIEAN_4" << enTwips(1875, 975, 1545, 285)
                              << "TxtTotal" << enTwips(3405, 3555, 1545, 285)
                              << QStringList{"lblA120E_11=Actualizado al 31/12/1998"} << QStringList{"Command1"};
        QTest::newRow("131E") << "FrmAnexo131E" << QSize(9495, 5925) << "TxtUtilSaldo_1" << enTwips(1395, 860, 1335, 285)
                              << "TxtTotalImp" << enTwips(8070, 5070, 1335, 285)
                              << QStringList{"lblAne131e_17=Compensación SFMB", "lblAne131e_0=01-1998", "lblAne131e_1=02 - 1998"}
                              << QStringList{"Command1"};
        // 75 + 7 × 1335 = 9420 twips, the same left edge as the total below it. Focus moves
        // between the scroll bar and the close button only.
        QTest::newRow("131AE") << "FrmAnexo131AE" << QSize(9390, 6390) << "TxtActual_15" << enTwips(75 + 7 * 1335, 4440, 1335, 285)
                               << "TxtTotalImp" << enTwips(9420, 4890, 1335, 285)
                               << QStringList{"lbl128e_17=ompensación SFMB", "lbl128e_1=01 - 1998"}
                               << QStringList{"HScroll1", "Command1", "HScroll1"};
    }

    void disenos()
    {
        QFETCH(QString, ventana);
        QFETCH(QSize, interior);
        QFETCH(QString, celda);
        QFETCH(QRect, lugarCelda);
        QFETCH(QString, total);
        QFETCH(QRect, lugarTotal);
        QFETCH(QStringList, etiquetas);
        QFETCH(QStringList, foco);
        ModeloCasillas origen;
        auto w = crear(ventana, &origen);
        QCOMPARE(w->objectName(), ventana);
        // The whole widget size must equal the design's inner size converted to pixels.
        QCOMPARE(w->size(), QSize(fPixeles(interior.width()), fPixeles(interior.height())));
        auto *c = w->findChild<CeldaAnexo *>(celda);
        QVERIFY(c);
        QCOMPARE(c->geometry(), lugarCelda);
        QCOMPARE(w->total()->objectName(), total);
        QCOMPARE(w->total()->geometry(), lugarTotal);
        // The grand total is shown but never typed into.
        QVERIFY(!w->total()->isEnabled());
        for (const QString &e : etiquetas) {
            // The text before the first '=' is the label's name. section('=', 1) keeps everything
            // after that '=', so an expected caption could itself contain one.
            auto *l = w->findChild<QLabel *>(e.section('=', 0, 0));
            QVERIFY2(l, qPrintable(e));
            QCOMPARE(l->text(), e.section('=', 1));
        }

        // Viewer names end in E. This flag drives the Grabar, enabled and colour checks below.
        const bool enviada = ventana.endsWith('E');
        // A viewer has no Grabar button at all; every calculator has one.
        QCOMPARE(w->CmdGrabar != nullptr, !enviada);
        QCOMPARE(w->botonCancelar->text(), QString("&Cancelar"));
        QVERIFY(!w->botonCancelar->autoDefault());
        // Typed columns white and open; computed ones and every cell of a viewer grey and closed.
        for (CeldaAnexo *x : w->findChildren<CeldaAnexo *>()) {
            // A cell whose column is negative counts as not typed, just like a computed column of
            // the definition.
            const bool tecleada = x->columna() >= 0 && w->asistente()->definicion().columnas.at(x->columna()).tecleada;
            QCOMPARE(x->isEnabled(), tecleada && !enviada);
            // White is 255,255,255 for open cells; grey is 192,192,192 for every other cell.
            QCOMPARE(x->palette().color(QPalette::Base), tecleada && !enviada ? QColor(255, 255, 255) : QColor(192, 192, 192));
        }
        // The window has not been shown yet, so this is the child that construction gave focus to.
        // It is the start of the expected order.
        QWidget *primero = w->focusWidget();
        QVERIFY(primero);
        QCOMPARE(ordenDeFoco(*w, primero, foco.size()), foco);
    }

    // Every caption fits the place the design gives it: the headings of two
    // lines and the long captions above the table and beside the total are
    // read whole, none cut at its foot or its side.
    void textosCaben_data()
    {
        QTest::addColumn<QString>("ventana");
        // All eight windows, the four calculators and their four viewers, each run as its own row.
        for (const char *v : {"FrmAnexo117", "FrmAnexo120", "FrmAnexo131", "FrmAnexo131A", "FrmAnexo117E",
                              "FrmAnexo120E", "FrmAnexo131E", "FrmAnexo131AE"})
            QTest::newRow(v) << QString(v);
    }

    void textosCaben()
    {
        QFETCH(QString, ventana);
        ModeloCasillas origen;
        auto w = crear(ventana, &origen);
        const auto etiquetas = w->findChildren<QLabel *>();
        QVERIFY(!etiquetas.isEmpty());
        for (QLabel *l : etiquetas) {
            // contentsRect leaves out the label's frame and margins, so only the space text can
            // actually use is measured.
            const QRect caja = l->contentsRect();
            // Measured with word wrap and the label's own alignment. A two-line heading is
            // therefore judged as it breaks, and a single word wider than the box still overflows.
            const QRect texto =
                QFontMetrics(l->font()).boundingRect(caja, int(l->alignment()) | Qt::TextWordWrap, l->text());
            // The failure message names the label, its text and both sizes, so the offending
            // caption can be found directly.
            QVERIFY2(texto.width() <= caja.width() && texto.height() <= caja.height(),
                     qPrintable(QStringLiteral("%1 \"%2\": %3x%4 en %5x%6")
                                    .arg(l->objectName(), l->text())
                                    .arg(texto.width()).arg(texto.height()).arg(caja.width()).arg(caja.height())));
        }
    }

    // Keys in a cell: digits only, at most 10 while it has the focus;
    // ENTER moves on; the row and the total follow every key.
    void tecleo()
    {
        FrmAnexo117 w;
        // The RUC and the action are set before exec(), since the window reads them when it opens.
        w.sRuc = kRuc;
        w.iAccion = 1;
        // The callback runs inside exec()'s loop while the window is open. It has to close the
        // window itself, here with the cancel button, or exec() would not return.
        alAbrirse([](FrmAnexo &v) {
            CeldaAnexo *abril = v.celda("TxtMonto", 4);
            QTest::mouseClick(abril, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), abril);
            // The letter, the minus sign and the point are all dropped, leaving "1234". The row's
            // updated amount and the total follow on every key, with thousands separators.
            QTest::keyClicks(abril, "12a-3.4");
            QCOMPARE(abril->text(), QString("1234"));
            QCOMPARE(texto(v, "TxtActual", 4), QString("1,234"));
            QCOMPARE(v.total()->text(), QString("1,234"));
            // ENTER moves focus to May. Only once April has lost focus does it show its own text
            // formatted as "1,234".
            QTest::keyClick(abril, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), v.celda("TxtMonto", 5));
            QCOMPARE(abril->text(), QString("1,234"));
            // Twelve digits are typed but only the first ten stay, because of the ten-digit limit
            // while the cell is focused.
            QTest::keyClicks(v.celda("TxtMonto", 5), "123456789012");
            QCOMPARE(texto(v, "TxtMonto", 5), QString("1234567890"));
            // Refocused, April goes back to its bare digits, and May, now unfocused, shows its
            // separators.
            QTest::mouseClick(abril, Qt::LeftButton);
            QCOMPARE(abril->text(), QString("1234"));
            QCOMPARE(texto(v, "TxtMonto", 5), QString("1,234,567,890"));
            // The total is 1,234 + 1,234,567,890 = 1,234,569,124.
            QCOMPARE(v.total()->text(), QString("1,234,569,124"));
            v.botonCancelar->click();
        });
        w.exec();
        // Cancelling stores nothing, so ACTA stays empty.
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ACTA").toInt(), 0);
    }

    // An amount pasted with the clipboard shortcut over the whole text of a
    // typed cell.
    void pegados_data()
    {
        // importespegados::filas() supplies the pegado and celda columns: what is pasted and what
        // the cell must end up showing.
        importespegados::filas();
    }

    void pegados()
    {
        QFETCH(QString, pegado);
        QFETCH(QString, celda);
        FrmAnexo117 w;
        w.sRuc = kRuc;
        w.iAccion = 1;
        QString visto;
        alAbrirse([&](FrmAnexo &v) {
            CeldaAnexo *abril = v.celda("TxtMonto", 4);
            QTest::mouseClick(abril, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), abril);
            // The cell first holds kAntes, and all of it is selected before the paste, so the
            // pasted text replaces existing content rather than landing in an empty cell.
            QTest::keyClicks(abril, importespegados::kAntes);
            QApplication::clipboard()->setText(pegado);
            // Confirms the clipboard took the text, so any mismatch below comes from the cell and
            // not from the clipboard.
            QCOMPARE(QApplication::clipboard()->text(), pegado);
            abril->selectAll();
            QTest::keySequence(abril, QKeySequence::Paste);
            // The text is read while the window is still open, before the cancel button closes it.
            visto = abril->text();
            v.botonCancelar->click();
        });
        w.exec();
        QCOMPARE(visto, celda);
    }

    // F1 in a calculator shows its topic, as the Help command shows the help:
    // the HTML page beside the help file at the topic, or the message that
    // there is none. The box 117 calculator has no topic.
    void teclaAyuda_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("ieAN");
        QTest::addColumn<QString>("anexo");
        QTest::addColumn<QString>("control");   // a cell of April; "": the cancel button
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("tema");      // "": nothing opens; "mensaje": no help
        QTest::newRow("131 sin IEAN") << "FrmAnexo131" << "0" << "" << "TxtPagos" << true << "131";
        QTest::newRow("131 de la casilla 128") << "FrmAnexo131" << "1" << "0" << "TxtUtilSaldo" << true << "128";
        QTest::newRow("131A") << "FrmAnexo131A" << "1" << "1" << "TxtPagos" << true << "128";
        QTest::newRow("131A en un boton") << "FrmAnexo131A" << "1" << "1" << "" << true << "128";
        QTest::newRow("117 sin tema") << "FrmAnexo117" << "1" << "0" << "TxtMonto" << true << "";
        QTest::newRow("sin pagina html") << "FrmAnexo131A" << "1" << "1" << "TxtPagos" << false << "mensaje";
    }

    void teclaAyuda()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, ieAN);
        QFETCH(QString, anexo);
        QFETCH(QString, control);
        QFETCH(bool, html);
        QFETCH(QString, tema);
        // A help folder with or without the HTML page beside the help file. It must be usable
        // before anything else runs.
        const CarpetaAyuda ayuda(html);
        QVERIFY(ayuda.valida);
        const QString pagina951 = ayuda.html;
        // The test browser records every URL it is asked to open in abiertas. The scripted
        // answerer records every message shown.
        NavegadorPrueba navegador;
        msg::ScriptedAnswerer mensajesVistos;
        // Declared before w, so it outlives the calculator. The calculator takes the help file
        // name from it.
        MDIFrm principal;
        principal.sArchivoAyuda = ayuda.hlp;
        respuestas(ieAN, anexo);

        // nullptr is enough here because every row names a calculator, never a viewer.
        std::unique_ptr<FrmAnexo> w = crear(ventana, nullptr);
        w->sRuc = kRuc;
        w->iAccion = 1;
        bool abierta = false;
        alAbrirse([&](FrmAnexo &v) {
            // An empty control means the cancel button. The "131A en un boton" row shows that F1
            // on a button opens the same topic as F1 on a cell.
            QWidget *c = control.isEmpty() ? static_cast<QWidget *>(v.botonCancelar) : v.celda(control, 4);
            QVERIFY(c);
            c->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), c);
            QTest::keyClick(c, Qt::Key_F1);
        }, &abierta);
        w->exec();
        QVERIFY(abierta);

        QStringList mensajes;
        for (const auto &m : mensajesVistos.shown())
            mensajes << m.text;
        // Three outcomes: no HTML page gives only the "not available" message; no topic gives
        // nothing; otherwise exactly one URL and no message.
        if (tema == "mensaje") {
            QCOMPARE(navegador.abiertas, QStringList());
            QCOMPARE(mensajes, QStringList{QString::fromUtf8("La ayuda del sistema no está disponible.")});
        } else if (tema.isEmpty()) {
            QCOMPARE(navegador.abiertas, QStringList());
            QCOMPARE(mensajes, QStringList());
        } else {
            // The URL is the local page plus "#" and the topic. The "131 de la casilla 128" row,
            // for example, expects "...#128" even though the window is the box 131 calculator.
            QCOMPARE(navegador.abiertas, QStringList{QUrl::fromLocalFile(pagina951).toString() + "#" + tema});
            QCOMPARE(mensajes, QStringList());
        }
    }

    // Stored April 1,000 and May typed 500: only "&Aceptar" stores and hands
    // back the new total; every other way out hands back what the window
    // showed when it opened.
    void cierres_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("ieAN");
        QTest::addColumn<QString>("anexo");
        QTest::addColumn<QString>("cierre");
        QTest::addColumn<double>("total");
        // Four calculators, each closed three ways: accept, cancel, and closing the window.
        for (const QString v : {"FrmAnexo117", "FrmAnexo120", "FrmAnexo131", "FrmAnexo131A"}) {
            const QByteArray n = v.toLatin1();
            // The 117 and 131 calculators run with OptAnexo "0", the other two with "1"; all of
            // them with OptIEAN "1".
            const QString anexo = v == "FrmAnexo117" || v == "FrmAnexo131" ? "0" : "1";
            QTest::newRow(n + " aceptar") << v << "1" << anexo << "aceptar" << 1500.0;
            QTest::newRow(n + " cancelar") << v << "1" << anexo << "cancelar" << 1000.0;
            QTest::newRow(n + " cierre de la ventana") << v << "1" << anexo << "cerrar" << 1000.0;
        }
        // Only the box 117 calculator is closed with Escape. ventana131A shows that Escape leaves
        // box 128's IEAN-split window open.
        QTest::newRow("FrmAnexo117 escape") << "FrmAnexo117" << "1" << "0" << "escape" << 1000.0;
        // ENTER on the button that has the focus presses that button.
        QTest::newRow("FrmAnexo120 ENTER en aceptar") << "FrmAnexo120" << "1" << "1" << "enter aceptar" << 1500.0;
        QTest::newRow("FrmAnexo131A ENTER en aceptar") << "FrmAnexo131A" << "1" << "1" << "enter aceptar" << 1500.0;
        // ENTER on a focused cancel button also hands back the opening total, 1,000.
        QTest::newRow("FrmAnexo131 ENTER en cancelar") << "FrmAnexo131" << "1" << "0" << "enter cancelar" << 1000.0;
        QTest::newRow("FrmAnexo131 sin IEAN cancelar") << "FrmAnexo131" << "0" << "" << "cancelar" << 1000.0;
    }

    void cierres()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, ieAN);
        QFETCH(QString, anexo);
        QFETCH(QString, cierre);
        QFETCH(double, total);
        respuestas(ieAN, anexo);
        auto w = crear(ventana, nullptr);
        // A definition with exactly two columns keeps its amount in column 0; any other definition
        // keeps it in column 3.
        const int columnaMonto = w->asistente()->definicion().columnas.size() == 2 ? 0 : 3;
        // The amount column's control name is the cell family that teclear types May into.
        const QString control = w->asistente()->definicion().columnas.at(columnaMonto).control;
        // The ACTA type each window reads: 117 uses "2"; 131 uses "2" with IEAN and "3" without;
        // 120 and 131A use "1".
        const QString tipo = ventana == "FrmAnexo117" ? "2" : ventana == "FrmAnexo131" ? (ieAN == "1" ? "2" : "3") : "1";
        // April 1998 (199804) holds 1,000. The column is pago_iean for column 0 with type "2",
        // pago_iean_r for column 0 with another type, and pago_r when the amount is in column 3.
        insertarActa(*m_db, "199804", tipo,
                     {columnaMonto == 0 ? (tipo == "2" ? "pago_iean=1000" : "pago_iean_r=1000") : "pago_r=1000"});
        // A snapshot used to prove that only the accepting rows change ACTA.
        const QStringList antes = filasActa(*m_db);
        w->sRuc = kRuc;
        w->iAccion = 1;
        msg::ScriptedAnswerer mensajes;
        bool abierta = false;
        alAbrirse([&](FrmAnexo &v) {
            // The opening total comes from the stored April row; May's 500 brings it to 1,500.
            QCOMPARE(v.total()->text(), QString("1,000"));
            teclear(v, control, 5, "500");
            QCOMPARE(v.total()->text(), QString("1,500"));
            if (cierre == "aceptar")
                v.CmdGrabar->click();
            else if (cierre == "cancelar")
                v.botonCancelar->click();
            else if (cierre == "escape")
                QTest::keyClick(&v, Qt::Key_Escape);
            else if (cierre.startsWith("enter")) {
                QPushButton *b = cierre.endsWith("aceptar") ? v.CmdGrabar : v.botonCancelar;
                b->setFocus(Qt::TabFocusReason);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(b));
                QTest::keyClick(b, Qt::Key_Return);
            }
            else
                v.close();
            // Each way of closing must hide the window straight away, within the same callback.
            QVERIFY(!v.isVisible());
        }, &abierta);
        w->exec();
        QVERIFY(abierta);
        // Accept hands back 1,500. Every other way out hands back the 1,000 the window opened
        // with.
        QCOMPARE(w->dTotal, total);
        // Only the accept of box 128 with the IEAN split says it stored.
        QCOMPARE(mensajes.shown().size(), cierre.endsWith("aceptar") && ventana == "FrmAnexo131A" ? 1 : 0);
        if (cierre.endsWith("aceptar"))
            QVERIFY(filasActa(*m_db) != antes);
        else
            QCOMPARE(filasActa(*m_db), antes);
    }

    // A save that cannot be completed: the error is shown, nothing is stored,
    // the window stays open with what was typed.
    void falloAlGrabar()
    {
        respuestas("0", "");
        // April's type "3" row is what this window shows without IEAN. May's type "2" row is not
        // counted, which is why the total below is 1,500 and not 2,200.
        insertarActa(*m_db, "199804", "3", {"pago_r=1000"});
        insertarActa(*m_db, "199805", "2", {"pago_iean=700"});
        const QStringList antes = filasActa(*m_db);
        FrmAnexo131 w;
        w.sRuc = kRuc;
        // Action 0, unlike the other calculator tests, which use 1.
        w.iAccion = 0;
        msg::ScriptedAnswerer respuestas;
        alAbrirse([&](FrmAnexo &v) {
            teclear(v, "TxtPagos", 5, "500");
            int n = 0;
            // The hook is set only after typing, so the load at opening is untouched. It throws on
            // the fifteenth INSERT or UPDATE of ACTA, so fourteen statements have already run when
            // the save fails.
            m_db->setFaultHook([&n](const QString &sql) {
                if ((sql.startsWith("INSERT INTO ACTA") || sql.startsWith("UPDATE ACTA")) && ++n == 15)
                    throw DbError(dberr::DiscoLleno, QStringLiteral("No hay espacio suficiente en el disco."));
            });
            v.CmdGrabar->click();
            m_db->setFaultHook({});
            QCOMPARE(respuestas.shown().size(), 1);
            // The message is the database error text followed by "\n 3026". Style 0 and title
            // "Error" set it apart from the warning shown after a failed commit.
            QCOMPARE(respuestas.shown().first().text, QString("No hay espacio suficiente en el disco.\n 3026"));
            QCOMPARE(respuestas.shown().first().style, 0);
            QCOMPARE(respuestas.shown().first().title, QString("Error"));
            QVERIFY(v.isVisible());
            QCOMPARE(texto(v, "TxtPagos", 5), QString("500"));
            // The window keeps May's 500 and the 1,500 total, so the user can save again.
            QCOMPARE(v.total()->text(), QString("1,500"));
            v.botonCancelar->click();
        });
        w.exec();
        // Even though fourteen statements ran first, ACTA ends exactly as before and CAB stays
        // empty.
        QCOMPARE(filasActa(*m_db), antes);
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM CAB").toInt(), 0);
        // The window is then cancelled, so it hands back the 1,000 it opened with.
        QCOMPARE(w.dTotal, 1000.0);
    }

    // "&Aceptar" whose COMMIT reports an error after the rows are stored: the
    // window says they were stored and names the error, then closes as after
    // any save, handing back the new total.
    void aceptarConErrorTrasConfirmar()
    {
        respuestas("0", "");
        insertarActa(*m_db, "199804", "3", {"pago_r=1000"});
        FrmAnexo131 w;
        w.sRuc = kRuc;
        w.iAccion = 0;
        msg::ScriptedAnswerer respuestas;
        QString titulo;
        alAbrirse([&](FrmAnexo &v) {
            teclear(v, "TxtPagos", 5, "500");
            // Read while the window is open, because the warning must carry the window's own
            // title.
            titulo = v.windowTitle();
            // Makes the COMMIT report an error. The test checks that this happened, and that it
            // happened with exactly one line.
            ErrorAlConfirmar error(*m_db);
            v.CmdGrabar->click();
            QVERIFY(error.ocurrio);
            QCOMPARE(error.lineas.size(), 1);
        });
        w.exec();
        QCOMPARE(respuestas.shown().size(), 1);
        QCOMPARE(respuestas.shown().first().text,
                 QStringLiteral("Los anexos fueron grabados, pero el disco o la red informó el error 3043 al confirmar"
                                " los cambios: Error de disco o de red (disk I/O error).\nRevise el disco antes de"
                                " continuar."));
        // Style 48, not the error style 0 of a failed save, because the rows did reach the disk.
        QCOMPARE(respuestas.shown().first().style, 48);
        QCOMPARE(respuestas.shown().first().title, titulo);
        // The dialog still ends accepted and hands back the new total of 1,000 + 500.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.dTotal, 1500.0);
        // May's row (199805) holds the typed 500 in pago_r.
        QCOMPARE(m_db->scalar("SELECT pago_r FROM ACTA WHERE per_pag='199805'").toString(), QStringLiteral("500"));
    }

    // Box 128 with the IEAN split: the frame with the amounts slides under
    // the month captions, ESC does nothing, ENTER in the last cell reaches
    // "&Aceptar", and the accept says so once all rows are stored.
    void ventana131A()
    {
        respuestas("1", "1");
        FrmAnexo131A w;
        w.sRuc = kRuc;
        w.iAccion = 1;
        int filasAlAvisar = -1;
        msg::ScriptedAnswerer respuestas;
        const msg::Handler registrar = msg::setHandler({});
        msg::setHandler([&](const QString &t, int s, const QString &titulo) {
            // Counts ACTA's rows at the moment the message appears, to show whether the message
            // comes before or after the rows are written.
            filasAlAvisar = m_db->scalar("SELECT COUNT(*) FROM ACTA").toInt();
            return registrar(t, s, titulo);
        });
        alAbrirse([&](FrmAnexo &v) {
            QWidget *marco2 = v.marco("Frame2");
            QLabel *leyenda = v.etiqueta("Label1", 0);
            // At scroll value 0 the frame starts at 1320 twips and the caption above it is hidden.
            QCOMPARE(marco2->x(), fPixeles(1320));
            QVERIFY(!leyenda->isVisible());
            v.HScroll1->setValue(15);
            // At value 15 the frame has slid to -1408.5 twips and the caption shows.
            QCOMPARE(marco2->x(), fPixeles(-1408.5));
            QVERIFY(leyenda->isVisible());
            v.HScroll1->setValue(0);
            // Back at 0, the frame sits at 1314.6 twips, not at the 1320 it opened at.
            QCOMPARE(marco2->x(), fPixeles(1314.6));
            QVERIFY(!leyenda->isVisible());

            CeldaAnexo *ultima = v.celda("TxtPagos", 15);
            QTest::mouseClick(ultima, Qt::LeftButton);
            QTest::keyClicks(ultima, "700");
            // Escape here leaves the window open, with the 700 still typed.
            QTest::keyClick(&v, Qt::Key_Escape);
            QVERIFY(v.isVisible());
            // ENTER in the fifteenth and last cell moves focus to Grabar.
            QTest::keyClick(ultima, Qt::Key_Return);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(v.CmdGrabar));
            QCOMPARE(v.total()->text(), QString("700"));
            v.CmdGrabar->click();
        });
        w.exec();
        msg::setHandler(registrar);
        QCOMPARE(respuestas.shown().size(), 1);
        QCOMPARE(respuestas.shown().first().text, QString("Todo se grabo correctameta"));
        QCOMPARE(respuestas.shown().first().style, 64);
        // All fifteen rows are already in ACTA when the confirmation appears.
        QCOMPARE(filasAlAvisar, 15);
        QCOMPARE(w.dTotal, 700.0);
    }

    // Rows that cannot be read: the error is shown and no window opens; a
    // calculator hands back no total, so the box keeps its value.
    void cargaFallida_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("tabla");
        // The calculator is asked for by this name, written as pAbrirAnexo receives it.
        QTest::newRow("calculadora") << "frmAnexo117" << "ACTA";
        QTest::newRow("visor") << "FrmAnexo117E" << "HACTA";
    }

    void cargaFallida()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, tabla);
        msg::ScriptedAnswerer mensajes;
        // The spaces on both sides of the table name keep " FROM ACTA " from also matching " FROM
        // HACTA ". Each row fails only its own table.
        m_db->setFaultHook([tabla](const QString &sql) {
            if (sql.contains(" FROM " + tabla + " "))
                throw DbError(dberr::Bloqueada, QStringLiteral("La base de datos está bloqueada por otro usuario o no tiene permiso para modificarla."));
        });
        bool abierta = false;
        // This callback does nothing; only the flag matters, and it must stay false.
        alAbrirse([](FrmAnexo &) {}, &abierta);
        if (ventana.endsWith('E')) {
            ModeloCasillas origen;
            // A viewer opens through the registry with the sent declaration's model.
            registro::anexoEnviado(ventana)(origen);
        } else {
            // The calculator must return no valid value, so the box keeps what it had.
            QVERIFY(!pAbrirAnexo(kRuc, 1, ventana, QString(), QString()).isValid());
        }
        // Queued events run first, so a window that opened late would still set the flag before it
        // is checked.
        QCoreApplication::processEvents();
        QVERIFY(!abierta);
        QCOMPARE(mensajes.shown().size(), 1);
        QCOMPARE(mensajes.shown().first().title, QString("Error"));
        // Only the error code suffix is checked; the start of the text is the database's message.
        QVERIFY(mensajes.shown().first().text.endsWith("\n 3051"));
    }

    // The viewers over one send: its rows with the factors of the boxes as
    // the sent declaration shows them, every cell closed, nothing changed.
    void visores_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<QString>("correl");
        QTest::addColumn<QString>("ieAN");
        QTest::addColumn<QString>("anexo");
        QTest::addColumn<QString>("c332");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("ayuda");
        QTest::addColumn<QStringList>("celdas");
        QTest::addColumn<QString>("total");

        const QString c117 = "Asistente de Cálculo de Casilla 117";
        // Send 1 without box 332: totals are not scaled, so 1,000 + 1,250 = 2,250. December's
        // blank amount shows a space and its updated cell shows 0, while June's updated cell is
        // empty.
        QTest::newRow("117E envío 1") << "FrmAnexo117E" << "1" << "1" << "0" << "" << c117 << 810
                                      << QStringList{"TxtMonto_4=1,000", "TxtActual_4=1,000", "TxtMonto_5=1,250",
                                                     "TxtActual_5=1,250", "TxtMonto_12= ", "TxtActual_12=0", "TxtActual_6="}
                                      << "2,250";
        // 1,000 x 1.1; 1,250 x 1.05 = 1,312.5; December's blank x 0.9.
        QTest::newRow("117E envío 1 con factores") << "FrmAnexo117E" << "1" << "1" << "0" << "1,000" << c117 << 810
                                                   << QStringList{"TxtActual_4=1,100", "TxtActual_5=1,313", "TxtActual_12=0"}
                                                   << "2,413";
        // Send 2 holds only April's 7,000.
        QTest::newRow("117E envío 2") << "FrmAnexo117E" << "2" << "1" << "0" << "" << c117 << 810
                                      << QStringList{"TxtMonto_4=7,000", "TxtMonto_5="} << "7,000";
        // 300 x 1.05 and 400 x 1.2.
        QTest::newRow("120E envío 1 con factores") << "FrmAnexo120E" << "1" << "1" << "1" << "1,000"
                                                   << "Asistente de Cálculo de Casilla 120" << 820
                                                   << QStringList{"TxtMontoIEAN_5=300", "TxtActual_5=315", "TxtActual_6=480"}
                                                   << "795";
        // IEAN without the annex opens as box 128's viewer, with help context 128.
        QTest::newRow("131E IEAN sin anexo") << "FrmAnexo131E" << "1" << "1" << "0" << ""
                                             << "Asistente de Cálculo de Casilla 128" << 128
                                             << QStringList{"TxtUtilSaldo_1=100", "TxtPagos_1=400", "TxtTotal_1=1,000",
                                                            "TxtActual_1=1,000", "TxtPagos_4="}
                                             << "1,000";
        // 5,000 x 1.05 and 900 x 1.05.
        QTest::newRow("131E sin IEAN con factores") << "FrmAnexo131E" << "1" << "0" << "" << "1,000"
                                                    << "Asistente de Cálculo de Casilla 131" << 131
                                                    << QStringList{"TxtActual_4=5,250", "TxtActual_5=945", "TxtTotal_5=900"}
                                                    << "6,195";
        QTest::newRow("131E sin IEAN envío 2") << "FrmAnexo131E" << "2" << "0" << "" << ""
                                               << "Asistente de Cálculo de Casilla 131" << 131
                                               << QStringList{"TxtUtilSaldo_13= ", "TxtPagos_13=2,000", "TxtActual_13=2,000"}
                                               << "2,000";
        // IEAN with the annex gives a caption without a box number, help context 0, and empty
        // cells and total.
        QTest::newRow("131E IEAN con anexo") << "FrmAnexo131E" << "1" << "1" << "1" << ""
                                             << "Asistente de Cálculo de Casilla" << 0 << QStringList{"TxtActual_1="} << "";
        // January: 200 less its stored 50; May and June only the IEAN; the
        // grand total never below 0.
        QTest::newRow("131AE envío 1") << "FrmAnexo131AE" << "1" << "1" << "1" << ""
                                       << "Asistente de Cálculo de Casilla 128" << 128
                                       << QStringList{"TxtUtilSaldo_1=200", "TxtTotal_1=200", "TxtMontoIEAN_1=50",
                                                      "TxtMontoNoIEAN_1=150", "TxtActual_1=150", "TxtTotal_5=",
                                                      "TxtMontoIEAN_5=300", "TxtMontoNoIEAN_5=-300", "TxtActual_6=-400"}
                                       << "0";
        // Send 2's total is 400.
        QTest::newRow("131AE envío 2") << "FrmAnexo131AE" << "2" << "1" << "1" << ""
                                       << "Asistente de Cálculo de Casilla 128" << 128
                                       << QStringList{"TxtPagos_3=1,000", "TxtMontoIEAN_3=", "TxtActual_3=1,000",
                                                      "TxtMontoNoIEAN_5=-600"}
                                       << "400";
    }

    void visores()
    {
        QFETCH(QString, ventana);
        QFETCH(QString, correl);
        QFETCH(QString, ieAN);
        QFETCH(QString, anexo);
        QFETCH(QString, c332);
        QFETCH(QString, caption);
        QFETCH(int, ayuda);
        QFETCH(QStringList, celdas);
        QFETCH(QString, total);
        // The send fixture must load 14 rows before the snapshot is taken.
        QCOMPARE(cargarHacta(*m_db), 14);
        const QStringList antes = hacta();
        // The send number the viewer reads its rows from.
        gsCorrel = correl;
        // The sent declaration's window as its load leaves it.
        ModeloCasillas origen;
        // Boxes 332 and 333 exist on the model. A non-empty text in 332 gives the rows named "con
        // factores", whose updated amounts differ from the sent ones.
        origen.agregar(332);
        origen.agregar(333);
        origen.setTexto(332, c332);
        // The RUC and the company name together in one field, as the sent declaration's load
        // leaves it.
        origen.setCampo(Campos::TxtNumRuc, kRuc + "EMPRESA SA");
        origen.setCampo(Campos::OptIEAN, ieAN);
        origen.setCampo(Campos::OptAnexo, anexo);

        bool abierta = false;
        alAbrirse([&](FrmAnexo &v) {
            QCOMPARE(v.objectName(), ventana);
            QCOMPARE(v.windowTitle(), caption);
            // The help context each viewer carries, matching the box named in its caption.
            QCOMPARE(v.property("HelpContextID").toInt(), ayuda);
            for (const QString &c : celdas) {
                auto *x = v.findChild<CeldaAnexo *>(c.section('=', 0, 0));
                QVERIFY2(x, qPrintable(c));
                QCOMPARE(x->text(), c.section('=', 1));
            }
            QCOMPARE(v.total()->text(), total);
            QVERIFY(!v.CmdGrabar);
            for (CeldaAnexo *x : v.findChildren<CeldaAnexo *>())
                QVERIFY(!x->isEnabled());
            // Clicks and keys reach no cell.
            CeldaAnexo *primera = v.findChildren<CeldaAnexo *>().first();
            const QString antes = primera->text();
            QTest::mouseClick(primera, Qt::LeftButton);
            QTest::keyClicks(primera, "9");
            QCOMPARE(primera->text(), antes);
            QCOMPARE(v.botonCancelar->objectName(), QString("Command1"));
            v.botonCancelar->click();
        }, &abierta);
        // The viewer opens through the registry by name, just as the sent declaration opens it.
        registro::anexoEnviado(ventana)(origen);
        QVERIFY(abierta);
        // Viewing changes neither the send's rows, nor ACTA, nor box 332's text.
        QCOMPARE(hacta(), antes);
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM ACTA").toInt(), 0);
        QCOMPARE(origen.texto(332), c332);
    }
};

QTEST_MAIN(TstFrmAnexo)
#include "tst_frmanexo.moc"
