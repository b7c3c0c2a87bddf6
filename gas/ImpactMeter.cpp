// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImpactMeter.h"

#include "Collisions.h"
#include "KineticTheory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
ImpactMeter *Plugged = nullptr;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

// Ticks over which the Extended lattice must stay on the step's side of
// a bound: the 6-byte sums drift by about an ulp a tick.
constexpr Extended DriftTicks = 65536;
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

// With collisions, the impacts of a closed box are not at random over
// windows longer than a fraction of a round trip: a molecule that hit the
// wall is gone for a while and the layer by the wall keeps about the same
// number of molecules, so the count's variance is F N, F (the Fano factor)
// falling from 1 for short windows to about a third beyond a round trip
// (2 L / <|vy|>, the mean time between two impacts of one molecule). Taken
// from long runs of the model: 500 molecules of radius 2 in the first window
// and full screen, squeezed, at 5 and 20 px per tick, 20 and 100 molecules;
// within 10 % in F. A crowded gas (radius 12 in the first window) stays
// nearer 0.6.
constexpr double FanoFloor = 1.0 / 3;
constexpr double FanoFall = 3;  // per round trip
double CollidingFano(double roundTrips) { return FanoFloor + (1 - FanoFloor) * std::exp(-FanoFall * roundTrips); }

// The variance of the momentum the top wall receives over ticks, with
// collisions. The virial of the gas ties it to the kinetic energy of the
// vertical motion K_y (u px^2 per tick^2): for walls a height L apart,
//   J L = integral of 2 K_y dt + collisions' virial - delta G,
//   G = sum m (y - y_bottom) vy,
// so J scatters by the energy K_y exchanges with the horizontal motion, a
// relaxation over tau = 2 / (collisions per molecule per tick), and by G at
// both ends. In equilibrium, at a fixed total energy E, K_y / E has the
// variance 1 / (4 (N + 1)); the collisions' virial, which makes P A / (N k
// T) = Z above 1, follows K_y and scales its part by Z^2; G's ends are
// apart after a few collisions, 2 Var(G). Never more than the compound
// Poisson sum of the squared impulses (squares), which short windows reach.
// Within about 20 % of the scatter of long runs, for the same gases.
// pressure: the one measured, u s^-2, for Z.
double CollidingMomentumVariance(std::int64_t ticks, double perMoleculeTick, Extended squares, double pressure)
{
    const double height = MaxY - MinY;
    const std::int32_t n = std::min(NbMolecs, MaxMolecs);
    if (!(height > 0) || n <= 0)
        return double(squares);
    double energy = 0, ends = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const double m = double(MolecMass(i)), vx = Molecs[i].VX.ToDouble(), vy = Molecs[i].VY.ToDouble();
        const double below = MaxY - Molecs[i].Y.ToDouble();
        energy += m * (vx * vx + vy * vy) / 2;
        ends += m * m * below * below * vy * vy;
    }
    const double t = double(ticks), exchange = energy * energy / (4.0 * (n + 1));
    // N k T = energy in u px^2 per s^2 (20^2 per tick^2).
    const double z = std::max(pressure * ReachArea() / (energy * TicksPerSecond * TicksPerSecond), 1.0);
    // An Ornstein-Uhlenbeck integral: t^2 while t << tau, 2 tau t beyond.
    double integral = t * t;
    if (perMoleculeTick > 0) {
        const double tau = 2 / perMoleculeTick, u = t / tau;
        integral = 2 * tau * tau * (u - 1 + std::exp(-u));
    }
    const double virial = z * z * 4 * exchange * integral + 2 * ends;
    return std::min(double(squares), virial / (height * height));
}
} // namespace

void SetTickMeter(ImpactMeter *meter) { Plugged = meter; }
ImpactMeter *TickMeter() { return Plugged; }

