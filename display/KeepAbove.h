// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks an X11 window manager to keep a shown window above the others
// (_NET_WM_STATE_ABOVE). Qt writes that state only before a window is
// mapped; a hide and show in quick succession loses it, because the window
// manager, on taking the first unmap, erases the state Qt has just written
// for the next map. Does nothing on other platforms.

class QWindow;

void KeepAbove(QWindow *window);

// Asks an X11 window manager to keep window over owner, and over nothing
// else (WM_TRANSIENT_FOR; no owner: the link is removed). Qt writes that
// link only for dialogs and tool windows, and only when it maps them, so a
// plain window asks once it is shown. Elsewhere, Qt's transient parent.
void StayOver(QWindow *window, QWindow *owner);
