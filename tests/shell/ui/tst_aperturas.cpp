// The openers: exact annex names, what each window receives, the report
// codes, the window each is made over.
#include "shell/ui/aperturas.h"
#include "shell/core/errorejecucion.h"

#include <QApplication>
#include <QtTest>

namespace {
// What the fake windows saw when they were shown.
struct Visto {
    QString ventana;
    QString sRuc, sCasilla332, sCasilla333;
    int iAccion = -1;
    bool bEstadoContri = false;
    // Whether the opener had pointed the window's static pointer (instancia, or gfrmPrevia for the
    // preview) at the window while it ran; the tests also check that the pointer is null again
    // once the opener returns.
    bool instanciaPuesta = false;
    QString como;   // "exec" or "pImprimir"
    DatosVistaPrevia previa;
    QWidget *dueno = nullptr;   // the window's parent
};
// Reset by init() before each row of each test, so one row's record never carries over into the
// next.
Visto g_visto;

// One distinct type per annex number N, so each fake has its own static instancia; exec records
// what the opener handed it and leaves a total of 1000 + N (1117 for 117, 2311 for 1311) for the
// opener to return.
template <int N>
class AnexoFalso : public QDialog {
public:
    using QDialog::QDialog;
    // The pointer given at registration; the opener is expected to set it to the window during
    // exec and clear it afterwards, as anexo() checks.
    static inline AnexoFalso *instancia = nullptr;
    QString sRuc;
    int iAccion = 0;
    double dTotal = 0;
    QString sCasilla332, sCasilla333;
    int exec() override
    {
        g_visto.ventana = QString::number(N);
        g_visto.sRuc = sRuc;
        g_visto.iAccion = iAccion;
        g_visto.sCasilla332 = sCasilla332;
        g_visto.sCasilla333 = sCasilla333;
        g_visto.instanciaPuesta = instancia == this;
        g_visto.dueno = parentWidget();
        // Set inside exec, after the opener has filled the fields, so the opener only sees this
        // total if it reads dTotal once exec returns.
        dTotal = 1000.0 + N;
        return QDialog::Accepted;
    }
};

// Records bEstadoContri as it stands when exec runs, so the test sees the value the opener
// assigned before showing it.
class TipPrnFalso : public QDialog {
public:
    using QDialog::QDialog;
    bool bEstadoContri = false;
    int exec() override
    {
        g_visto.ventana = QStringLiteral("FrmTipPrnR");
        g_visto.dueno = parentWidget();
        g_visto.bEstadoContri = bEstadoContri;
        return QDialog::Accepted;
    }
};

// Carries the same fields as DatosVistaPrevia; anotar copies them into g_visto.previa and notes
// which way the opener showed it, modal exec or pImprimir.
class PreviaFalsa : public QDialog {
public:
    using QDialog::QDialog;
    QString sRuc, sPeriodo, sRaSoc, sFormulario;
    bool bAnexo = false;
    QString sCORREL, sNOrdenR, sControl;
    int iOpcion = 0;
    QString sCodReporte;
    bool bGl_recti = false;
    void anotar(const char *como)
    {
        g_visto.ventana = QStringLiteral("frmVPrevia");
        g_visto.como = QString::fromLatin1(como);
        // gfrmPrevia is the global that the opener is expected to point at the window while it
        // runs.
        g_visto.instanciaPuesta = gfrmPrevia == this;
        g_visto.dueno = parentWidget();
        DatosVistaPrevia &d = g_visto.previa;
        d.iOpcion = iOpcion;
        d.bAnexo = bAnexo;
        d.sRuc = sRuc;
        d.sRaSoc = sRaSoc;
        d.sPeriodo = sPeriodo;
        d.sFormulario = sFormulario;
        d.bGl_recti = bGl_recti;
        d.sCORREL = sCORREL;
        d.sNOrdenR = sNOrdenR;
        d.sControl = sControl;
        d.sCodReporte = sCodReporte;
    }
    int exec() override
    {
        anotar("exec");
        return QDialog::Accepted;
    }
    void pImprimir() { anotar("pImprimir"); }
};
}

