// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Creating and removing molecules, and the three parameter tables.

#include "Real48.h"

#include <cstdint>

constexpr int CountTableSize = 16;
constexpr int SizeTableSize = 16;
constexpr int SpeedTableSize = 11;
extern const std::int32_t CountTable[CountTableSize];  // molecules, 5..500
extern const std::int32_t SizeTable[SizeTableSize];    // MolecRadius, px, 2..50
extern const std::int32_t SpeedTable[SpeedTableSize];  // MolecSpeed, px per tick, 1..40

// Appends molecule NbMolecs + 1 with a random state. Draws, in this order:
// Random(4) for the phase, Random for SpeedFactor, Random(MaxX - MinX) for X,
// Random(MaxY - MinY) for Y, Random for VX, then RandomSign's draws for VY.
// An inverted range (before the first layout, in a scene too narrow, or after
// a size change left the piston too high) draws Random(0) and puts the centre
// on the range's minimum: nothing fails, and the next relayout replaces it.
void AddMolec();
// Drops the highest-numbered molecule; its record is left as it was.
void RemoveMolec();
// -1 or +1: Random(3) - 1, drawn again while 0.
std::int32_t RandomSign();
// The y velocity of the molecule being created, from its stored VX.
Real48 ComputeVY(Real48 vx);
// Replaces every molecule by a new random one drawn over the whole box (as
// the layout left it), then ApplyPiston.
void RegenerateMolecs();
