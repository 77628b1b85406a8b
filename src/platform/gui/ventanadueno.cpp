/*
 * Each check returns the first non-null widget; the focus case goes through window(), so a child
 * control yields its top-level window.
 */
#include "platform/gui/ventanadueno.h"

#include <QApplication>
#include <QWidget>

QWidget *ownerWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    if (QWidget *focus = QApplication::focusWidget())
        return focus->window();
    return nullptr;
}
