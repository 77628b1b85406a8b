// velantis as a user starts it, on a private X server: the programs it starts
// run in the data folder, so the folders the user named relative to the folder
// velantis was started in must reach them as the same folders.
#include "../support/espera.h"
#include "../support/xprueba.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <xcb/xtest.h>

namespace {

constexpr int kArranque = 20000;   // ms for a program started under load

// The test's own connection to the display: velantis's window, and a key
// typed there as the keyboard gives it.
class Teclado {
public:
    explicit Teclado(const QString &display)
    {
        m_c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Teclado() { xcb_disconnect(m_c); }
    bool valido() const { return m_root != 0; }

    // The mapped child of the root titled exactly so (there is no window manager).
    xcb_window_t ventana(const QByteArray &titulo)
    {
        xcb_window_t hallada = 0;
        auto arbol = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
        if (!arbol)
            return 0;
        const xcb_window_t *hijos = xcb_query_tree_children(arbol);
        for (int i = 0; i < xcb_query_tree_children_length(arbol) && !hallada; ++i) {
            auto atributos = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, hijos[i]), nullptr);
            const bool visible = atributos && atributos->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(atributos);
            if (!visible)
                continue;
            auto nombre = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, hijos[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            if (nombre
                && QByteArray(static_cast<const char *>(xcb_get_property_value(nombre)),
                              xcb_get_property_value_length(nombre))
                       == titulo)
                hallada = hijos[i];
            std::free(nombre);
        }
        std::free(arbol);
        return hallada;
    }
    // Alt and the key, as typed into the window: a click in its corner first
    // gives it the keyboard (there being no window manager to give it).
    bool altMas(xcb_window_t w, xcb_keysym_t tecla)
    {
        auto g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        const int16_t x = g ? int16_t(g->x + 3) : 0, y = g ? int16_t(g->y + 3) : 0;
        std::free(g);
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, x, y, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sincronizar();
        if (!esperar([&] { return foco() == w; }, kArranque))
            return false;
        const xcb_keycode_t alt = fCodigoTecla(m_c, 0xffe9), k = fCodigoTecla(m_c, tecla);   // XK_Alt_L
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, alt, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sincronizar();
        return true;
    }

private:
    xcb_window_t foco()
    {
        auto r = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        const xcb_window_t w = r ? r->focus : 0;
        std::free(r);
        return w;
    }
    void sincronizar() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
};

} // namespace

class TstInicioQx : public QObject {
    Q_OBJECT
    XvfbPrueba m_x;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(QX_BIN_DIR "/velantis")).isExecutable(), "velantis is not built");
        QVERIFY2(m_x.iniciar(), "Xvfb could not be started");
    }

    // Started from a folder of the user's with relative $QX_WINDIR and
    // $QX_PRINTER_PDF and a relative data folder; "Formulario 0951" starts a
    // stand-in for Qx381 beside the copy of velantis, which writes down the
    // folder it runs in and the two variables.
    void rutasRelativasDelUsuario()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir base(tmp.path());
        QVERIFY(base.mkpath(QStringLiteral("programas")));
        QVERIFY(base.mkpath(QStringLiteral("inicio/impresos")));
        const QString programas = base.filePath(QStringLiteral("programas"));
        const QString inicio = QDir(base.filePath(QStringLiteral("inicio"))).canonicalPath();
        const QString anotado = base.filePath(QStringLiteral("qx381.txt"));
        QVERIFY(QFile::copy(QStringLiteral(QX_BIN_DIR "/velantis"), programas + QStringLiteral("/velantis")));
        {
            QFile qx(programas + QStringLiteral("/Qx381"));
            QVERIFY(qx.open(QIODevice::WriteOnly));
            qx.write("#!/bin/sh\n{ pwd -P; printf '%s\\n' \"$QX_WINDIR\" \"$QX_PRINTER_PDF\"; } > '"
                     + QFile::encodeName(anotado) + "'\n");
            qx.close();
            QVERIFY(qx.setPermissions(qx.permissions() | QFileDevice::ExeOwner));
        }

        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_x.display());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        e.insert(QStringLiteral("HOME"), tmp.path());
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp.path());
        e.insert(QStringLiteral("QX_WINDIR"), QStringLiteral("muestra/windows/"));
        e.insert(QStringLiteral("QX_PRINTER_PDF"), QStringLiteral("impresos"));
        QProcess velantis;
        velantis.setProcessEnvironment(e);
        velantis.setWorkingDirectory(inicio);
        velantis.start(programas + QStringLiteral("/velantis"), {QStringLiteral("muestra/datos")});
        QVERIFY(velantis.waitForStarted(10000));

        Teclado teclado(m_x.display());
        QVERIFY(teclado.valido());
        xcb_window_t ventana = 0;
        QVERIFY2(esperar([&] { return (ventana = teclado.ventana("Velantis")) != 0; }, kArranque),
                 qPrintable(QString::fromLocal8Bit(velantis.readAllStandardError())));
        // The first start made its settings file in the user's folder.
        QVERIFY(QFile::exists(inicio + QStringLiteral("/muestra/windows/QX000.INI")));

        QVERIFY2(teclado.altMas(ventana, 'f'), "velantis's window did not take the keyboard");   // &Formulario 0951
        const bool anotadoYa = esperar([&] { return QFileInfo(anotado).size() > 0; }, kArranque);
        terminar(velantis);
        QVERIFY2(anotadoYa, "the stand-in for Qx381 was not started");
        QFile f(anotado);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList recibido = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(recibido, (QStringList{inicio + QStringLiteral("/muestra/datos"),
                                        inicio + QStringLiteral("/muestra/windows/"),
                                        inicio + QStringLiteral("/impresos")}));
    }
};

QTEST_GUILESS_MAIN(TstInicioQx)
#include "tst_inicioqx.moc"
