#pragma once
// Asks an X11 window manager to keep a shown window above the others
// (_NET_WM_STATE_ABOVE). Qt writes that state only before a window is
// mapped; a hide and show in quick succession loses it, because the window
// manager, on taking the first unmap, erases the state Qt has just written
// for the next map. Does nothing on other platforms.

class QWindow;

void KeepAbove(QWindow *window);
