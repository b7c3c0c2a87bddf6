// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedBins.h"

#include "Collisions.h"
#include "Figures.h"
#include "GasState.h"
#include "ImpactMeter.h"
#include "KineticTheory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Stands for "no value" in the results below when there is no temperature, snapshot or speed.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
// The top of the bins over the nominal speed, and the most round steps
// up to it (two bins each).
constexpr double TopOverNominal = 2.4;
// Each step makes two bins, so 12 steps fill the 24 that the fixed arrays hold, beside the extra
// one.
constexpr int MostSteps = SpeedBins::MaxBins / 2;
} // namespace

SpeedLayout LayoutFor(double nominal)
{
    // Written as a negation so that NaN takes the default too.
    if (!(nominal > 0))
        nominal = TicksPerSecond;
    const AxisScale scale = NiceScale(0, TopOverNominal * nominal, MostSteps);
    SpeedLayout layout;
    layout.Width = scale.Step * scale.Scale() / 2;
    // Ticks() counts both ends of the axis: 13 ticks from 0 to 240 are 12 steps of 20, hence 24
    // bins of 10 px/s.
    layout.Bins = 2 * (scale.Ticks() - 1);
    // Widths are 0,5, 1 or 2,5 times a power of ten.
    while (layout.Decimals < 6) {
        const double scaled = layout.Width * std::pow(10.0, layout.Decimals);
        // The tolerance absorbs the rounding of pow. A width of 2.5 fails at 0 decimals and passes
        // at 1, where it becomes 25.
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * scaled)
            break;
        ++layout.Decimals;
    }
    return layout;
}

double MaxwellBoltzmannShare(double a, double b, double mass, double t)
{
    if (!(t > 0))
        return Nan;
    const double kt2 = 2 * BoltzmannScale * t;
    const double below = std::exp(-mass * a * a / kt2);
    const double above = std::isinf(b) ? 0.0 : std::exp(-mass * b * b / kt2);
    return below - above;
}

double SpeciesMass(int species) { return double(species == Nitrogen ? NitrogenMass : OxygenMass); }

// The gap is raised, rounding up, until a full stretch fits the ring: a stretch of 1000 needs
// (1000 + 126) / 127 = 8 ticks. FGap reads FStretch, which must therefore stay declared before it.
SpeedBins::SpeedBins(std::int64_t stretch, std::int64_t gap)
    : FStretch(std::max<std::int64_t>(stretch, 1)),
      FGap(std::max({gap, std::int64_t(1), (FStretch + Capacity - 2) / (Capacity - 1)}))
{
}

SpeedBins::Setup SpeedBins::Current()
{
    return {NbMolecs, NbAzote, MolecRadius, static_cast<Extended>(MolecSpeed), MolecsCreated, CollisionsFlag};
}

std::int64_t SpeedBins::Covered() const
{
    if (FSize == 0)
        return 0;
    // The index wraps: with FFirst = 126 and 5 snapshots the newest is in slot 130 % 128 = 2.
    return FTicks[(FFirst + FSize - 1) % Capacity] - FTicks[FFirst];
}

void SpeedBins::DropOld(std::int64_t tick)
{
    while (FSize > 0 && tick - FTicks[FFirst] >= FStretch) {
        FFirst = (FFirst + 1) % Capacity;
        --FSize;
    }
}

bool SpeedBins::Take(std::int64_t tick)
{
    const Setup now = Current();
    const bool last = FSize > 0;
    const std::int64_t lastTick = last ? FTicks[(FFirst + FSize - 1) % Capacity] : 0;
    if (!FStarted || !(now == FSetup) || (last && tick < lastTick)) {
        FStarted = true;
        FSetup = now;
        FFirst = FSize = 0;
        FLayout = LayoutFor(double(now.Speed) * TicksPerSecond);
        FMolecules[Nitrogen] = std::clamp(now.Azote, 0, std::max(now.Count, 0));
        FMolecules[Oxygen] = std::max(now.Count, 0) - FMolecules[Nitrogen];
    } else if (last && tick - lastTick < FGap) {
        return false;
    }
    DropOld(tick);

    const int slot = (FFirst + FSize) % Capacity;
    ++FSize;
    FTicks[slot] = tick;
    auto &counts = FCounts[slot];
    std::fill(&counts[0][0], &counts[0][0] + SpeciesCount * (MaxBins + 1), 0);
    double sums[SpeciesCount] = {};
    const double width = FLayout.Width;
    const std::int32_t n = std::min(NbMolecs, MaxMolecs);
    for (std::int32_t i = 1; i <= n; ++i) {
        const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
        const double v = double(ext::Sqrt(vx * vx + vy * vy) * TicksPerSecond);
        const int species = i <= NbAzote ? Nitrogen : Oxygen;
        // floor(v / width) below the top; beyond it, or NaN, the last bin.
        const double at = v / width;
        const int bin = at < FLayout.Bins ? int(at) : FLayout.Bins;
        ++counts[species][bin];
        sums[species] += v;
    }
    for (int s = 0; s < SpeciesCount; ++s)
        FSpeedSums[slot][s] = sums[s];
    FTemperatures[slot] = ::Temperature();
    Sum();
    return true;
}

// Adds up the whole ring afresh, so rounding errors in the floating-point sums do not build up as
// snapshots come and go.
void SpeedBins::Sum()
{
    for (int s = 0; s < SpeciesCount; ++s) {
        std::fill(FTotals[s], FTotals[s] + MaxBins + 1, 0);
        FSpeedSum[s] = 0;
    }
    FTemperature = 0;
    for (int k = 0; k < FSize; ++k) {
        const int slot = (FFirst + k) % Capacity;
        for (int s = 0; s < SpeciesCount; ++s) {
            for (int b = 0; b <= MaxBins; ++b)
                FTotals[s][b] += FCounts[slot][s][b];
            FSpeedSum[s] += FSpeedSums[slot][s];
        }
        FTemperature += FTemperatures[slot];
    }
}

double SpeedBins::Count(int species, int bin) const { return FSize ? double(FTotals[species][bin]) / FSize : Nan; }

// Neighbouring bins share an edge and the extra one reaches to infinity, so the expected counts
// over all bins add up to the number of molecules.
double SpeedBins::Expected(int species, int bin) const
{
    const double a = FLayout.Start(bin);
    const double b = bin < FLayout.Bins ? FLayout.Start(bin + 1) : std::numeric_limits<double>::infinity();
    return FMolecules[species] * MaxwellBoltzmannShare(a, b, SpeciesMass(species), Temperature());
}

double SpeedBins::Temperature() const
{
    return FSize && FMolecules[Nitrogen] + FMolecules[Oxygen] > 0 ? FTemperature / FSize : Nan;
}

double SpeedBins::MeanSpeed(int species) const
{
    const std::int64_t speeds = Speeds(species);
    return speeds > 0 ? FSpeedSum[species] / double(speeds) : Nan;
}

// Both limits matter: 20 molecules still need 10 snapshots to reach 200 speeds, while 10 molecules
// stay thin however many are held.
bool SpeedBins::Thin(int species) const { return FMolecules[species] < FewestMolecules || Speeds(species) < FewestSpeeds; }
