// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures of the menu window and the control panel: pixel art on a
// key colour (olive for the bullets and buttons, white for the spin glyphs),
// hard edges only, since the key colour is swapped or made transparent.

#include "Raster.h"

enum class BulletColor { Red, Grey, Blue };

IndexedImage Bullet(BulletColor color);  // 13 x 9, arrow head pointing right
IndexedImage ControlIcon();              // 25 x 25, question mark and frame, 1 bit
IndexedImage BoostButton();              // 40 x 15, two clocks and an arrow
IndexedImage CounterButton();            // 16 x 16, counter display and bars
IndexedImage FullScreenButton();         // 16 x 16, window growing to the corner
IndexedImage HelpButton();               // 12 x 12, question mark on a disc
IndexedImage HideButton();               // 11 x 7, triangle pointing down
IndexedImage CloseButton();              // 12 x 12, cross
IndexedImage SpinUpGlyph();              // 6 x 6, plus sign, 1 bit
IndexedImage SpinDownGlyph();            // 8 x 2, centred bar, 1 bit
