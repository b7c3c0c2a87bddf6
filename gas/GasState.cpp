// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasState.h"

TMolec Molecs[MaxMolecs + 1];
std::int32_t NbMolecs = 0;
std::int32_t NbAzote = 0;
std::int32_t MolecRadius = 0;
Real48 MolecSpeed;
Real48 SpeedFactor;
std::int32_t ImpactCount = 0;
std::int32_t ImpactMax = 0;
std::uint64_t ImpactTotal = 0;
Extended TopMomentumTotal = 0;
Extended TopMomentumSquares = 0;
std::uint64_t MolecsCreated = 0;
std::int32_t SceneW = 0, SceneH = 0;
std::int32_t BoxLeft = 0, BoxTop = 0, BoxRight = 0;
std::int32_t PistonY = 0;
std::int32_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;

std::int32_t NbMolecsIndex = 0;
std::int32_t SizeMolecsIndex = 0;
std::int32_t SpeedMolecsIndex = 0;
std::int32_t PCPiston = 0;
bool CounterFlag = false;

void ComputeBounds()
{
    MinX = BoxLeft + MolecRadius;
    MaxX = BoxRight - MolecRadius;
    MinY = BoxTop + MolecRadius;
    MaxY = PistonY - MolecRadius;
}

void ApplyPiston()
{
    if (PCPiston < 5)
        PCPiston = 5;
    else if (PCPiston > 100)
        PCPiston = 100;
    PistonY = ((SceneH - WallThickness) * PCPiston) / 100;
    if (PistonY < 2 * MolecRadius + WallThickness)
        PistonY = 2 * MolecRadius + WallThickness;
    ComputeBounds();
    const Extended minY = MinY, maxY = MaxY;
    for (int i = 1; i <= NbMolecs; ++i) {
        if (Molecs[i].Y > maxY)
            Molecs[i].Y = maxY;
        else if (Molecs[i].Y < minY)
            Molecs[i].Y = minY;
    }
}

void ClampMolecs()
{
    const Extended minX = MinX, maxX = MaxX, minY = MinY, maxY = MaxY;
    for (int i = 1; i <= NbMolecs; ++i) {
        TMolec &m = Molecs[i];
        if (m.X < minX)
            m.X = minX;
        else if (m.X > maxX)
            m.X = maxX;
        if (m.Y < minY)
            m.Y = minY;
        else if (m.Y > maxY)
            m.Y = maxY;
    }
}

void ResetGasState()
{
    for (TMolec &m : Molecs)
        m = TMolec{};
    NbMolecs = NbAzote = MolecRadius = 0;
    MolecSpeed = 0;
    SpeedFactor = 0;
    ImpactCount = ImpactMax = 0;
    ImpactTotal = MolecsCreated = 0;
    TopMomentumTotal = TopMomentumSquares = 0;
    SceneW = SceneH = BoxLeft = BoxTop = BoxRight = PistonY = 0;
    MinX = MaxX = MinY = MaxY = 0;
    NbMolecsIndex = SizeMolecsIndex = SpeedMolecsIndex = PCPiston = 0;
    CounterFlag = false;
}
