// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collisions between molecules: an option, off by default. Off, the tick is
// the plain one to the bit; on, StepMolecs ends with CollideMolecs.
//
// The molecules are then hard disks of radius MolecRadius px, nitrogen 28 u
// and oxygen 32 u. After every molecule has moved, each pair whose centres
// are closer than 2 * MolecRadius and that is still closing in bounces
// elastically along the line of centres (momentum and kinetic energy kept,
// up to the 6-byte rounding of the new velocities). Pairs still overlapping
// are then pushed apart along that line, each by the other's share of the
// mass (so their centre of mass stays put), positions only, so no energy is
// created; a molecule pushed past a wall goes back onto the range's edge.
// Further passes look again around the molecules pushed, as long as they
// make progress (Progress), at most SeparationPasses in all.
//
// A gas too crowded to fit (500 molecules of radius 50 would cover twice a
// full-screen box) cannot be kept apart: its molecules collide as disks
// small enough to fill MaxFill of the box, overlap on the screen, and are
// pushed apart once a tick. A squeezed gas crosses that line when the
// piston comes up.
//
// Pairs are found on a uniform grid of square cells at least a collision
// diameter wide, about one molecule per cell, filled once a tick by a
// counting sort into fixed arrays (no allocation); a molecule pushed out of
// its cell is looked at separately, or the grid filled again when many are.

#include "GasState.h"

#include <cstdint>

// The setting: collisions on. Read by StepMolecs at every tick.
extern bool CollisionsFlag;
// Pair collisions since the program started (only counted while on).
extern std::uint64_t CollisionTotal;

constexpr int NitrogenMass = 28;  // u
constexpr int OxygenMass = 32;    // u
constexpr int SeparationPasses = 16;
constexpr double MaxFill = 0.5;
// A pass that leaves more than this share of the overlap the pass before it
// found ends the tick's search: the rest waits for the next tick.
constexpr double Progress = 0.75;

// Molecule i's mass, u: 1..NbAzote nitrogen, the others oxygen.
template <class E = Extended>
E MolecMass(std::int32_t i)
{
    return i <= NbAzote ? NitrogenMass : OxygenMass;
}

// The collisions of one tick, after the moves (StepMolecs calls it while
// CollisionsFlag is set).
void CollideMolecs();

// The distance of centres at which molecules collide, px: 2 * MolecRadius
// unless the gas is too crowded (see MaxFill).
double CollisionDiameter();

// One elastic collision of a and b, masses ma and mb, along the line from
// a's centre to b's (dx, dy, not both 0): only when they are closing in.
// Returns whether they bounced.
bool Bounce(TMolec &a, Extended ma, TMolec &b, Extended mb, Extended dx, Extended dy);
