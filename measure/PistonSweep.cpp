// SPDX-License-Identifier: GPL-3.0-or-later
#include "PistonSweep.h"

#include "Collisions.h"
#include "GasState.h"
#include "SettleWatch.h"

#include <algorithm>

namespace {
// PistonY and the centres' height L for a piston percentage, as ApplyPiston
// would make them.
std::int32_t HeightAt(std::int32_t pc)
{
    // The second bound keeps at least one diameter and the wall's thickness, so a small percentage
    // stops lowering the result.
    const std::int32_t piston = std::max(((SceneH - WallThickness) * pc) / 100, 2 * MolecRadius + WallThickness);
    return piston - BoxTop - 2 * MolecRadius;
}
} // namespace

std::array<std::int32_t, PistonSweep::Points> PistonSweep::Places()
{
    const std::int32_t lowest = HeightAt(100);
    const std::int32_t speed = std::int32_t(MolecSpeed.Load() + 0.5);
    std::int32_t wanted = std::max(2 * MolecRadius, 20 * speed);
    if (wanted > lowest / 2)
        wanted = lowest / 2;
    std::int32_t top = 100;
    while (top > 5 && HeightAt(top - 1) >= wanted)
        --top;
    std::array<std::int32_t, Points> places;
    for (int i = 0; i < Points; ++i)
        places[i] = 100 - ((100 - top) * i * 2 + (Points - 1)) / (2 * (Points - 1));  // rounded
    return places;
}

PistonSweep::PistonSweep(ImpactMeter &meter, SettleWatch &watch, std::int64_t durationTicks)
    : FMeter(meter), FWatch(watch), FDuration(std::max<std::int64_t>(durationTicks, 1)), FPlaces(Places()),
      FSaved(PCPiston), FGas(Current())
{
    // FSaved has already read PCPiston in the initialisers; this move overwrites it.
    MoveTo(FPlaces[0]);
}

PistonSweep::Gas PistonSweep::Current()
{
    return {NbMolecs, MolecRadius, SceneW, SceneH, BoxLeft, BoxRight, BoxTop, MolecSpeed.OrderKey(), MolecsCreated,
            CollisionsFlag};
}

SweepBreak PistonSweep::Changed() const
{
    const Gas now = Current();
    if (now == FGas)
        return SweepBreak::None;
    // The order decides which reason is reported when several things changed at once; whatever is
    // not tested here comes out as Box.
    if (now.Count != FGas.Count)
        return SweepBreak::Count;
    if (now.Radius != FGas.Radius)
        return SweepBreak::Radius;
    if (now.Speed != FGas.Speed)
        return SweepBreak::Speed;
    if (now.Collide != FGas.Collide)
        return SweepBreak::Collisions;
    return SweepBreak::Box;
}

void PistonSweep::MoveTo(std::int32_t pc)
{
    PCPiston = pc;
    ApplyPiston();
    // The watch must look after the piston has moved, so that TicksLeft() below is read for the
    // new height.
    FWatch.Look();
    FMeasuring = false;
    FPointStart = FMeter.Samples();
    FPointWait = FWatch.TicksLeft();
}

bool PistonSweep::Update()
{
    if (Done())
        return false;
    if ((FBroken = Changed()) != SweepBreak::None) {
        Cancel();
        return false;
    }
    FWatch.Look();
    const std::int64_t now = FMeter.Samples();
    if (!FWatch.Spread()) {
        // Not yet, or the user moved the piston: wait, then measure anew.
        FMeasuring = false;
        return false;
    }
    if (!FMeasuring) {
        // The meter and the watch sample the same ticks: the gas spread
        // SpreadFor() samples ago, and those count as measured.
        FMeasuring = true;
        // A late call credits ticks already spread: at sample 1000 with SpreadFor() 30, measuring
        // began at 970, but never before the point itself.
        FMeasureStart = std::max(now - FWatch.SpreadFor(), FPointStart);
    }
    if (now - FMeasureStart < FDuration || FMeter.MeasuredTicks() < FDuration)
        return false;
    FWaited += FMeasureStart - FPointStart;
    // The row is taken before MoveTo or Cancel shifts the piston, while the gas still stands at
    // the measured place.
    FRow = CurrentRow(FMeter.Measure(FDuration));
    FRow.Asked = double(FDuration) / TicksPerSecond;
    FRow.Spread = true;
    ++FPoint;
    if (FPoint >= Points)
        Cancel();
    else
        MoveTo(FPlaces[FPoint]);
    return true;
}

bool PistonSweep::Waiting() const { return !Done() && !FMeasuring; }

std::int64_t PistonSweep::WaitLeft() const { return Waiting() ? FWatch.TicksLeft() : 0; }

std::int64_t PistonSweep::WaitedTicks() const
{
    // The last finished point's wait is already in FWaited, and adding it below would count it
    // twice.
    if (Done())
        return FWaited;
    return FWaited + (FMeasuring ? FMeasureStart : FMeter.Samples()) - FPointStart;
}

std::int64_t PistonSweep::MeasuredTicks() const
{
    return FMeasuring ? std::min(FMeter.Samples() - FMeasureStart, FDuration) : 0;
}

double PistonSweep::Progress() const
{
    if (FPoint >= Points)
        return 1;
    if (Done())
        return double(FPoint) / Points;
    const double whole = double(FPointWait + FDuration);
    const double phase = FMeasuring ? double(FPointWait + MeasuredTicks()) / whole
                                    : double(FMeter.Samples() - FPointStart) / whole;
    // Each point weighs an eighth; the clamp holds the bar within its point when a moved piston
    // prolongs the wait.
    return (FPoint + std::clamp(phase, 0.0, 1.0)) / Points;
}

std::int64_t PistonSweep::TicksLeft() const
{
    if (Done())
        return 0;
    std::int64_t left = WaitLeft() + FDuration - MeasuredTicks();
    const std::int32_t here = HeightAt(FPlaces[std::size_t(FPoint)]);
    for (int p = FPoint + 1; p < Points; ++p) {
        left += FDuration;
        // A wait of 400 ticks at height 200 becomes 300 at height 150.
        if (here > 0)
            left += FPointWait * HeightAt(FPlaces[std::size_t(p)]) / here;
    }
    return left;
}

// Leaves FPoint and FBroken alone, so after a cancel midway Done() is still false and Update()
// must not be called again.
void PistonSweep::Cancel()
{
    PCPiston = FSaved;
    ApplyPiston();
}
