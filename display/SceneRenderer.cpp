// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneRenderer.h"

#include "GasState.h"
#include "Sprites.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

QImage SceneBitmap;
int BlinkCount = 0;
bool ControlShown = false;
bool ScenePaused = false;
QImage ControlBitmap;

namespace {

constexpr QRgb Silver = 0xffc0c0c0, Grey = 0xff808080, Black = 0xff000000, White = 0xffffffff;
constexpr QRgb PauseYellow = 0xffffff00;
constexpr int IconSide = 25;
constexpr int IconOffset = 26;  // from the right and bottom edges: one pixel of margin
constexpr int BandRows = 16;    // 16 rows of a 1920-pixel scene: 120 KB

// A 32-bit picture as raw rows; empty (W = H = 0) for anything else.
template <typename Pixel>
struct Surface {
    Pixel *Bits = nullptr;
    int W = 0, H = 0;
    qsizetype Stride = 0;  // in pixels
    Pixel *Row(int y) const { return Bits + Stride * y; }
};
using Target = Surface<std::uint32_t>;
using Source = Surface<const std::uint32_t>;

Target Writable(QImage &img)
{
    if (img.isNull() || img.depth() != 32)
        return {};
    return {reinterpret_cast<std::uint32_t *>(img.bits()), img.width(), img.height(), img.bytesPerLine() / 4};
}

Source Readable(const QImage &img)
{
    if (img.isNull() || img.depth() != 32)
        return {};
    return {reinterpret_cast<const std::uint32_t *>(img.constBits()), img.width(), img.height(),
            img.bytesPerLine() / 4};
}

struct Rect {
    int Left, Top, Right, Bottom;
    std::uint32_t Colour;
};

// Fills the rectangles (scene coordinates), a later one over an earlier
// one, into t, whose first row is scene row top. Each row is cut at the
// rectangles' edges and every piece written once, with the colour of the
// last rectangle covering it.
template <std::size_t N>
void FillRects(const Target &t, int top, const Rect (&rects)[N])
{
    int cuts[2 * N + 2];
    int n = 0;
    cuts[n++] = 0;
    cuts[n++] = t.W;
    for (const Rect &r : rects)
        for (int x : {r.Left, r.Right})
            if (x > 0 && x < t.W)
                cuts[n++] = x;
    for (int i = 1; i < n; ++i)  // a dozen values: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j)
            std::swap(cuts[j - 1], cuts[j]);
    n = int(std::unique(cuts, cuts + n) - cuts);
    for (int y = 0; y < t.H; ++y) {
        std::uint32_t *row = t.Row(y);
        const int sceneY = top + y;
        for (int k = 0; k + 1 < n; ++k) {
            const int left = cuts[k], right = cuts[k + 1];
            const Rect *last = nullptr;
            for (const Rect &r : rects)
                if (sceneY >= r.Top && sceneY < r.Bottom && left >= r.Left && right <= r.Right)
                    last = &r;
            if (last)
                std::fill(row + left, row + right, last->Colour);
        }
    }
}

// The part of a w x h picture placed at (x, y) that lies inside t.
struct Clip {
    int SrcX, SrcY, DstX, DstY, W, H;
};

bool ClipTo(const Target &t, int w, int h, int x, int y, Clip &c)
{
    const int sx = std::max(0, -x), sy = std::max(0, -y);
    c = {sx, sy, x + sx, y + sy, std::min(w, t.W - x) - sx, std::min(h, t.H - y) - sy};
    return c.W > 0 && c.H > 0;
}

// The raster operations: plain loops over restrict-qualified rows, which
// the compiler turns into vector code (this file is built for it). A
// molecule's mask (OR) and frame (AND) go in one pass when they have the
// same size: per pixel the result is the same, with half the scene traffic.
void OrRows(std::uint32_t *__restrict d, const std::uint32_t *__restrict s, int n)
{
    for (int k = 0; k < n; ++k)
        d[k] |= s[k];
}

void AndRows(std::uint32_t *__restrict d, const std::uint32_t *__restrict s, int n)
{
    for (int k = 0; k < n; ++k)
        d[k] &= s[k];
}

void OrAndRows(std::uint32_t *__restrict d, const std::uint32_t *__restrict m, const std::uint32_t *__restrict c,
               int n)
{
    for (int k = 0; k < n; ++k)
        d[k] = (d[k] | m[k]) & c[k];
}

template <void (*Op)(std::uint32_t *__restrict, const std::uint32_t *__restrict, int)>
void Blit(const Target &t, const Source &s, int x, int y)
{
    Clip c;
    if (!ClipTo(t, s.W, s.H, x, y, c))
        return;
    for (int row = 0; row < c.H; ++row)
        Op(t.Row(c.DstY + row) + c.DstX, s.Row(c.SrcY + row) + c.SrcX, c.W);
}

void DrawMolecule(const Target &t, const Source &mask, const Source &colour, int x, int y)
{
    if (mask.W != colour.W || mask.H != colour.H) {
        Blit<OrRows>(t, mask, x, y);
        Blit<AndRows>(t, colour, x, y);
        return;
    }
    Clip c;
    if (!ClipTo(t, mask.W, mask.H, x, y, c))
        return;
    for (int row = 0; row < c.H; ++row)
        OrAndRows(t.Row(c.DstY + row) + c.DstX, mask.Row(c.SrcY + row) + c.SrcX, colour.Row(c.SrcY + row) + c.SrcX,
                  c.W);
}

bool IconBitSet(const QImage &icon, int x, int y)
{
    switch (icon.format()) {
    case QImage::Format_Mono:
        return (icon.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
    case QImage::Format_MonoLSB:
        return (icon.constScanLine(y)[x >> 3] >> (x & 7)) & 1;
    default:
        return (icon.pixel(x, y) & 0xffffff) != 0;
    }
}

void DrawIcon(const Target &t, const QImage &icon, int x, int y)
{
    Clip c;
    if (icon.isNull() || !ClipTo(t, std::min(icon.width(), IconSide), std::min(icon.height(), IconSide), x, y, c))
        return;
    for (int row = 0; row < c.H; ++row) {
        std::uint32_t *d = t.Row(c.DstY + row) + c.DstX;
        for (int k = 0; k < c.W; ++k)
            d[k] = IconBitSet(icon, c.SrcX + k, c.SrcY + row) ? White : Black;
    }
}

// The word "Pause", black on a yellow label in the walls' grey band, seen
// from the back of a room (silver on grey was not): drawn once and kept; a
// paused scene is drawn seldom, but never with a new allocation.
const QImage &PauseLabel()
{
    static const QImage label = [] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        const QFontMetrics metrics(font);
        QImage image(metrics.horizontalAdvance(QStringLiteral("Pause")) + 10, WallThickness, QImage::Format_RGB32);
        image.fill(Grey);
        QPainter painter(&image);
        painter.fillRect(image.rect().adjusted(0, 2, 0, -2), QColor(PauseYellow));
        painter.setFont(font);
        painter.setPen(QColor(Black));
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Pause"));
        return image;
    }();
    return label;
}

// The label centred in the top wall, cut to the wall.
void DrawPauseLabel(const Target &t)
{
    const int left = std::max(BoxLeft, 0), right = std::min(BoxRight, t.W);
    const int bottom = std::min(WallThickness, t.H);
    const QImage &label = PauseLabel();
    const Source s = Readable(label);
    const int x = left + (right - left - s.W) / 2;
    for (int row = 0; row < std::min(s.H, bottom); ++row) {
        const int from = std::max(x, left), to = std::min(x + s.W, right);
        if (from < to)
            std::copy(s.Row(row) + (from - x), s.Row(row) + (to - x), t.Row(row) + from);
    }
}

} // namespace

