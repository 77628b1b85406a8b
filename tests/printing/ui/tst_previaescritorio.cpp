// The preview on a desktop with a real window manager (openbox on a private
// Xvfb of 1024 x 768): its frame, title bar included, lies within the
// screen's available area, from the left edge, 100 twips down or below a
// panel along the top, and down to the bottom.
#include "baseprevia.h"
#include "../../support/escritorioprueba.h"
#include "shell/ui/aperturas.h"
#include "shell/ui/modventanas.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using escritorio::Escritorio;
using escritorio::esperar;

class TstPreviaEscritorio : public QObject {
    Q_OBJECT
    std::unique_ptr<Escritorio> m_e;

private slots:
    void initTestCase()
    {
        m_e = std::make_unique<Escritorio>();
        QVERIFY2(esperar([this] { return m_e->gestor() != 0; }), "openbox did not start");
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
        // 100 twips are 7 pixels (6.67 rounded).
        QCOMPARE(fTwipsPorPixel(), 15.0);
    }

    void marcoEnPantalla_data()
    {
        QTest::addColumn<int>("panel");   // height of a panel along the top; 0 none
        QTest::addColumn<QRect>("marco");
        QTest::newRow("sin panel") << 0 << QRect(0, 7, 1024, 761);
        QTest::newRow("panel arriba") << 40 << QRect(0, 40, 1024, 728);
    }
    void marcoEnPantalla()
    {
        QFETCH(int, panel);
        QFETCH(QRect, marco);
        Escritorio escritorio;
        if (panel)
            escritorio.panelArriba(panel);
        const QRect area(0, panel, 1024, 768 - panel);
        QVERIFY(esperar([&] { return QGuiApplication::primaryScreen()->availableGeometry() == area; }));
        previaprueba::Base b;
        QRect visto, deQt;
        bool abierta = false;
        QTimer::singleShot(0, qApp, [&] {
            auto *w = qobject_cast<frmVPrevia *>(QApplication::activeModalWidget());
            abierta = w;
            if (!w)
                return;
            // Once the window manager has framed it and it has been placed again.
            esperar([&] {
                visto = m_e->marco(w->winId());
                return visto == marco && w->frameGeometry() == marco;
            });
            deQt = w->frameGeometry();
            w->close();
        });
        pVistaPrevia(1, false, false,
                     {previaprueba::kRuc, QStringLiteral("COMERCIAL A"), QStringLiteral("1998"), QStringLiteral("0951")});
        QVERIFY(abierta);
        QCOMPARE(visto, marco);
        QCOMPARE(deQt, marco);
    }
};

QX_MAIN_OPENBOX(TstPreviaEscritorio)
#include "tst_previaescritorio.moc"
