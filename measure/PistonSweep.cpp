#include "PistonSweep.h"

#include "GasState.h"
#include "GasWindow.h"
#include "TimeStep.h"

#include <algorithm>

namespace {
// PistonY and the centres' height L for a piston percentage, as ApplyPiston
// would make them.
std::int32_t HeightAt(std::int32_t pc)
{
    const std::int32_t piston = std::max(((SceneH - WallThickness) * pc) / 100, 2 * MolecRadius + WallThickness);
    return piston - BoxTop - 2 * MolecRadius;
}
} // namespace

std::array<std::int32_t, PistonSweep::Points> PistonSweep::Places()
{
    const std::int32_t lowest = HeightAt(100);
    const std::int32_t speed = std::int32_t(MolecSpeed.Load() + 0.5L);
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

PistonSweep::PistonSweep(ImpactMeter &meter, std::int64_t durationTicks)
    : FMeter(meter), FDuration(std::max<std::int64_t>(durationTicks, 1)), FPlaces(Places()), FSaved(PCPiston)
{
    MoveTo(FPlaces[0]);
}

void PistonSweep::MoveTo(std::int32_t pc)
{
    PCPiston = pc;
    ApplyPiston();
    FSettling = true;
    FPhaseStart = FMeter.Samples();
}

bool PistonSweep::Update()
{
    if (Done())
        return false;
    if (FSettling) {
        if (FMeter.Samples() - FPhaseStart < SettleTicks)
            return false;
        FMeter.Restart();
        FSettling = false;
        FPhaseStart = FMeter.Samples();
        return false;
    }
    // A change by the user in the middle restarts the meter: measure on.
    if (FMeter.MeasuredTicks() < FDuration)
        return false;
    FRow = CurrentRow(FMeter.Measure(FDuration), FMeter.Prediction());
    ++FPoint;
    if (Done())
        Cancel();
    else
        MoveTo(FPlaces[FPoint]);
    return true;
}

double PistonSweep::Progress() const
{
    if (Done())
        return 1;
    const double phase = FSettling ? double(FMeter.Samples() - FPhaseStart) / (SettleTicks + FDuration)
                                   : double(SettleTicks + FMeter.MeasuredTicks()) / (SettleTicks + FDuration);
    return (FPoint + std::min(phase, 1.0)) / Points;
}

void PistonSweep::Cancel()
{
    PCPiston = FSaved;
    ApplyPiston();
}

void PistonSweep::RunFast(ImpactMeter &meter, std::int64_t durationTicks, const std::function<void(const MeasureRow &)> &onRow)
{
    if (TickMeter() != &meter)
        return;
    GasWindow &window = TheGasWindow();
    window.StopTimer();
    PistonSweep sweep(meter, durationTicks);
    while (!sweep.Done()) {
        StepMolecs();
        if (sweep.Update())
            onRow(sweep.Row());
    }
    window.DrawScene();  // the piston back in place, also seen while the animation is paused
    window.StartTimer();
}
