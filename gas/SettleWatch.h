// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the gas has spread again after a change, so that what is measured
// in it is what kinetic theory describes.
//
// The molecules do not collide: after the piston moves, or the molecules are
// drawn anew, or they grow, some are left piled against a wall (ApplyPiston
// and ClampMolecs put them all at one height) or a part of the box is empty,
// and only their own motion spreads them again. Each molecule repeats its
// impacts on the top wall every 2L / |VY| ticks; a pile hits it in bursts
// that blur as the different |VY| drift apart. The gas counts as spread
// again after SpreadRounds round trips of its slow molecules:
//   spread time = SpreadRounds * 2L / q ticks,
// q the |VY| that a tenth of the molecules are below (never less than a
// fifth of the nominal speed: one molecule in three thousand is that slow,
// and a nearly horizontal one would have an unbounded period). L = MaxY -
// MinY, px; |VY| px per tick.
//
// With collisions (CollisionsFlag) a gas forgets how it was laid out after
// a few collisions per molecule, and a pile left by the piston flows back
// as a wave crossing the box at about the mean speed:
//   collision spread = CollisionRounds * tau + 2 L / <v> ticks,
// tau = 1 / (n d sqrt(2) <v>) the mean time between two collisions of a
// molecule (n molecules per px^2 of the box, d the collision diameter,
// sqrt(2) <v> the mean relative speed, <v> the mean speed in px per tick).
// A gas too thin to collide much spreads no slower than without collisions:
// the shorter of the two times counts. Switching collisions on or off
// changes the spread: the speeds start relaxing, or stop.
//
// What changes the spread: the piston, the box, the radius, a gas drawn anew
// (MolecsCreated beyond the molecules added). What does not: molecules added
// (drawn uniformly over the box) or removed (the others go on as they were),
// and a new speed (every velocity scaled, every position kept: the time left
// scales by old / new speed). Time is counted in ticks, so a paused gas
// spreads no further and the time jump and the fast sweep spread it as real
// time does. Only reads the gas; no allocation.

#include "Extended.h"

#include <cstdint>

class SettleWatch {
public:
    static constexpr int SpreadRounds = 3;
    static constexpr int CollisionRounds = 5;

    // The spread time of the gas as it is now, ticks; 0 without molecules or
    // height.
    static std::int64_t SpreadTicks();

    // Counts the gas as it is now as just changed: nothing is known of how
    // it was laid out.
    SettleWatch();

    // Once after every tick (StepMolecs calls it for the watch plugged in).
    void Sample();
    // Looks for a change without a tick (a paused gas), so that a window
    // shows it at once; Sample looks too.
    void Look();

    // Ticks sampled since the watch was made.
    std::int64_t Ticks() const { return FTicks; }
    bool Spread() const { return FTicks >= FSpreadAt; }
    // Ticks still to wait, 0 once spread.
    std::int64_t TicksLeft() const { return Spread() ? 0 : FSpreadAt - FTicks; }
    // Ticks since the gas spread, 0 before.
    std::int64_t SpreadFor() const { return Spread() ? FTicks - FSpreadAt : 0; }
    // How many times the spread was disturbed (piston, box, radius, drawn
    // anew): a measurement that saw this number change did not see one gas.
    std::uint64_t Disturbances() const { return FDisturbances; }

private:
    struct Layout {
        std::int32_t Count, Radius, MinX, MaxX, MinY, MaxY, Left, Right, Top, Piston;
        std::uint64_t Created;
        Extended Speed;
        bool Collide;
    };
    static Layout Current();

    std::int64_t FTicks = 0;
    std::int64_t FSpreadAt = 0;
    std::uint64_t FDisturbances = 0;
    Layout FLayout;
};

// The watch StepMolecs samples after every tick; nullptr for none. Not owned.
void SetTickWatch(SettleWatch *watch);
SettleWatch *TickWatch();
