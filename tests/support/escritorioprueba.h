#pragma once
// A desktop for the tests: openbox over a private Xvfb, and the test's own
// connection to that display, to see the windows as the window manager
// leaves them and to do what a user, a task bar or the window manager's keys
// would. The test's QApplication is made once the desktop runs, on it.
#include "espera.h"
#include "xprueba.h"

#include <QApplication>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <initializer_list>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace escritorio {

using ::esperar;

// Xvfb and openbox, with a home of its own (no user's settings). DISPLAY and
// Qt's X11 platform are set for the application made after iniciar().
class Openbox {
public:
    bool iniciar()
    {
        if (!m_x.iniciar()) {
            m_error = "Xvfb could not be started";
            return false;
        }
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_x.display());
        e.insert(QStringLiteral("HOME"), m_casa.path());
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_casa.filePath(QStringLiteral("config")));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), m_casa.filePath(QStringLiteral("cache")));
        m_openbox.setProcessEnvironment(e);
        m_openbox.start(QStringLiteral("openbox"), {});
        if (!m_openbox.waitForStarted(10000)) {
            m_error = "openbox could not be started (tools/deps.sh installs it)";
            return false;
        }
        qputenv("DISPLAY", m_x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    ~Openbox() { terminar(m_openbox); }
    QString display() const { return m_x.display(); }
    const char *error() const { return m_error; }

private:
    XvfbPrueba m_x;
    QTemporaryDir m_casa;
    QProcess m_openbox;
    const char *m_error = "";
};

// On the display of DISPLAY (Openbox's, once it runs).
class Escritorio {
public:
    Escritorio()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~Escritorio()
    {
        if (m_panel)
            xcb_destroy_window(m_c, m_panel);
        xcb_disconnect(m_c);
    }

    xcb_atom_t atomo(const char *nombre)
    {
        auto r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }
    QString nombreAtomo(xcb_atom_t a)
    {
        auto r = xcb_get_atom_name_reply(m_c, xcb_get_atom_name(m_c, a), nullptr);
        QString n;
        if (r)
            n = QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
        std::free(r);
        return n;
    }
    QList<uint32_t> propiedad(xcb_window_t w, const char *nombre)
    {
        QList<uint32_t> l;
        auto r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, w, atomo(nombre), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (r && r->format == 32) {
            const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(r));
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
                l << v[i];
        }
        std::free(r);
        return l;
    }
    // The atoms of a property, by name.
    QStringList atomos(xcb_window_t w, const char *nombre)
    {
        QStringList l;
        for (uint32_t a : propiedad(w, nombre))
            l << nombreAtomo(a);
        return l;
    }
    // The window manager's check window, once it runs.
    xcb_window_t gestor()
    {
        const QList<uint32_t> v = propiedad(m_root, "_NET_SUPPORTING_WM_CHECK");
        return v.isEmpty() ? 0 : v.first();
    }
    // What the window manager lets the user do, once it manages the window.
    QStringList acciones(xcb_window_t w) { return atomos(w, "_NET_WM_ALLOWED_ACTIONS"); }
    // WM_STATE: 1 normal, 3 iconic; 0 while the window manager has not set it.
    uint32_t estado(xcb_window_t w)
    {
        const QList<uint32_t> v = propiedad(w, "WM_STATE");
        return v.isEmpty() ? 0 : v.first();
    }
    // The window with its frame, title bar included, as the window manager
    // has drawn it on the screen; empty until it tells its frame.
    QRect marco(xcb_window_t w)
    {
        const QList<uint32_t> bordes = propiedad(w, "_NET_FRAME_EXTENTS");   // left, right, top, bottom
        auto g = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        auto t = xcb_translate_coordinates_reply(m_c, xcb_translate_coordinates(m_c, w, m_root, 0, 0), nullptr);
        QRect r;
        if (g && t && bordes.size() == 4)
            r = QRect(t->dst_x, t->dst_y, g->width, g->height)
                    .adjusted(-int(bordes[0]), -int(bordes[2]), int(bordes[1]), int(bordes[3]));
        std::free(g);
        std::free(t);
        return r;
    }
    // The window the window manager has given the focus to.
    xcb_window_t activa() { return propiedad(m_root, "_NET_ACTIVE_WINDOW").value(0); }
    // As a window manager's key or a task bar asks it (ICCCM's WM_CHANGE_STATE).
    void minimizar(xcb_window_t w) { mensaje(w, "WM_CHANGE_STATE", {3, 0, 0}); }
    // As its task-bar button asks it (source 2, the user).
    void activar(xcb_window_t w) { mensaje(w, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0}); }
    // A click of the first button at that point of the screen, as the mouse gives it.
    void clic(const QPoint &p)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(p.x()), int16_t(p.y()), 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sincronizar();
    }
    // A key pressed and released, as the keyboard gives it, to the window
    // the X server has the focus in; keysym as X names keys (0xff1b Escape).
    bool tecla(uint32_t keysym)
    {
        const xcb_keycode_t codigo = fCodigoTecla(m_c, keysym);
        if (!codigo)
            return false;
        xcb_test_fake_input(m_c, XCB_KEY_PRESS, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, codigo, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sincronizar();
        return true;
    }
    // Whether the window manager stacks a above b (both managed).
    bool encima(xcb_window_t a, xcb_window_t b)
    {
        const QList<uint32_t> l = propiedad(m_root, "_NET_CLIENT_LIST_STACKING");
        return l.indexOf(a) > l.indexOf(b) && l.indexOf(b) >= 0;
    }
    // A desktop panel along the top of the screen, alto pixels high, that
    // keeps windows off it (its strut): the screen's available area then
    // starts below it.
    void panelArriba(int alto)
    {
        xcb_screen_t *s = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_panel = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_panel, m_root, 0, 0, s->width_in_pixels, uint16_t(alto), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, s->root_visual, 0, nullptr);
        const xcb_atom_t dock = atomo("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_panel, atomo("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dock);
        // left, right, top, bottom, then the start and end of each edge's span.
        const uint32_t strut[12] = {0, 0, uint32_t(alto), 0, 0, 0, 0, 0, 0, uint32_t(s->width_in_pixels - 1), 0, 0};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_panel, atomo("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                            32, 12, strut);
        xcb_map_window(m_c, m_panel);
        sincronizar();
    }
    // The work area the window manager announces (_NET_WORKAREA of the first desktop).
    QRect areaDeTrabajo()
    {
        const QList<uint32_t> v = propiedad(m_root, "_NET_WORKAREA");
        return v.size() >= 4 ? QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])) : QRect();
    }

private:
    void mensaje(xcb_window_t w, const char *tipo, std::initializer_list<uint32_t> datos)
    {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atomo(tipo);
        int i = 0;
        for (uint32_t d : datos)
            e.data.data32[i++] = d;
        xcb_send_event(m_c, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&e));
        sincronizar();
    }
    void sincronizar() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_panel = 0;
};

// main() of a test class run on openbox.
template <class Prueba>
int ejecutar(int argc, char **argv)
{
    Openbox escritorio;
    if (!escritorio.iniciar()) {
        std::fprintf(stderr, "%s\n", escritorio.error());
        return 1;
    }
    QApplication app(argc, argv);
    Prueba prueba;
    return QTest::qExec(&prueba, argc, argv);
}

} // namespace escritorio

#define QX_MAIN_OPENBOX(Prueba) \
    int main(int argc, char **argv) { return escritorio::ejecutar<Prueba>(argc, argv); }
