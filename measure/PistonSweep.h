// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sweep: the piston goes through 8 places from its lowest to the highest
// that suits a measurement; at each it waits for the gas to spread again
// (see SettleWatch: two round trips of the slow molecules, from a few
// seconds for a fast gas in a short box to minutes for a slow one in a tall
// box), measures for the chosen duration and records a row, then it goes
// back where it was.
//
// The highest place leaves the centres a height L of one molecule diameter
// and of 20 steps at the nominal speed, whichever is more: with less, the
// whole steps of the model make round trips visibly shorter than 2L (see
// PredictedRate). In a box too low for that (a fast gas in a small window)
// it goes half-way up from the lowest place instead. The places are evenly
// spaced piston percentages, so evenly spaced volumes.
//
// The sweep follows the ticks of the gas, whoever runs them: the animation's
// timer (the class watches it happen) or the fast sweep, which runs them
// without drawing, like the time jump (Experiment::RunSlice). No tick, no progress: a paused gas pauses it.
// One table, one gas: a change of anything but the piston (count, radius,
// speed, the box laid out anew, collisions switched) stops it, the piston back where it was. The
// user may move the piston in the middle: the point then waits for the gas
// to spread again and measures where the piston stands.

#include "ImpactMeter.h"
#include "MeasureRow.h"

#include <array>
#include <cstdint>

class SettleWatch;

// Why a sweep stopped before its end: what changed in the gas.
enum class SweepBreak { None, Count, Radius, Speed, Box, Collisions };

class PistonSweep {
public:
    static constexpr int Points = 8;

    // The piston percentages of a sweep of the gas as it is now, lowest
    // place (100) first.
    static std::array<std::int32_t, Points> Places();

    // Remembers PCPiston and the gas, and moves the piston to the first
    // place. The meter and the watch must be those the time step samples.
    PistonSweep(ImpactMeter &meter, SettleWatch &watch, std::int64_t durationTicks);

    // Catches up with the ticks seen since the last call: true when a point
    // was finished, whose row Row() then holds; the piston has gone on to the
    // next place, or back where it was after the last point. Called late, a
    // phase simply lasts a few ticks longer.
    bool Update();
    const MeasureRow &Row() const { return FRow; }
    // Finished, or stopped by a change of the gas.
    bool Done() const { return FPoint >= Points || FBroken != SweepBreak::None; }
    SweepBreak Broken() const { return FBroken; }
    // The point under way, 0..Points - 1; whether it is still waiting for
    // the gas to spread, and for how many more ticks; or measuring, for how
    // many ticks so far.
    int Point() const { return FPoint; }
    bool Waiting() const;
    std::int64_t WaitLeft() const;
    std::int64_t MeasuredTicks() const;
    // Ticks waited for the gas to spread over the sweep so far.
    std::int64_t WaitedTicks() const;
    // How far the sweep has come, 0..1, for a progress bar.
    double Progress() const;
    // Ticks still to go, for "reste 1 min 20 s": the rest of this point, and
    // for each next one its duration and a wait scaled from this point's by
    // the height (the spread time is proportional to it). Exact but for the
    // rounding of each wait and a late Update; a moved piston makes it a
    // guess until the next point.
    std::int64_t TicksLeft() const;
    // Puts the piston back where it was (a cancel); a finished sweep already has.
    void Cancel();

private:
    struct Gas {
        std::int32_t Count, Radius, SceneW, SceneH, Left, Right, Top;
        std::int64_t Speed;
        std::uint64_t Created;
        bool Collide;
        friend bool operator==(const Gas &, const Gas &) = default;
    };
    static Gas Current();
    SweepBreak Changed() const;
    void MoveTo(std::int32_t pc);

    ImpactMeter &FMeter;
    SettleWatch &FWatch;
    std::int64_t FDuration;
    std::array<std::int32_t, Points> FPlaces;
    std::int32_t FSaved;
    Gas FGas;
    int FPoint = 0;
    SweepBreak FBroken = SweepBreak::None;
    bool FMeasuring = false;
    std::int64_t FPointStart = 0;   // the meter's sample where the point began
    std::int64_t FPointWait = 0;    // ticks the point had to wait when it began
    std::int64_t FMeasureStart = 0; // the meter's sample where the gas had spread
    std::int64_t FWaited = 0;       // by the points finished
    MeasureRow FRow;
};
