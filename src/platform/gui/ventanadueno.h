#pragma once
// The window a new modal window or message box opens over, its owner: the
// modal window in front, else the active one, else the focused control's.
// After a message box no window may be active (nothing gives the activation
// back without a window manager). Made with it as parent, a dialog is its
// owner's transient: a window manager keeps it in front of its owner, and
// minimises and brings back both together. None when no window is open.
class QWidget;

QWidget *ownerWindow();
