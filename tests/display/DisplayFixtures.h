// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scenes and sprites for the display tests.

#include "GasState.h"
#include "SceneRenderer.h"
#include "Sprites.h"

#include <QImage>

#include "AllocationCount.h"

constexpr QRgb SilverPx = 0xffc0c0c0, GreyPx = 0xff808080, BlackPx = 0xff000000, WhitePx = 0xffffffff;

// A scene w x h laid out like the animation window does: walls at 20 px,
// piston at pc percent, SceneBitmap sized.
inline void LayOutScene(int w, int h, int radius, int pc = 100)
{
    ResetGasState();
    SceneW = w;
    SceneH = h;
    BoxLeft = BoxTop = WallThickness;
    BoxRight = w - WallThickness;
    PistonY = h - WallThickness;
    MolecRadius = radius;
    PCPiston = pc;
    ApplyPiston();
    SizeSceneBitmap(w, h);
}

// Colour of the test sprites: species in red/blue, phase in green, so a
// pixel tells which sprite drew it.
inline QRgb TestColour(int column, int phase)
{
    return column == SpriteOxygen ? qRgb(200, 16 * (phase + 1), 0) : qRgb(0, 16 * (phase + 1), 200);
}

// Scaled sprites of side 2r drawn by hand: every pixel of the footprint
// but the top-left corner, which is outside the molecule (mask black,
// colour white), so the corner must show what was below.
inline void MakeTestSprites(int radius)
{
    const int side = 2 * radius;
    for (int phase = 0; phase < SpriteFrameCount; ++phase)
        for (int column = 0; column < 3; ++column) {
            QImage img(side, side, QImage::Format_RGB32);
            img.fill(column == SpriteMask ? WhitePx : TestColour(column, phase));
            img.setPixel(0, 0, column == SpriteMask ? BlackPx : WhitePx);
            ScaledSprites[phase][column] = img;
        }
}

inline void PlaceAt(int i, Extended x, Extended y, int phase = 0)
{
    Molecs[i].X = x;
    Molecs[i].Y = y;
    Molecs[i].Phase = std::uint8_t(phase);
}

class NullSink final : public SceneSink {
public:
    int Shown = 0;
    QSize LastSize{-1, -1};
    void ShowScene(const QImage &scene) override
    {
        ++Shown;
        LastSize = scene.size();
    }
};
