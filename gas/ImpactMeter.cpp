// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpactMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
ImpactMeter *Plugged = nullptr;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Ticks over which the long double lattice must stay on the step's side of
// a bound: the 6-byte sums drift by about an ulp a tick.
constexpr long double DriftTicks = 65536;
// Beyond this many steps between the turns (a round trip of more than a day)
// a molecule is left to the formula rather than followed step by step.
constexpr std::int64_t LongestFollowed = std::int64_t(1) << 20;

// The molecule's y motion followed with the step's own rule and arithmetic
// until its second impact on the top wall; {} if none within limit ticks.
Orbit Followed(Real48 y, Real48 vy, std::int64_t limit)
{
    const std::int64_t lo = Real48(MinY).OrderKey(), hi = Real48(MaxY).OrderKey();
    std::int64_t first = 0;
    for (std::int64_t t = 1; t <= limit; ++t) {
        const Real48 ny = Real48::Sum(y, vy);
        const std::int64_t k = ny.OrderKey();
        if (k < lo || k > hi) {
            vy = vy.Negated();
            y = Real48::Sum(y, vy);
            if (k < lo) {
                if (first)
                    return {t - first, first};
                first = t;
            }
        } else {
            y = ny;
        }
    }
    return {};
}

std::int64_t FloorMod(std::int64_t a, std::int64_t m)
{
    const std::int64_t r = a % m;
    return r < 0 ? r + m : r;
}
} // namespace

void SetTickMeter(ImpactMeter *meter) { Plugged = meter; }
ImpactMeter *TickMeter() { return Plugged; }

Orbit MolecOrbit(const TMolec &m)
{
    if (MaxY < MinY)
        return {};
    const long double v = fabsl(m.VY);
    if (!(v > 0))
        return {};
    const long double y = m.Y, lo = MinY, hi = MaxY;
    // The points the molecule stands on are y + k v; a is the top turn, b =
    // a + n v the bottom one.
    const long double a = y - floorl((y - lo) / v) * v;
    const long double steps = floorl((hi - a) / v);
    const long double below = a - lo, above = hi - (a + steps * v);  // both 0..v
    const long double j = roundl((y - a) / v);                     // y = a + j v
    // Two ulps of the largest coordinate, times the ticks the lattice must hold.
    const long double span = std::max({fabsl(lo), fabsl(hi), 1.0L});
    const long double margin = ldexpl(1.0L, ilogbl(span) - 38) * (DriftTicks + 2 * steps + 8);
    const bool nearBound = below < margin || v - below < margin || above < margin || v - above < margin;
    if (steps < LongestFollowed && (steps <= 2 || nearBound || j < 0 || j > steps)) {
        const Orbit followed = Followed(m.Y, m.VY, 4 * std::int64_t(steps) + 16);
        if (followed.Period)
            return followed;
    }
    if (!(steps < 1e15L))
        return {};  // a turn more than millennia away: never, for a class
    const auto n = std::max<std::int64_t>(std::int64_t(steps), 1);
    const auto k = std::clamp<std::int64_t>(std::int64_t(j), 0, n);
    // Moving up (VY < 0) it reaches a in k ticks and hits on the next;
    // moving down it goes on to b, turns and comes all the way back.
    return {2 * n, m.VY.OrderKey() < 0 ? k + 1 : 2 * n - k + 1};
}

double PredictedRate()
{
    if (MaxY < MinY)
        return NoValue;
    long double sum = 0;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        const Orbit o = MolecOrbit(Molecs[i]);
        if (o.Period)
            sum += 1.0L / o.Period;
    }
    return double(sum * TicksPerSecond);
}

double GasVolume() { return double(BoxRight - BoxLeft) * double(PistonY - BoxTop); }

ImpactMeter::ImpactMeter() : FSetup(Current())
{
    TakeOrbits();
    FTotals[0] = ImpactTotal;
    FPredictions[0] = FPrediction;
}

ImpactMeter::Setup ImpactMeter::Current()
{
    return {NbMolecs, MolecRadius, MinX, MaxX, MinY, MaxY, BoxLeft, BoxRight, BoxTop, PistonY,
            MolecSpeed.OrderKey(), MolecsCreated};
}

