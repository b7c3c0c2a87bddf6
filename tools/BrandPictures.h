// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own marks: the menu window's watermark tile, the logo, the
// icon and the pointing-hand cursor.

#include "Encoders.h"
#include "Raster.h"

IndexedImage WatermarkTile();              // 190 x 190, 1 bit, two light greys, tiles seamlessly
IndexedImage Logo();                       // 190 x 103, 8 bits, no pure red (the key colour)
Rgba8Image ProgramIcon(int size);          // square, transparent around the box
IndexedImage PointingHand();               // 32 x 32: 0 transparent, 1 black, 2 white; tip at (0, 0)