int RoundHalfEven(double x)
{
    constexpr double Limit = 1 << 30;
    if (!(x > -Limit))  // also NaN
        return -(1 << 30);
    if (x > Limit)
        return 1 << 30;
    // Adding and taking away 1.5 * 2^52 leaves no fraction bits, and the
    // default rounding (to nearest, ties to even) decides the halves.
    constexpr double Shift = 6755399441055744.0;
    return int((x + Shift) - Shift);
}

void SizeSceneBitmap(int w, int h)
{
    if (w <= 0 || h <= 0) {
        SceneBitmap = QImage();
        return;
    }
    if (SceneBitmap.size() != QSize(w, h) || SceneBitmap.format() != QImage::Format_RGB32)
        SceneBitmap = QImage(w, h, QImage::Format_RGB32);
}

void ReleaseSceneBitmap() { SceneBitmap = QImage(); }

void DrawScene(SceneSink *sink)
{
    const Target scene = Writable(SceneBitmap);
    const Rect box[] = {
        {0, 0, SceneW, SceneH, Silver},                                              // floor
        {BoxLeft - WallThickness, BoxTop - WallThickness, BoxLeft, SceneH, Grey},   // left wall
        {BoxRight, BoxTop - WallThickness, BoxRight + WallThickness, SceneH, Grey}, // right wall
        {BoxLeft, 0, BoxRight, WallThickness, Grey},                                // top wall
        {BoxLeft, PistonY, BoxRight, PistonY + WallThickness, Grey},                // piston
        {BoxLeft, BoxTop, BoxRight, PistonY, Black},                                // gas
    };

    Source sprites[SpriteFrameCount][3];
    for (int frame = 0; frame < SpriteFrameCount; ++frame)
        for (int column = 0; column < 3; ++column)
            sprites[frame][column] = Readable(ScaledSprites[frame][column]);
    struct Placed {
        int X, Y;  // top-left corner of the sprite
        const Source *Mask, *Colour;
    };
    Placed placed[MaxMolecs];
    const int radius = MolecRadius;
    const int count = std::clamp<int>(NbMolecs, 0, MaxMolecs);
    for (int i = 1; i <= count; ++i) {
        const TMolec &m = Molecs[i];
        const Source *frame = sprites[m.Phase & 3];
        // A 6-byte real has 40 significant bits: exact as a double.
        placed[i - 1] = {RoundHalfEven(double(m.X.Load())) - radius, RoundHalfEven(double(m.Y.Load())) - radius,
                         &frame[SpriteMask], &frame[i <= NbAzote ? SpriteNitrogen : SpriteOxygen]};
    }
    // The frame is drawn in bands of rows that stay in the cache from the
    // fill to the last molecule; each band gets the molecules crossing it in
    // table order, so every pixel sees the same steps as in a whole-scene pass.
    for (int top = 0; top < scene.H; top += BandRows) {
        const Target band{scene.Row(top), scene.W, std::min(BandRows, scene.H - top), scene.Stride};
        FillRects(band, top, box);
        for (int i = 0; i < count; ++i) {
            const Placed &p = placed[i];
            const int height = std::max(p.Mask->H, p.Colour->H);
            if (p.Y < top + band.H && p.Y + height > top)
                DrawMolecule(band, *p.Mask, *p.Colour, p.X, p.Y - top);
        }
    }

    if (!ControlShown) {
        if (++BlinkCount > 14)
            BlinkCount = 0;
        if (BlinkCount > 7)
            DrawIcon(scene, ControlBitmap, SceneW - IconOffset, SceneH - IconOffset);
    }
    if (ScenePaused)
        DrawPauseLabel(scene);
    if (sink)
        sink->ShowScene(SceneBitmap);
}