void ImpactMeter::TakeOrbits()
{
    ++FGeneration;
    FOrbits = std::clamp<std::int32_t>(NbMolecs, 0, MaxMolecs);
    if (MaxY < MinY) {
        FOrbits = 0;
        FPrediction = NoValue;
        return;
    }
    long double sum = 0;
    for (std::int32_t i = 0; i < FOrbits; ++i) {
        const Orbit o = MolecOrbit(Molecs[i + 1]);
        FPeriods[i] = o.Period;
        FPhases[i] = o.Period ? FloorMod(FSamples + o.First, o.Period) : 0;
        if (o.Period)
            sum += 1.0L / o.Period;
    }
    FPrediction = double(sum * TicksPerSecond);
}

void ImpactMeter::Sample()
{
    ++FSamples;
    const Setup now = Current();
    if (!(now == FSetup)) [[unlikely]] {
        FSetup = now;
        // The orbits are the same before and after a tick: taken now, after
        // the tick, they are those of the tick too.
        TakeOrbits();
        FStart = FSamples - 1;
    }
    FTotals[FSamples & Mask] = ImpactTotal;
    FPredictions[FSamples & Mask] = FPrediction;
}

void ImpactMeter::Restart() { FStart = FSamples; }

std::int64_t ImpactMeter::MeasuredTicks() const { return std::min<std::int64_t>(FSamples - FStart, Capacity - 1); }

double ImpactMeter::CountVariance(std::int64_t ticks, std::int64_t centre) const
{
    // Windows end at centre - HalfSpan .. centre + HalfSpan - 1; tick u counts
    // in FCounts[u - base], the first window covering 1 .. ticks. The orbits
    // reach back before the gas changed as if it had always been this one.
    constexpr std::int64_t windows = 2 * HalfSpan;
    const std::int64_t base = centre - HalfSpan - ticks;
    const std::int64_t last = windows + ticks - 1;
    std::fill(FCounts, FCounts + last + 1, 0);
    for (std::int32_t i = 0; i < FOrbits; ++i) {
        const std::int64_t period = FPeriods[i];
        if (!period)
            continue;
        for (std::int64_t u = 1 + FloorMod(FPhases[i] - base - 1, period); u <= last; u += period)
            ++FCounts[u];
    }
    for (std::int64_t u = 1; u <= last; ++u)
        FCounts[u] += FCounts[u - 1];
    // Two passes: the mean first, so the squares stay small.
    std::int64_t total = 0;
    for (std::int64_t w = 0; w < windows; ++w)
        total += FCounts[w + ticks] - FCounts[w];
    const double mean = double(total) / windows;
    double squares = 0;
    for (std::int64_t w = 0; w < windows; ++w) {
        const double d = double(FCounts[w + ticks] - FCounts[w]) - mean;
        squares += d * d;
    }
    return squares / windows;
}

RateMeasure ImpactMeter::Measure(std::int64_t ticks) const
{
    RateMeasure m;
    m.Ticks = std::clamp<std::int64_t>(ticks, 0, MeasuredTicks());
    if (m.Ticks == 0) {
        m.Rate = m.Sigma = NoValue;
        return m;
    }
    m.Impacts = ImpactsBetween(FSamples - m.Ticks, FSamples);
    const double seconds = double(m.Ticks) / TicksPerSecond;
    m.Rate = double(m.Impacts) / seconds;
    if (m.Ticks != FVarTicks || FGeneration != FVarGeneration || std::abs(FSamples - FVarCentre) > HalfSpan / 2) {
        FVarTicks = m.Ticks;
        FVarGeneration = FGeneration;
        FVarCentre = FSamples;
        FVariance = CountVariance(m.Ticks, FSamples);
    }
    m.Sigma = std::sqrt(FVariance) / seconds;
    return m;
}

std::uint64_t ImpactMeter::ImpactsBetween(std::int64_t from, std::int64_t to) const
{
    return FTotals[to & Mask] - FTotals[from & Mask];
}

double ImpactMeter::PredictionAt(std::int64_t s) const { return FPredictions[s & Mask]; }
