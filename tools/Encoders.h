// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored forms of the program's pictures.
//   Dib    a bitmap resource as the program embeds it: 40-byte
//          BITMAPINFOHEADER, palette of 4-byte entries (blue, green, red, 0),
//          rows bottom-up, each padded to 4 bytes, no compression, no file header.
//   Cursor the .cur file of a 32 x 32 two-colour cursor with its hot spot.
//   Icon   the .ico file of one picture at several sizes, 32-bit with alpha.
//   Png    a plain RGBA PNG (the desktop entry's icon, previews).

#include "Raster.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// 8-bit RGBA, top row first.
struct Rgba8Image {
    int W = 0, H = 0;
    std::vector<std::uint8_t> Px;  // W * H * 4: red, green, blue, alpha
};
Rgba8Image ToRgba8(const RgbaImage &img);
Rgba8Image ToRgba8(const IndexedImage &img);

Bytes EncodeDib(const IndexedImage &img);
// img is 32 x 32 with indexes 0 transparent, 1 black, 2 white.
Bytes EncodeCursor(const IndexedImage &img, int hotX, int hotY);
Bytes EncodeIcon(const std::vector<Rgba8Image> &sizes);
Bytes EncodePng(const Rgba8Image &img);
// The picture enlarged by an integer factor, each pixel a block (previews).
Rgba8Image Enlarge(const Rgba8Image &img, int factor);
