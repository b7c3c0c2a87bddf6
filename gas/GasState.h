// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole state of the animated gas: one instance for the program, plain
// globals because every window reads and changes it directly.
//
// Scene coordinates are pixels, origin at the top-left corner, x to the
// right, y downward. Walls and piston are 20 px thick: the left wall fills
// x 0..19, the top wall y 0..19, the right wall x SceneW-20..SceneW-1, the
// piston y PistonY..PistonY+19. Integer arithmetic is 32-bit signed, division
// truncating toward zero (what C++ int division does).

#include "Real48.h"

#include <cstdint>

struct TMolec {
    Real48 X;           // centre, scene pixels
    Real48 Y;
    Real48 VX;          // displacement per tick, pixels
    Real48 VY;
    std::uint8_t Phase; // sprite frame 0..3, advanced every tick
};

constexpr int MaxMolecs = 1000;   // capacity; the largest count asked for is 500
constexpr int WallThickness = 20;

// Molecules are numbered from 1 (index 0 is never used): 1..NbAzote are
// nitrogen, NbAzote+1..NbMolecs oxygen. Species follow the numbering, so a
// molecule may change species when the count changes.
extern TMolec Molecs[MaxMolecs + 1];
extern std::int32_t NbMolecs;
extern std::int32_t NbAzote;       // NbMolecs * 80 div 100
extern std::int32_t MolecRadius;   // half the sprite edge, 2..50 px
extern Real48 MolecSpeed;          // nominal speed, px per tick
extern Real48 SpeedFactor;         // random factor of the molecule being created, 0.4..1
// Top-wall impacts since the last reset. While the counter is hidden nothing
// resets it: it wraps as 32-bit two's complement arithmetic does, from
// 2147483647 to -2147483648 (the next shown step then starts it again).
extern std::int32_t ImpactCount;
extern std::int32_t ImpactMax;     // NbMolecs div 2: reset threshold and counter bar maximum
// Top-wall impacts since the program started: the time step adds to it and
// nothing resets it, so a measurement can take differences over any stretch
// (64 bits: at 500 molecules it would take millennia to wrap).
extern std::uint64_t ImpactTotal;
// Momentum the top wall received since the program started, u px per tick:
// each impact gives it 2 m |VY| (m the molecule's mass, see MolecMass), and
// the sum of the squares of those, for the scatter of a measurement. Nothing
// resets them; a measurement takes differences.
extern Extended TopMomentumTotal;
extern Extended TopMomentumSquares;
// Molecules created since the program started: a gas drawn anew at the same
// count (every relayout) shows as a change of this number.
extern std::uint64_t MolecsCreated;
extern std::int32_t SceneW, SceneH;
extern std::int32_t BoxLeft, BoxTop, BoxRight;  // inner faces of the walls
extern std::int32_t PistonY;                    // upper face of the piston
extern std::int32_t MinX, MaxX, MinY, MaxY;     // range allowed to molecule centres

// Settings the model uses (loaded and saved by the settings store). The
// indexes are clamped where they are applied, not when loaded.
extern std::int32_t NbMolecsIndex;    // 0..15 into CountTable
extern std::int32_t SizeMolecsIndex;  // 0..15 into SizeTable
extern std::int32_t SpeedMolecsIndex; // 0..10 into SpeedTable
extern std::int32_t PCPiston;         // 5..100 once ApplyPiston has run: 100 = piston lowest
extern bool CounterFlag;              // the impact counter is shown

// MinX/MaxX/MinY/MaxY from the box and the radius. Nothing keeps MaxX >= MinX:
// a scene narrower than 40 + 2 * radius inverts the horizontal range.
void ComputeBounds();
// Clamps PCPiston to 5..100 (written back), places the piston, keeps the box
// at least one molecule high, recomputes the bounds and lifts the molecules
// the piston left below the range (velocities untouched). Molecules above
// the range come down onto MinY: one that a size change left there, more
// than a step away, would otherwise be turned round at every tick and never
// come back into the box.
void ApplyPiston();
// Moves every centre into the range; lower bound tested first, so with an
// inverted range a centre below the minimum goes to the minimum and one
// beyond the maximum to the maximum.
void ClampMolecs();

// Puts the whole model back to its start-of-program zeros (tests).
void ResetGasState();
