// SPDX-License-Identifier: GPL-3.0-or-later
#include "Parameters.h"

#include "GasState.h"
#include "GasWindow.h"
#include "Population.h"
#include "TimeStep.h"

namespace {
std::int32_t ClampIndex(std::int32_t index, std::int32_t last)
{
    if (index < 0)
        return 0;
    if (index > last)
        return last;
    return index;
}
} // namespace

void SetNbIndex(std::int32_t index)
{
    index = ClampIndex(index, CountTableSize - 1);
    NbMolecsIndex = index;
    TheGasWindow().SelectListItem(GasList::Count, index);
    SetMolecCount(CountTable[index]);
}

void SetSizeIndex(std::int32_t index)
{
    index = ClampIndex(index, SizeTableSize - 1);
    SizeMolecsIndex = index;
    TheGasWindow().SelectListItem(GasList::Size, index);
    SetMolecSize(SizeTable[index]);
}

void SetSpeedIndex(std::int32_t index)
{
    index = ClampIndex(index, SpeedTableSize - 1);
    SpeedMolecsIndex = index;
    TheGasWindow().SelectListItem(GasList::Speed, index);
    SetMolecSpeed(SpeedTable[index]);
}

void SetMolecCount(std::int32_t count)
{
    GasWindow &w = TheGasWindow();
    w.StopTimer();
    if (NbMolecs < count) {
        const std::int32_t calls = count - NbMolecs;
        for (std::int32_t i = 0; i < calls; ++i)
            AddMolec();
    } else {
        const std::int32_t calls = NbMolecs - count;
        for (std::int32_t i = 0; i < calls; ++i)
            RemoveMolec();
    }
    w.DrawScene();
    SetImpactMax();
    w.StartTimer();
}

void SetMolecSize(std::int32_t radius)
{
    GasWindow &w = TheGasWindow();
    w.StopTimer();
    MolecRadius = radius;
    w.ScaleSprites();
    ClampMolecs();
    w.DrawScene();
    w.StartTimer();
}

void SetMolecSpeed(std::int32_t speed)
{
    GasWindow &w = TheGasWindow();
    w.StopTimer();
    const Extended old = MolecSpeed;
    MolecSpeed = speed;
    const Real48 ratio = MolecSpeed / old;
    const Extended r = ratio;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        TMolec &m = Molecs[i];
        m.VX = m.VX * r;
        m.VY = m.VY * r;
    }
    // In a range shorter than a step (the piston at its highest), a
    // reflection leaves a molecule up to one old step beyond a bound. With a
    // shorter step it would never come back: every tick would turn it round
    // outside the range, over a wall, and above the top one count an impact
    // each time. Put such molecules back into the range.
    ClampMolecs();
    w.DrawScene();
    w.StartTimer();
}