Orbit MolecOrbit(const TMolec &m)
{
    if (MaxY < MinY)
        return {};
    const Extended v = ext::Fabs(m.VY);
    if (!(v > 0))
        return {};
    const Extended y = m.Y, lo = MinY, hi = MaxY;
    // The points the molecule stands on are y + k v; a is the top turn, b =
    // a + n v the bottom one.
    const Extended a = y - ext::Floor((y - lo) / v) * v;
    const Extended steps = ext::Floor((hi - a) / v);
    const Extended below = a - lo, above = hi - (a + steps * v);  // both 0..v
    const Extended j = ext::Round((y - a) / v);                     // y = a + j v
    // Two ulps of the largest coordinate, times the ticks the lattice must hold.
    const Extended span = std::max({ext::Fabs(lo), ext::Fabs(hi), Extended(1)});
    const Extended margin = ext::Ldexp(Extended(1), ext::Ilogb(span) - 38) * (DriftTicks + 2 * steps + 8);
    const bool nearBound = below < margin || v - below < margin || above < margin || v - above < margin;
    if (steps < LongestFollowed && (steps <= 2 || nearBound || j < 0 || j > steps)) {
        const Orbit followed = Followed(m.Y, m.VY, 4 * std::int64_t(steps) + 16);
        if (followed.Period)
            return followed;
    }
    if (!(steps < Extended(1000000000000000)))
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
    Extended sum = 0;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        const Orbit o = MolecOrbit(Molecs[i]);
        if (o.Period)
            sum += Extended(1) / o.Period;
    }
    return double(sum * TicksPerSecond);
}

double GasVolume() { return double(BoxRight - BoxLeft) * double(PistonY - BoxTop); }

double KineticRate()
{
    if (MaxY < MinY)
        return NoValue;
    const double height = MaxY - MinY;
    double impacts = 0;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        const double v = std::fabs(Molecs[i].VY.ToDouble());
        // Once every other tick at most: a molecule faster than half the
        // height turns at every step (v / 2v). No branch: this runs every
        // tick.
        impacts += height > 0 ? v / (2 * std::max(height - v, v)) : (v > 0 ? 0.5 : 0.0);
    }
    return impacts * TicksPerSecond;
}

ImpactMeter::ImpactMeter() : FSetup(Current())
{
    TakeOrbits();
    FTotals[0] = ImpactTotal;
    FMomenta[0] = TopMomentumTotal;
    FSquares[0] = TopMomentumSquares;
    FCollisions[0] = CollisionTotal;
    FPredictions[0] = FPrediction;
}

ImpactMeter::Setup ImpactMeter::Current()
{
    return {NbMolecs, MolecRadius, MinX, MaxX, MinY, MaxY, BoxLeft, BoxRight, BoxTop, PistonY,
            MolecSpeed.OrderKey(), MolecsCreated, CollisionsFlag};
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
    if (FSetup.Collide) {
        FOrbits = 0;
        FPrediction = KineticRate();
        return;
    }
    Extended sum = 0;
    for (std::int32_t i = 0; i < FOrbits; ++i) {
        const Orbit o = MolecOrbit(Molecs[i + 1]);
        FPeriods[i] = o.Period;
        FPhases[i] = o.Period ? FloorMod(FSamples + o.First, o.Period) : 0;
        FImpulses[i] = double(2 * MolecMass(i + 1) * ext::Fabs(Molecs[i + 1].VY));
        if (o.Period)
            sum += Extended(1) / o.Period;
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
    } else if (FSetup.Collide) {
        FPrediction = KineticRate();  // the tick's collisions changed the velocities
    }
    FTotals[FSamples & Mask] = ImpactTotal;
    FMomenta[FSamples & Mask] = TopMomentumTotal;
    FSquares[FSamples & Mask] = TopMomentumSquares;
    FCollisions[FSamples & Mask] = CollisionTotal;
    FPredictions[FSamples & Mask] = FPrediction;
}

void ImpactMeter::Restart() { FStart = FSamples; }

std::int64_t ImpactMeter::MeasuredTicks() const { return std::min<std::int64_t>(FSamples - FStart, Capacity - 1); }

