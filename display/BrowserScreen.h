// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The browser's own full screen for the animation window when the program
// runs in a web page (Qt for WebAssembly): there Qt's full screen only fills
// the page. Elsewhere these do nothing.

#include <functional>

// Enters or leaves the browser's full screen with the window's. Entering
// needs a key press or click just before (the browser's rule); refused, the
// window still fills the page.
void SetBrowserFullScreen(bool on);

// left runs when the browser leaves full screen by itself (Esc, the
// browser's own button) while the program still has it.
void WatchBrowserFullScreenLeft(std::function<void()> left);
