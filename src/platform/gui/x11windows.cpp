/*
 * Lists the titles of the visible top-level windows over a fresh XCB connection, closed before
 * returning. visibleTopLevelTitles connects to DISPLAY, picks that screen's root and interns four
 * atoms. topLevels takes the window manager's client list, or else the viewable children of the
 * root, each replaced by the client found beneath it. titleOf then reads each window's title.
 * Every reply is freed through Reply.
 */
#include "platform/gui/x11windows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace x11 {
namespace {

// XCB hands out replies allocated with malloc that the caller must free, so each one is wrapped
// with std::free as its deleter.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T *p)
{
    return Reply<T>(p, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name, bool onlyIfExists)
{
    // With onlyIfExists the server answers NONE for an atom nobody has made yet. A failed request
    // yields NONE too, so callers treat both alike as the protocol being absent.
    auto r = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct Atoms {
    // Only wmState has a default; all four are given in the aggregate initialisation in
    // visibleTopLevelTitles.
    xcb_atom_t clientList, netWmName, utf8, wmState = XCB_ATOM_NONE;
};

bool hasProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE)
        return false;
    // A length of 0 asks for no data. Only the type comes back, and NONE means the window lacks
    // the property.
    auto r = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

// The client window a top-level stands for: itself, unless it lacks the
// WM_STATE that a window manager puts on the clients it manages and holds
// one that has it (a frame of a window manager that keeps no client list,
// as Wayland compositors' X servers). Looked for a few levels down.
xcb_window_t clientIn(xcb_connection_t *c, const Atoms &a, xcb_window_t top)
{
    // Without the WM_STATE atom no client can be recognised, so the top-level stands for itself.
    if (a.wmState == XCB_ATOM_NONE || hasProperty(c, top, a.wmState))
        return top;
    QList<xcb_window_t> level{top};
    // Breadth-first search of up to three levels below top. The first child carrying WM_STATE
    // wins.
    for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
        QList<xcb_window_t> next;
        for (xcb_window_t w : level) {
            auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr));
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree.get());
            for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
                if (hasProperty(c, children[i], a.wmState))
                    return children[i];
                next.append(children[i]);
            }
        }
        level = next;
    }
    return top;
}

// The title a window manager would show: _NET_WM_NAME, else WM_NAME.
// Returns false when the window has neither.
bool titleOf(xcb_connection_t *c, const Atoms &a, xcb_window_t w, QString *title)
{
    if (a.netWmName != XCB_ATOM_NONE) {
        auto r = own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, a.netWmName, a.utf8, 0, 4096), nullptr));
        if (r && r->type == a.utf8 && r->format == 8) {
            *title = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                                       xcb_get_property_value_length(r.get()));
            return true;
        }
    }
    auto r = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // Only 8-bit string data is decoded; other formats count as no title.
    if (!r || r->type == XCB_ATOM_NONE || r->format != 8)
        return false;
    const char *data = static_cast<const char *>(xcb_get_property_value(r.get()));
    const int len = xcb_get_property_value_length(r.get());
    *title = r->type == a.utf8 ? QString::fromUtf8(data, len) : QString::fromLatin1(data, len);
    return true;
}

QList<xcb_window_t> topLevels(xcb_connection_t *c, const Atoms &a, xcb_window_t root)
{
    QList<xcb_window_t> out;
    if (a.clientList != XCB_ATOM_NONE) {
        auto r = own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, a.clientList, XCB_ATOM_WINDOW, 0, 65536), nullptr));
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
            const auto *ws = static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
            // The value length is in bytes, and each window id takes 4. For example, 12 bytes give
            // 3 windows.
            const int n = xcb_get_property_value_length(r.get()) / 4;
            for (int i = 0; i < n; ++i)
                out.append(ws[i]);
            return out;
        }
    }
    // No window manager list: the root's children that are on screen; a
    // window manager's frame among them stands for the client inside it.
    auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    // Every attribute request is sent before any reply is awaited, so n windows cost one round
    // trip instead of n.
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < n; ++i)
        cookies.append(xcb_get_window_attributes(c, children[i]));
    for (int i = 0; i < n; ++i) {
        auto attr = own(xcb_get_window_attributes_reply(c, cookies[i], nullptr));
        // Unmapped windows, and those under an unmapped ancestor, are not viewable and are
        // skipped.
        if (attr && attr->map_state == XCB_MAP_STATE_VIEWABLE)
            out.append(clientIn(c, a, children[i]));
    }
    return out;
}

} // namespace

QStringList visibleTopLevelTitles()
{
    QStringList titles;
    // With no DISPLAY set, the list is empty and no connection is tried.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return titles;
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even when it fails, and that object still has to be
    // disconnected.
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return titles;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // screenNumber comes from DISPLAY. If it is past the last screen, it.rem reaches 0 and nothing
    // is listed.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (it.rem) {
        const Atoms a{atom(c, "_NET_CLIENT_LIST", true), atom(c, "_NET_WM_NAME", true),
                      atom(c, "UTF8_STRING", false), atom(c, "WM_STATE", true)};
        for (xcb_window_t w : topLevels(c, a, it.data->root)) {
            QString t;
            // Windows without a title, or with an empty one, are left out.
            if (titleOf(c, a, w, &t) && !t.isEmpty())
                titles.append(t);
        }
    }
    xcb_disconnect(c);
    return titles;
}

bool hasVisibleTopLevel(const QString &exactTitle)
{
    // The match is exact and case-sensitive, and each call opens a new connection.
    return visibleTopLevelTitles().contains(exactTitle);
}

} // namespace x11