void ImpactMeter::WindowVariances(std::int64_t ticks, std::int64_t centre, double &count, double &momentum) const
{
    // Windows end at centre - HalfSpan .. centre + HalfSpan - 1; tick u counts
    // in FCounts[u - base], the first window covering 1 .. ticks. The orbits
    // reach back before the gas changed as if it had always been this one.
    constexpr std::int64_t windows = 2 * HalfSpan;
    const std::int64_t base = centre - HalfSpan - ticks;
    const std::int64_t last = windows + ticks - 1;
    std::fill(FCounts, FCounts + last + 1, 0);
    std::fill(FMoments, FMoments + last + 1, 0.0);
    for (std::int32_t i = 0; i < FOrbits; ++i) {
        const std::int64_t period = FPeriods[i];
        if (!period)
            continue;
        const double impulse = FImpulses[i];
        for (std::int64_t u = 1 + FloorMod(FPhases[i] - base - 1, period); u <= last; u += period) {
            ++FCounts[u];
            FMoments[u] += impulse;
        }
    }
    for (std::int64_t u = 1; u <= last; ++u) {
        FCounts[u] += FCounts[u - 1];
        FMoments[u] += FMoments[u - 1];
    }
    // Two passes: the mean first, so the squares stay small.
    std::int64_t total = 0;
    double moments = 0;
    for (std::int64_t w = 0; w < windows; ++w) {
        total += FCounts[w + ticks] - FCounts[w];
        moments += FMoments[w + ticks] - FMoments[w];
    }
    const double mean = double(total) / windows, meanMoment = moments / windows;
    double squares = 0, momentSquares = 0;
    for (std::int64_t w = 0; w < windows; ++w) {
        const double d = double(FCounts[w + ticks] - FCounts[w]) - mean;
        const double e = (FMoments[w + ticks] - FMoments[w]) - meanMoment;
        squares += d * d;
        momentSquares += e * e;
    }
    count = squares / windows;
    momentum = momentSquares / windows;
}

RateMeasure ImpactMeter::Measure(std::int64_t ticks) const
{
    RateMeasure m;
    m.Ticks = std::clamp<std::int64_t>(ticks, 0, MeasuredTicks());
    m.Prediction = FPrediction;
    m.Collisions = FSetup.Collide;
    if (m.Ticks == 0) {
        m.Rate = m.Sigma = m.Pressure = m.PressureSigma = NoValue;
        return m;
    }
    const std::int64_t from = FSamples - m.Ticks;
    m.Impacts = ImpactsBetween(from, FSamples);
    m.Momentum = MomentumBetween(from, FSamples);
    const double seconds = double(m.Ticks) / TicksPerSecond;
    m.Rate = double(m.Impacts) / seconds;
    m.Pressure = PressureOf(m.Momentum, m.Ticks);
    if (FSetup.Collide) {
        // Velocities change at every collision: the prediction of each tick.
        double sum = 0;
        for (std::int64_t s = from + 1; s <= FSamples; ++s)
            sum += FPredictions[s & Mask];
        m.Prediction = sum / double(m.Ticks);
        const double count = std::max(FSetup.Count, 1);
        const double roundTrips = m.Prediction > 0 ? m.Prediction / TicksPerSecond * double(m.Ticks) / count : 0;
        m.Sigma = std::sqrt(double(m.Impacts) * CollidingFano(roundTrips)) / seconds;
        const Extended squares = std::max(FSquares[FSamples & Mask] - FSquares[from & Mask], Extended(0));
        const double collisions = 2.0 * double(FCollisions[FSamples & Mask] - FCollisions[from & Mask]) / (count * double(m.Ticks));
        const double variance = CollidingMomentumVariance(m.Ticks, collisions, squares, m.Pressure);
        m.PressureSigma = PressureOf(std::sqrt(variance), m.Ticks);
        return m;
    }
    if (m.Ticks != FVarTicks || FGeneration != FVarGeneration || std::abs(FSamples - FVarCentre) > HalfSpan / 2) {
        FVarTicks = m.Ticks;
        FVarGeneration = FGeneration;
        FVarCentre = FSamples;
        WindowVariances(m.Ticks, FSamples, FVariance, FMomentumVariance);
    }
    m.Sigma = std::sqrt(FVariance) / seconds;
    m.PressureSigma = PressureOf(std::sqrt(FMomentumVariance), m.Ticks);
    return m;
}

std::uint64_t ImpactMeter::ImpactsBetween(std::int64_t from, std::int64_t to) const
{
    return FTotals[to & Mask] - FTotals[from & Mask];
}

Extended ImpactMeter::MomentumBetween(std::int64_t from, std::int64_t to) const
{
    return FMomenta[to & Mask] - FMomenta[from & Mask];
}

double ImpactMeter::PredictionAt(std::int64_t s) const { return FPredictions[s & Mask]; }
