// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sprites.h"

#include "BitmapResource.h"
#include "GasState.h"

#include <array>
#include <cstdint>

// Loads the molecule pictures and scales them to the current molecule size for DrawScene.
// LoadSprites fills SourceSprites and empties ScaledSprites, so no molecule is drawn until
// ScaleSprites has run; that must run again whenever MolecRadius changes. Each scaling starts from
// the source pictures, so repeated size changes lose no detail.
QImage SourceSprites[SpriteFrameCount][3];
QImage ScaledSprites[SpriteFrameCount][3];

namespace {

constexpr QRgb White = 0xffffffff, Black = 0xff000000;

// One source picture as 100 x 100 colours, the way the stretch reads it.
using SourcePixels = std::array<QRgb, SpriteSourceSide * SpriteSourceSide>;

void ReadSource(const QImage &src, bool mask, SourcePixels &out)
{
    const bool twoColour = src.format() == QImage::Format_Mono || src.format() == QImage::Format_MonoLSB;
    for (int y = 0; y < SpriteSourceSide; ++y)
        for (int x = 0; x < SpriteSourceSide; ++x) {
            // Beyond the picture's edge a mask is black and a frame white: ORed and ANDed into the
            // scene, they change nothing. A null picture thus gives an invisible sprite.
            QRgb c = mask ? Black : White;
            if (x < src.width() && y < src.height()) {
                if (twoColour)  // bit 1 white, bit 0 black, whatever the palette
                    c = src.pixelIndex(x, y) ? White : Black;
                else
                    c = src.pixel(x, y) | 0xff000000;
            }
            out[std::size_t(y * SpriteSourceSide + x)] = c;
        }
}

// First source index falling on target index t of side s.
int SourceStart(int t, int s) { return (t * SpriteSourceSide + s - 1) / s; }

// Shrinking, a target pixel is the AND of its source block, so one black pixel turns it black.
// With s = 30, target row 1 takes source rows 4 to 6.
void Stretch(const SourcePixels &src, QImage &dst)
{
    const int s = dst.width();
    for (int ty = 0; ty < s; ++ty) {
        int y0 = SourceStart(ty, s), y1 = SourceStart(ty + 1, s);
        // With s = 150, target row 2 gets the empty range 2..2 and repeats source row 100 * 2 /
        // 150 = 1.
        if (y1 <= y0)  // enlarging: the one source row under the target row
            y1 = (y0 = ty * SpriteSourceSide / s) + 1;
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(ty));
        for (int tx = 0; tx < s; ++tx) {
            int x0 = SourceStart(tx, s), x1 = SourceStart(tx + 1, s);
            if (x1 <= x0)
                x1 = (x0 = tx * SpriteSourceSide / s) + 1;
            QRgb c = 0xffffffff;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    c &= src[std::size_t(y * SpriteSourceSide + x)];
            out[tx] = c;
        }
    }
}

} // namespace

void LoadSprites()
{
    for (auto &row : ScaledSprites)
        for (QImage &img : row)
            img = QImage();
    for (auto &row : SourceSprites)
        for (QImage &img : row)
            img = QImage();
    // The order must match the column indexes SpriteMask, SpriteOxygen and SpriteNitrogen.
    // Resource names count from 1, so frame 0 of the first column is "Oxy1M".
    static const char *const prefixes[3] = {"Oxy%1M", "Oxy%1", "Azote%1"};
    for (int column = 0; column < 3; ++column)
        for (int frame = 0; frame < SpriteFrameCount; ++frame)
            SourceSprites[frame][column] = LoadBitmapResource(QString::fromLatin1(prefixes[column]).arg(frame + 1));
}

void ReleaseSprites()
{
    for (auto &row : ScaledSprites)
        for (QImage &img : row)
            img = QImage();
    for (auto &row : SourceSprites)
        for (QImage &img : row)
            img = QImage();
}

void ScaleSprites()
{
    const int side = 2 * MolecRadius;
    static SourcePixels source;  // 40 KB: kept off the stack
    for (int column = 0; column < 3; ++column)
        for (int frame = 0; frame < SpriteFrameCount; ++frame) {
            QImage &dst = ScaledSprites[frame][column];
            if (side <= 0) {
                dst = QImage();
                continue;
            }
            if (dst.size() != QSize(side, side) || dst.format() != QImage::Format_RGB32)
                dst = QImage(side, side, QImage::Format_RGB32);
            ReadSource(SourceSprites[frame][column], column == SpriteMask, source);
            Stretch(source, dst);
        }
    ComputeBounds();
}
