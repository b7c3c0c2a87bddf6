// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPictures.h"

#include <cmath>

namespace {

// Paints every picture afresh on each call: ground first, then rectangles, shapes, lines and
// character maps, so later steps cover earlier ones. Pictures on OliveGround share the
// sixteen-entry system palette and name colours by its Sys indexes, the bullet carries its own
// four entries, and the 1-bit pictures use BlackWhite, where 0 is black and 1 white. Coordinates
// run right and down, and the right and bottom edges given to FillRect are excluded.
const std::vector<Rgb> BlackWhite = {{0, 0, 0}, {255, 255, 255}};

IndexedImage OliveGround(int w, int h) { return IndexedImage(w, h, 4, SystemPalette16(), SysOlive); }

// One-pixel line from (x0, y0) to (x1, y1), both ends included.
void Line(IndexedImage &img, int x0, int y0, int x1, int y1, std::uint8_t i)
{
    // dy is kept negative, so one error term serves both axes: an x step adds dy to it, a y step
    // adds dx.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        img.Set(x0, y0, i);
        if (x0 == x1 && y0 == y1)
            return;
        // Both tests use the error from before either step, so one pass can move diagonally. For
        // the hand (-3, 3), dx = 3, dy = -3 and err = 0: each pass steps both ways and err returns
        // to 0.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// The centre is the middle of a pixel, 7.5 for pixel 7, which keeps the discs symmetric: radius
// 7.45 reaches pixels 0 to 14, the button's full 15 rows. Hands are offsets from that pixel, so
// (0, -5) points to twelve.
void ClockFace(IndexedImage &img, double cx, double cy, int hourX, int hourY, int minuteX, int minuteY)
{
    img.FillShape([=](Vec p) { return Disc(p, {cx, cy}, 7.45); }, SysBlack);
    img.FillShape([=](Vec p) { return Disc(p, {cx, cy}, 6.3); }, SysWhite);
    const int x = int(cx), y = int(cy);
    for (auto [tx, ty] : {std::pair{0, -5}, {5, 0}, {0, 5}, {-5, 0}})
        img.Set(x + tx, y + ty, SysGrey);
    // A hand of length 5 ends on an hour mark and must cover it, so the hands follow the marks;
    // the hub goes over both.
    Line(img, x, y, x + minuteX, y + minuteY, SysBlack);
    Line(img, x, y, x + hourX, y + hourY, SysBlack);
    img.Set(x, y, SysMaroon);
}

} // namespace

IndexedImage Bullet(BulletColor color)
{
    // Ground, lower facet, upper facet, ridge: lit from above like the
    // three-dimensional controls around them.
    static const Rgb tones[3][3] = {
        {{150, 14, 14}, {226, 46, 36}, {255, 150, 128}},
        {{92, 92, 92}, {150, 150, 150}, {214, 214, 214}},
        {{14, 34, 128}, {40, 90, 220}, {150, 186, 255}}};
    // The rows of tones must keep the order of BulletColor.
    const auto &t = tones[int(color)];
    IndexedImage img(13, 9, 4, {{128, 128, 0}, t[0], t[1], t[2]}, 0);
    img.Draw(0, 0,
             {"UU...........",
              "UUUU.........",
              ".UUUUUU......",
              "..UUUUUUUU...",
              "...UUUUUUUUURR",
              "..LLLLLLLL...",
              ".LLLLLL......",
              "LLLL.........",
              "LL..........."},
             "LUR", {1, 2, 3});
    return img;
}

IndexedImage ControlIcon()
{
    IndexedImage img(25, 25, 1, BlackWhite, 0);
    // White everywhere, then black inside, leaves a one-pixel white frame.
    img.FillRect(0, 0, 25, 25, 1);
    img.FillRect(1, 1, 24, 24, 0);
    img.Draw(7, 5,
             {"..XXXXX..",
              ".XXXXXXX.",
              "XXX...XXX",
              "XX.....XX",
              ".......XX",
              "......XXX",
              ".....XXX.",
              "....XXX..",
              "...XXX...",
              "...XX....",
              "...XX....",
              ".........",
              "...XX....",
              "...XX...."},
             "X", {1});
    return img;
}

IndexedImage BoostButton()
{
    IndexedImage img = OliveGround(40, 15);
    ClockFace(img, 7.5, 7.5, 4, 0, 0, -5);    // three o'clock
    ClockFace(img, 32.5, 7.5, -3, 3, 5, 0);   // later: a quarter past seven
    // Columns 16 to 23 lie between the clocks, which end at 14 and start at 25; the middle row, 7,
    // is level with their hubs.
    img.Draw(16, 4,
             {"....N...",
              "....NN..",
              "NNNNNNN.",
              "NNNNNNNN",
              "NNNNNNN.",
              "....NN..",
              "....N..."},
             "N", {SysNavy});
    return img;
}

IndexedImage CounterButton()
{
    IndexedImage img = OliveGround(16, 16);
    img.FillRect(0, 1, 16, 9, SysBlack);
    img.Draw(2, 2,
             {"WWW.WWW.WWW",
              "W.W.W.W...W",
              "W.W.W.W.WWW",
              "W.W.W.W...W",
              "WWW.WWW.WWW"},
             "W", {SysWhite});
    // Bars are two pixels wide with one-pixel gaps; the last covers columns 13 and 14.
    for (int bar = 0; bar < 5; ++bar)
        img.FillRect(1 + 3 * bar, 11, 3 + 3 * bar, 15, SysBlue);
    return img;
}

IndexedImage FullScreenButton()
{
    IndexedImage img = OliveGround(16, 16);
    for (int k = 0; k < 16; ++k)  // dotted frame of the whole screen
        for (auto [x, y] : {std::pair{k, 0}, {k, 15}, {0, k}, {15, k}})
            if ((x + y) % 2 == 0)
                img.Set(x, y, SysBlack);
    // Must follow the dotted frame, whose dots in this corner it covers.
    img.FillRect(0, 0, 8, 7, SysBlack);  // the window now
    img.FillRect(1, 1, 7, 2, SysNavy);
    img.FillRect(1, 2, 7, 6, SysWhite);
    img.Draw(8, 7,
             {"N.....",
              ".N....",
              "..N...",
              "...N.N",
              "....NN",
              "...NNN"},
             "N", {SysNavy});
    return img;
}

IndexedImage HelpButton()
{
    IndexedImage img = OliveGround(12, 12);
    // Dots match no key, so the corners outside the disc stay olive.
    img.Draw(0, 0,
             {"....NNNN....",
              "..NNBBBBNN..",
              ".NBBYYYYBBN.",
              ".NBYYBBYYBN.",
              "NBBBBBBYYBBN",
              "NBBBBBYYBBBN",
              "NBBBBYYBBBBN",
              "NBBBBYYBBBBN",
              ".NBBBBBBBBN.",
              ".NBBBYYBBBN.",
              "..NNBYYBNN..",
              "....NNNN...."},
             "NBY", {SysNavy, SysBlue, SysYellow});
    return img;
}

IndexedImage HideButton()
{
    IndexedImage img = OliveGround(11, 7);
    img.Draw(0, 1,
             {"XXXXXXXXXXX",
              ".XXXXXXXXX.",
              "..XXXXXXX..",
              "...XXXXX...",
              "....XXX....",
              ".....X....."},
             "X", {SysBlack});
    return img;
}

IndexedImage CloseButton()
{
    IndexedImage img = OliveGround(12, 12);
    img.Draw(0, 0,
             {"............",
              ".XX......XX.",
              ".XXX....XXX.",
              "..XXX..XXX..",
              "...XXXXXX...",
              "....XXXX....",
              "....XXXX....",
              "...XXXXXX...",
              "..XXX..XXX..",
              ".XXX....XXX.",
              ".XX......XX.",
              "............"},
             "X", {SysBlack});
    return img;
}

IndexedImage SpinUpGlyph()
{
    IndexedImage img(6, 6, 1, BlackWhite, 1);
    // Two-pixel bars centre exactly in the even size 6, with two pixels left on either side.
    img.FillRect(2, 0, 4, 6, 0);
    img.FillRect(0, 2, 6, 4, 0);
    return img;
}

IndexedImage SpinDownGlyph()
{
    IndexedImage img(8, 2, 1, BlackWhite, 1);
    img.FillRect(1, 0, 7, 2, 0);
    return img;
}
