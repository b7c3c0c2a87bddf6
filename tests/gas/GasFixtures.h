// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles for the gas model: a random source that plays back a script
// and logs every draw, and a window that logs every step the model asks of it.

#include "GasState.h"
#include "GasWindow.h"
#include "RandomSource.h"

#include <QString>
#include <QStringList>
#include <deque>

class ScriptedRandom final : public RandomSource {
public:
    std::deque<std::int32_t> Ints;     // answers to Random(n), in order
    std::deque<Extended> Reals;     // answers to Random
    QStringList Log;                   // "R(4)", "R" ...

    std::int32_t Next(std::int32_t n) override
    {
        Log << QStringLiteral("R(%1)").arg(n);
        if (Ints.empty())
            return 0;
        const std::int32_t v = Ints.front();
        Ints.pop_front();
        return v;
    }
    Extended NextReal() override
    {
        Log << QStringLiteral("R");
        if (Reals.empty())
            return 0.5;
        const Extended v = Reals.front();
        Reals.pop_front();
        return v;
    }
};

class RecordingWindow final : public GasWindow {
public:
    QStringList Log;
    std::int32_t CounterMax = -1;
    std::int32_t CounterPosition = -1;
    int CounterUpdates = 0;

    void StopTimer() override { Log << QStringLiteral("stop"); }
    void StartTimer() override { Log << QStringLiteral("start"); }
    void ScaleSprites() override
    {
        Log << QStringLiteral("scale");
        ComputeBounds();
    }
    void DrawScene() override { Log << QStringLiteral("draw"); }
    void SelectListItem(GasList list, std::int32_t index) override
    {
        static const char *const names[] = {"count", "size", "speed"};
        Log << QStringLiteral("select %1 %2").arg(QLatin1String(names[int(list)])).arg(index);
    }
    void SetCounterMax(std::int32_t max) override
    {
        Log << QStringLiteral("max %1").arg(max);
        CounterMax = max;
    }
    void SetCounterPosition(std::int32_t position) override
    {
        CounterPosition = position;
        ++CounterUpdates;
    }
    void Beep() override { Log << QStringLiteral("beep"); }
};

// A laid-out box as the animation window leaves it: scene w x h, radius r,
// piston at the percentage asked.
inline void LayOutBox(int w, int h, int radius, int pcPiston = 100)
{
    SceneW = w;
    SceneH = h;
    BoxLeft = WallThickness;
    BoxTop = WallThickness;
    BoxRight = w - WallThickness;
    PistonY = h - WallThickness;
    MolecRadius = radius;
    PCPiston = pcPiston;
    ApplyPiston();
}

// Puts molecule i at (x, y) with velocity (vx, vy).
inline void PlaceMolec(int i, Extended x, Extended y, Extended vx, Extended vy)
{
    Molecs[i].X = x;
    Molecs[i].Y = y;
    Molecs[i].VX = vx;
    Molecs[i].VY = vy;
    Molecs[i].Phase = 0;
}