class TstAperturas : public QObject {
    Q_OBJECT
private slots:
    // registro::limpiar drops every registration, so each test registers only the windows it needs
    // and unregistered cases show nothing.
    void init()
    {
        g_visto = Visto();
        registro::limpiar();
    }

    // Names must match exactly: case, a trailing blank and the A suffix all count. frmanexo131A
    // maps to the 1311 fake. Rows with an empty ventana expect no window and an invalid total.
    void anexo_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("ventana");
        QTest::newRow("frmAnexo117") << "frmAnexo117" << "117";
        QTest::newRow("FrmAnexo120") << "FrmAnexo120" << "120";
        QTest::newRow("frmanexo131") << "frmanexo131" << "131";
        QTest::newRow("frmanexo131A") << "frmanexo131A" << "1311";
        QTest::newRow("FrmAnexo117 (F mayuscula)") << "FrmAnexo117" << "";
        QTest::newRow("FrmAnexo131") << "FrmAnexo131" << "";
        QTest::newRow("frmanexo131a") << "frmanexo131a" << "";
        QTest::newRow("frmAnexo120") << "frmAnexo120" << "";
        QTest::newRow("blanco final") << "frmAnexo117 " << "";
        QTest::newRow("vacio") << "" << "";
    }
    void anexo()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, ventana);
        // All four windows are registered on every row; the row's name picks at most one of them.
        QVERIFY(registro::registrarAnexo<AnexoFalso<117>>(QStringLiteral("frmAnexo117"), &AnexoFalso<117>::instancia));
        QVERIFY(registro::registrarAnexo<AnexoFalso<120>>(QStringLiteral("FrmAnexo120"), &AnexoFalso<120>::instancia));
        QVERIFY(registro::registrarAnexo<AnexoFalso<131>>(QStringLiteral("frmanexo131"), &AnexoFalso<131>::instancia));
        QVERIFY(registro::registrarAnexo<AnexoFalso<1311>>(QStringLiteral("frmanexo131A"), &AnexoFalso<1311>::instancia));

        // RUC, action 1, the annex name, casilla 332 as "1,500" and an empty casilla 333; the fake
        // must see each of these unchanged.
        const QVariant total = pAbrirAnexo(QStringLiteral("20100000009"), 1, nombre, QStringLiteral("1,500"),
                                           QStringLiteral(""));
        QCOMPARE(g_visto.ventana, ventana);
        if (ventana.isEmpty()) {
            QVERIFY(!total.isValid());
            return;
        }
        // The total must come back as a double holding the fake's dTotal, for example 1000 + 131 =
        // 1131 for frmanexo131.
        QCOMPARE(total.typeId(), QMetaType::Double);
        QCOMPARE(total.toDouble(), 1000.0 + ventana.toInt());
        QCOMPARE(g_visto.sRuc, QStringLiteral("20100000009"));
        QCOMPARE(g_visto.iAccion, 1);
        QCOMPARE(g_visto.sCasilla332, QStringLiteral("1,500"));
        QCOMPARE(g_visto.sCasilla333, QString());
        QVERIFY(g_visto.instanciaPuesta);
        // After the opener returns, every annex's instancia is back to null, including those of
        // the windows that were not opened.
        QVERIFY(!AnexoFalso<117>::instancia && !AnexoFalso<120>::instancia && !AnexoFalso<131>::instancia
                && !AnexoFalso<1311>::instancia);
    }

    void anexoSinVentanaRegistrada()
    {
        // With nothing registered, the opener returns an invalid QVariant, and QVariant turns that
        // into 0.0.
        const QVariant total = pAbrirAnexo(QStringLiteral("20100000009"), 0, QStringLiteral("frmAnexo117"),
                                           QString(), QString());
        QVERIFY(!total.isValid());
        QCOMPARE(total.toDouble(), 0.0);
    }

    // Registration refuses a name outside the accepted set (here with a capital F), and no factory
    // can then be found for that name.
    void soloLosCuatroNombres()
    {
        QVERIFY(!registro::registrarAnexo<AnexoFalso<117>>(QStringLiteral("FrmAnexo117")));
        QVERIFY(!registro::fabricaAnexo(QStringLiteral("FrmAnexo117")));
    }

    void tipoImpresion_data()
    {
        QTest::addColumn<bool>("enviadas");
        QTest::newRow("grabadas") << false;
        QTest::newRow("enviadas") << true;
    }
    void tipoImpresion()
    {
        QFETCH(bool, enviadas);
        // Before registration the check is false and opening shows nothing; once the window is
        // registered, it must be shown.
        QVERIFY(!fHayTipoImpresion());
        pAbrirTipoImpresion(enviadas);
        QCOMPARE(g_visto.ventana, QString());
        registro::registrarTipoImpresion<TipPrnFalso>();
        QVERIFY(fHayTipoImpresion());
        // Preset to the opposite value, so the comparison below proves the opener itself assigned
        // bEstadoContri from its argument.
        g_visto.bEstadoContri = !enviadas;
        pAbrirTipoImpresion(enviadas);
        QCOMPARE(g_visto.ventana, QStringLiteral("FrmTipPrnR"));
        QCOMPARE(g_visto.bEstadoContri, enviadas);
    }

    // iOpcion 1 is expected to be shown with exec and 2 with pImprimir. Saved rows expect empty
    // CORREL, NORDEN and control and the code PR0003; sent rows expect entries 4 to 6 of aDatos
    // and the code PR0014.
    void vistaPrevia_data()
    {
        QTest::addColumn<int>("iOpcion");
        QTest::addColumn<bool>("bAnexo");
        QTest::addColumn<bool>("enviada");
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("correl");
        QTest::addColumn<QString>("norden");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("grabada, preliminar") << 1 << true << false << "exec" << "" << "" << "" << "PR0003";
        QTest::newRow("grabada, imprimir") << 2 << false << false << "pImprimir" << "" << "" << "" << "PR0003";
        QTest::newRow("enviada, preliminar") << 1 << false << true << "exec" << "03" << "123456" << "777"
                                             << "PR0014";
        QTest::newRow("enviada, imprimir") << 2 << true << true << "pImprimir" << "03" << "123456" << "777"
                                           << "PR0014";
    }
    void vistaPrevia()
    {
        QFETCH(int, iOpcion);
        QFETCH(bool, bAnexo);
        QFETCH(bool, enviada);
        QFETCH(QString, como);
        QFETCH(QString, correl);
        QFETCH(QString, norden);
        QFETCH(QString, control);
        QFETCH(QString, codigo);
        registro::registrarVistaPrevia<PreviaFalsa>();
        // The row as the print dialog hands it over; NORDEN is a number there.
        const QVariantList aDatos = {QStringLiteral("20100000009"), QStringLiteral("COMERCIAL LOS ANDES"),
                                     QStringLiteral("1998"), QStringLiteral("0951"), QStringLiteral("03"),
                                     QVariant(123456.0), QStringLiteral("777")};
        // Entry 5 is the double 123456.0, and sNOrdenR is expected as "123456", the number written
        // without a decimal part.
        pVistaPrevia(iOpcion, bAnexo, enviada, aDatos);
        QCOMPARE(g_visto.ventana, QStringLiteral("frmVPrevia"));
        QCOMPARE(g_visto.como, como);
        QVERIFY(g_visto.instanciaPuesta);
        // The global is expected to be null again once the preview has been shown.
        QVERIFY(!gfrmPrevia);
        const DatosVistaPrevia &d = g_visto.previa;
        QCOMPARE(d.iOpcion, iOpcion);
        QCOMPARE(d.bAnexo, bAnexo);
        QCOMPARE(d.bGl_recti, enviada);
        QCOMPARE(d.sRuc, QStringLiteral("20100000009"));
        QCOMPARE(d.sRaSoc, QStringLiteral("COMERCIAL LOS ANDES"));
        QCOMPARE(d.sPeriodo, QStringLiteral("1998"));
        QCOMPARE(d.sFormulario, QStringLiteral("0951"));
        QCOMPARE(d.sCORREL, correl);
        QCOMPARE(d.sNOrdenR, norden);
        QCOMPARE(d.sControl, control);
        QCOMPARE(d.sCodReporte, codigo);
    }

    // A saved report needs 4 entries and a sent one needs 7; with fewer, ErrorEjecucion number 9
    // is expected before any window appears.
    void vistaPreviaIndicesFaltantes_data()
    {
        QTest::addColumn<bool>("enviada");
        QTest::addColumn<int>("elementos");
        QTest::addColumn<bool>("falla");
        QTest::newRow("grabada con 4") << false << 4 << false;
        QTest::newRow("grabada con 3") << false << 3 << true;
        QTest::newRow("enviada con 6") << true << 6 << true;
        QTest::newRow("enviada con 7") << true << 7 << false;
    }
    void vistaPreviaIndicesFaltantes()
    {
        QFETCH(bool, enviada);
        QFETCH(int, elementos);
        QFETCH(bool, falla);
        registro::registrarVistaPrevia<PreviaFalsa>();
        QVariantList aDatos;
        // Only the count matters here; the entries are just "0", "1" and so on.
        for (int i = 0; i < elementos; ++i)
            aDatos << QString::number(i);
        try {
            pVistaPrevia(1, false, enviada, aDatos);
            QVERIFY(!falla);
            QCOMPARE(g_visto.ventana, QStringLiteral("frmVPrevia"));
        } catch (const ErrorEjecucion &e) {
            QVERIFY(falla);
            QCOMPARE(e.numero, 9);
            QCOMPARE(g_visto.ventana, QString());
        }
    }

    // Each window is made over the window it opens from, the modal one in
    // front (as its transient a window manager keeps it in front of that
    // one and minimises it with it); with no window open, over none.
    void sobreLaVentanaDelante_data()
    {
        // Every window is tried twice: over a shown application-modal dialog, and with no window
        // open.
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("conDueno");
        for (const char *v : {"131", "FrmTipPrnR", "frmVPrevia preliminar", "frmVPrevia imprimir"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 sobre una ventana").arg(QLatin1String(v)))) << v << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 sin ventanas").arg(QLatin1String(v)))) << v << false;
        }
    }
    void sobreLaVentanaDelante()
    {
        QFETCH(QString, ventana);
        QFETCH(bool, conDueno);
        registro::registrarAnexo<AnexoFalso<131>>(QStringLiteral("frmanexo131"));
        registro::registrarTipoImpresion<TipPrnFalso>();
        registro::registrarVistaPrevia<PreviaFalsa>();
        // principal is the parent of delante; when conDueno is set, both are shown and delante is
        // made application-modal, so activeModalWidget reports it.
        QWidget principal;
        QDialog delante(&principal);
        if (conDueno) {
            principal.show();
            delante.setWindowModality(Qt::ApplicationModal);
            delante.show();
            QCOMPARE(QApplication::activeModalWidget(), &delante);
        }
        // Preset to a non-null window, so that in the no-window rows the expected nullptr can only
        // come from the fake's own parentWidget().
        g_visto.dueno = &principal;
        // Only four entries, which is enough because every preview here is a saved one (enviada
        // false).
        const QVariantList aDatos = {QStringLiteral("20100000009"), QStringLiteral("COMERCIAL LOS ANDES"),
                                     QStringLiteral("1998"), QStringLiteral("0951")};
        if (ventana == "131")
            pAbrirAnexo(QStringLiteral("20100000009"), 1, QStringLiteral("frmanexo131"), QString(), QString());
        else if (ventana == "FrmTipPrnR")
            pAbrirTipoImpresion(false);
        else
            pVistaPrevia(ventana.endsWith("preliminar") ? 1 : 2, false, false, aDatos);
        // section keeps the first word, so "frmVPrevia preliminar" and "frmVPrevia imprimir" both
        // expect frmVPrevia.
        QCOMPARE(g_visto.ventana, ventana.section(' ', 0, 0));
        QCOMPARE(g_visto.dueno, conDueno ? &delante : nullptr);
    }
};

QTEST_MAIN(TstAperturas)
#include "tst_aperturas.moc"
