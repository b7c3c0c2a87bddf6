// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gas the benchmarks step: count molecules of the radius in a scene
// w x h px, the piston at pcPiston %, speed 5 px per tick, every random
// draw from seed 42, so that each run steps the same molecules.

#include "GasState.h"
#include "Parameters.h"
#include "Population.h"
#include "RandomSource.h"
#include "TimeStep.h"

inline void SetUpBenchGas(int w, int h, int radius, int pcPiston, int count, bool counter)
{
    ResetGasState();
    RandSeed(42);
    SceneW = w;
    SceneH = h;
    BoxLeft = BoxTop = WallThickness;
    BoxRight = SceneW - WallThickness;
    PistonY = SceneH - WallThickness;
    MolecRadius = radius;
    PCPiston = pcPiston;
    MolecSpeed = 5;
    CounterFlag = counter;
    ApplyPiston();
    NbMolecs = 0;
    for (int i = 0; i < count; ++i)
        AddMolec();
    SetImpactMax();
}
