#include "SceneRenderer.h"

#include "GasState.h"
#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

QImage SceneBitmap;
int BlinkCount = 0;
bool ControlShown = false;
QImage ControlBitmap;

namespace {

constexpr QRgb Silver = 0xffc0c0c0, Grey = 0xff808080, Black = 0xff000000, White = 0xffffffff;
constexpr int IconSide = 25;
constexpr int IconOffset = 26;  // from the right and bottom edges: one pixel of margin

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

void Fill(const Target &t, int left, int top, int right, int bottom, std::uint32_t colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, t.W);
    bottom = std::min(bottom, t.H);
    for (int y = top; y < bottom; ++y)
        std::fill(t.Row(y) + left, t.Row(y) + right, colour);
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
// the compiler turns into vector code (this file is built for it).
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

template <void (*Op)(std::uint32_t *__restrict, const std::uint32_t *__restrict, int)>
void Blit(const Target &t, const Source &s, int x, int y)
{
    Clip c;
    if (!ClipTo(t, s.W, s.H, x, y, c))
        return;
    for (int row = 0; row < c.H; ++row)
        Op(t.Row(c.DstY + row) + c.DstX, s.Row(c.SrcY + row) + c.SrcX, c.W);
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

} // namespace

int RoundHalfEven(long double x)
{
    constexpr long double Limit = 1 << 30;
    if (!(x > -Limit))  // also NaN
        return -(1 << 30);
    if (x > Limit)
        return 1 << 30;
    const long double below = std::floor(x);
    auto r = int(below);
    const long double rest = x - below;
    if (rest > 0.5L || (rest == 0.5L && (r & 1)))
        ++r;
    return r;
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
    Fill(scene, 0, 0, SceneW, SceneH, Silver);
    Fill(scene, BoxLeft - WallThickness, BoxTop - WallThickness, BoxLeft, SceneH, Grey);
    Fill(scene, BoxRight, BoxTop - WallThickness, BoxRight + WallThickness, SceneH, Grey);
    Fill(scene, BoxLeft, 0, BoxRight, WallThickness, Grey);
    Fill(scene, BoxLeft, PistonY, BoxRight, PistonY + WallThickness, Grey);
    Fill(scene, BoxLeft, BoxTop, BoxRight, PistonY, Black);

    Source sprites[SpriteFrameCount][3];
    for (int frame = 0; frame < SpriteFrameCount; ++frame)
        for (int column = 0; column < 3; ++column)
            sprites[frame][column] = Readable(ScaledSprites[frame][column]);
    const int radius = MolecRadius;
    const int count = std::min<int>(NbMolecs, MaxMolecs);
    for (int i = 1; i <= count; ++i) {
        const TMolec &m = Molecs[i];
        const Source *frame = sprites[m.Phase & 3];
        const int x = RoundHalfEven(m.X) - radius, y = RoundHalfEven(m.Y) - radius;
        Blit<OrRows>(scene, frame[SpriteMask], x, y);
        Blit<AndRows>(scene, frame[i <= NbAzote ? SpriteNitrogen : SpriteOxygen], x, y);
    }

    if (!ControlShown) {
        if (++BlinkCount > 14)
            BlinkCount = 0;
        if (BlinkCount > 7)
            DrawIcon(scene, ControlBitmap, SceneW - IconOffset, SceneH - IconOffset);
    }
    if (sink)
        sink->ShowScene(SceneBitmap);
}
