#pragma once
// The sweep: the piston goes through 8 places from its lowest to the highest
// that suits a measurement, waits 2 s at each for the gas to settle, measures
// for the chosen duration and records a row, then goes back where it was.
//
// The highest place leaves the centres a height L of one molecule diameter
// and of 20 steps at the nominal speed, whichever is more: with less, the
// whole steps of the model make round trips visibly shorter than 2L (see
// PredictedRate). In a box too low for that (a fast gas in a small window)
// it goes half-way up from the lowest place instead. The places are evenly
// spaced piston percentages, so evenly spaced volumes.
//
// The sweep follows the ticks of the gas, whoever runs them: the animation's
// timer (the class watches it happen) or RunFast, which runs them without
// drawing, like the time jump. No tick, no progress: a paused gas pauses it.

#include "ImpactMeter.h"
#include "MeasureRow.h"

#include <array>
#include <cstdint>
#include <functional>

class PistonSweep {
public:
    static constexpr int Points = 8;
    static constexpr int SettleTicks = 2 * TicksPerSecond;

    // The piston percentages of a sweep of the gas as it is now, lowest
    // place (100) first.
    static std::array<std::int32_t, Points> Places();

    // Remembers PCPiston and moves the piston to the first place. The meter
    // must be the one the time step samples.
    PistonSweep(ImpactMeter &meter, std::int64_t durationTicks);

    // Catches up with the ticks the meter has seen since the last call: true
    // when a point was finished, whose row Row() then holds; the piston has
    // gone on to the next place, or back where it was after the last point.
    // Called late, a phase simply lasts a few ticks longer.
    bool Update();
    const MeasureRow &Row() const { return FRow; }
    bool Done() const { return FPoint >= Points; }
    // How far the sweep has come, 0..1, for a progress bar.
    double Progress() const;
    // Puts the piston back where it was (a cancel); a finished sweep already has.
    void Cancel();

    // The whole sweep at once: stops the animation timer, runs the ticks
    // without drawing (the counter bar follows, as in the time jump), hands
    // each row to onRow, draws the scene once and restarts the timer (which a
    // paused animation leaves stopped). Does nothing unless meter is the
    // one the time step samples.
    static void RunFast(ImpactMeter &meter, std::int64_t durationTicks, const std::function<void(const MeasureRow &)> &onRow);

private:
    void MoveTo(std::int32_t pc);

    ImpactMeter &FMeter;
    std::int64_t FDuration;
    std::array<std::int32_t, Points> FPlaces;
    std::int32_t FSaved;
    int FPoint = 0;
    bool FSettling = true;
    std::int64_t FPhaseStart = 0;  // the meter's sample where the phase began
    MeasureRow FRow;
};
