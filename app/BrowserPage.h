// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the program needs when it runs in a web page (Qt for WebAssembly),
// where it has no system fonts and is never closed, only left: the browser
// closes or reloads the page without the program's end running. Elsewhere
// these do nothing.

#include <functional>

// Before the first window: Liberation Sans (carried in the program) stands
// in for Arial, as on Debian, so the windows keep their layout.
void PreparePage();

// keep runs whenever the page goes out of sight (another tab, the browser
// closed, the page reloaded or left): the last moment a page surely runs.
void WatchPageHidden(std::function<void()> keep);
