// SPDX-License-Identifier: GPL-3.0-or-later
#include "Population.h"

#include "GasState.h"
#include "RandomSource.h"

#include <cmath>

// Holds the selectable settings and fills or shrinks the gas at the end of the 1-based Molecs.
// AddMolec draws position and velocity, sharing SpeedFactor with ComputeVY through a global.
const std::int32_t CountTable[CountTableSize] = {5, 10, 15, 20, 25, 30, 40, 50, 75, 100, 150, 200, 250, 300, 400, 500};
const std::int32_t SizeTable[SizeTableSize] = {2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 25, 30, 40, 50};
const std::int32_t SpeedTable[SpeedTableSize] = {1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 40};

namespace {
// 0.6 and 0.4 rounded once to Extended, as the literals 0.6L and 0.4L are on
// the x87 (a literal elsewhere would round to another long double).
const Extended FactorSpan = Extended(3) / 5, FactorLow = Extended(2) / 5;

// A whole number from lo to hi - 1, or lo itself when the range is empty or inverted.
std::int32_t DrawIn(std::int32_t lo, std::int32_t hi)
{
    const std::int32_t span = hi - lo;
    return lo + Random(span > 0 ? span : 0);
}
} // namespace

void AddMolec()
{
    ++NbMolecs;
    ++MolecsCreated;
    NbAzote = (NbMolecs * 80) / 100;
    TMolec &m = Molecs[NbMolecs];
    m.Phase = std::uint8_t(Random(4));
    SpeedFactor = Random() * FactorSpan + FactorLow;
    m.X = DrawIn(MinX, MaxX);
    m.Y = DrawIn(MinY, MaxY);
    const Extended s = MolecSpeed;
    m.VX = (s * (Random() * 2) - s) * SpeedFactor;
    m.VY = ComputeVY(m.VX);
}

void RemoveMolec()
{
    --NbMolecs;
    NbAzote = (NbMolecs * 80) / 100;
}

std::int32_t RandomSign()
{
    std::int32_t a;
    do {
        // Draws -1, 0 or 1 and repeats on 0, leaving both signs equally likely.
        a = Random(3) - 1;
    } while (a == 0);
    return a;
}

Real48 ComputeVY(Real48 vx)
{
    const Extended k = SpeedFactor;
    const Extended sign = RandomSign();
    const Extended s = MolecSpeed;
    const Extended v = vx;
    return Real48(ext::Sqrt(s * s - v * v) * (sign * k));
}

void RegenerateMolecs()
{
    // Saved first, because AddMolec advances NbMolecs from 0 again.
    const std::int32_t n = NbMolecs;
    NbMolecs = 0;
    for (std::int32_t i = 0; i < n; ++i)
        AddMolec();
    ApplyPiston();
}
