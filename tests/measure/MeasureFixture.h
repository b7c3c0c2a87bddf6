// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gas laid out in the 563 x 389 scene for the measurement tests: count
// molecules of the given radius (px) and speed (px per tick), piston at pc
// percent, drawn from a seed that is printed so a failure can be replayed.

#include "GasState.h"
#include "PistonSweep.h"
#include "Population.h"
#include "RandomSource.h"
#include "TimeStep.h"

#include <QtGlobal>
#include <cstdint>
#include <vector>

inline void MakeGas(int radius, int speed, int count, int pc, std::uint64_t seed)
{
    qInfo("seed %llu", static_cast<unsigned long long>(seed));
    ResetGasState();
    RandSeed(seed);
    SceneW = 563;
    SceneH = 389;
    BoxLeft = BoxTop = WallThickness;
    BoxRight = SceneW - WallThickness;
    PistonY = SceneH - WallThickness;
    MolecRadius = radius;
    MolecSpeed = speed;
    ComputeBounds();
    for (int i = 0; i < count; ++i)
        AddMolec();
    PCPiston = pc;
    ApplyPiston();
}

// A whole sweep run tick after tick, as the fast sweep runs it: its rows.
// The meter and the watch are those the time step samples.
inline std::vector<MeasureRow> WholeSweep(ImpactMeter &meter, SettleWatch &watch, std::int64_t duration)
{
    std::vector<MeasureRow> rows;
    PistonSweep sweep(meter, watch, duration);
    while (!sweep.Done()) {
        StepMolecs();
        if (sweep.Update())
            rows.push_back(sweep.Row());
    }
    return rows;
}
