// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measuring the rate of impacts on the top wall, and the rate the model's
// motion predicts for it. A meter only reads the gas: plugged in or not, read
// or not, the model's results stay the same to the bit.
//
// Time is counted in ticks (20 a second at the animation's 50 ms), so a
// measurement stands still whenever the gas does (paused, window closed) and
// the time jump and the fast sweep measure like real time.
//
// With no collisions each molecule is a clock: it hits the top wall once
// every Period ticks, always the same whole number of ticks (see MolecOrbit).
// So impacts do not come at random, and sqrt(N) is not their scatter: over a
// few thousand impacts the count of a gas strays from its mean by a handful,
// and molecules the piston pushed together onto one place keep hitting in
// step for ever. The meter works out every molecule's clock when the gas
// changes and takes both the prediction and the uncertainty from them.
//
// With collisions (CollisionsFlag) a molecule's velocity changes at every
// collision and no clock holds: the prediction is kinetic theory with the
// velocities of each tick. Impacts come at random over a short window, but
// a closed box keeps about as many molecules by the wall, and over a round
// trip or more the count scatters by less than sqrt(N), down to about
// sqrt(N / 3); the momentum is tied to the energy of the vertical motion,
// which the collisions exchange with the horizontal one. The uncertainty
// follows both (see ImpactMeter.cpp; checked against the scatter of long
// runs in TestMeterScatter).
//
// The meter also keeps the momentum the top wall received, for the pressure
// over the same ticks as the rate (see KineticTheory.h for its units).

#include "GasState.h"

#include <cstdint>

constexpr int TicksPerSecond = 20;

struct RateMeasure {
    std::uint64_t Impacts = 0;  // N, counted over Ticks
    std::int64_t Ticks = 0;     // 0: nothing measured yet
    double Rate = 0;            // N / t, impacts per second (t = Ticks / 20 s); NaN without ticks
    // 1-sigma uncertainty of Rate, impacts per second: the standard deviation
    // of the rates that measurements of the same length would give with this
    // very gas, started at any tick within a minute either side of this one
    // (see ImpactMeter::Measure). NaN without ticks; 0 when every such
    // measurement counts the same.
    double Sigma = 0;
    // The rate the model predicts for these ticks, impacts per second: the
    // orbits' without collisions, with collisions the mean over the ticks of
    // kinetic theory's rate for the velocities of each (see Measure). The
    // prediction in force when nothing was measured.
    double Prediction = 0;
    // The momentum the top wall received over Ticks, u px per tick; the
    // pressure it makes (PressureOf), u s^-2, and its 1-sigma uncertainty,
    // in the same sense as Sigma. NaN without ticks (Momentum 0).
    Extended Momentum = 0;
    double Pressure = 0;
    double PressureSigma = 0;
    bool Collisions = false;  // the molecules collided over these ticks
};

// A molecule's motion in y as the step makes it: it hits the top wall at the
// ticks First + k * Period from now (tick 1 is the next StepMolecs), k >= 0,
// and had it been moving the same way before, at the same period back in
// time. Period 0: it never hits (VY = 0, or MaxY < MinY).
struct Orbit {
    std::int64_t Period = 0;  // ticks, even, >= 2
    std::int64_t First = 0;   // ticks, 1 .. Period + 1
};

// The orbit of m in the current MinY..MaxY. The step moves by whole steps and
// turns a molecule round one step early, stepping back from where it stood,
// when the next step would leave the range: so a molecule moving at |VY|
// only ever stands on the points Y + k |VY|. It turns at the top on the
// smallest of them not below MinY (a) and at the bottom on the largest not
// above MaxY (b), n = (b - a) / |VY| steps apart: a round trip is 2n ticks,
// between 2L/|VY| - 4 and 2L/|VY| (L = MaxY - MinY), on average 2 ticks
// shorter than 2L/|VY|. Worked out from Y in Extended;
// a molecule that stands within rounding reach of a bound (one the piston
// put exactly on MaxY, say) or that turns within two steps is followed step
// by step with the 6-byte arithmetic of the step instead, so the answer is
// the step's own. The 6-byte sums drift by an ulp or so per tick, which can
// change a period only after some 2^16 ticks or more.
Orbit MolecOrbit(const TMolec &m);

// Impacts per second on the top wall that the model makes without
// collisions: sum of 1 / Period
// over the molecules, per tick, times 20. Above kinetic theory's
// sum |VY| / (2L) by about |VY| / L (shorter round trips): invisible for a
// slow gas in a tall box, a few percent in a squeezed one. With L = 0 every
// molecule hits every other tick. NaN while MaxY < MinY (not laid out).
double PredictedRate();
// The gas's volume: inner width times inner height (PistonY - BoxTop), px^2.
double GasVolume();

// Impacts per second on the top wall that kinetic theory gives for
// molecules moving through one another at the velocities they have now. A
// molecule at |VY| crosses the height L = MaxY - MinY; the step turns it one
// step early at each wall, so a round trip takes 2 (L - |VY|) / |VY| ticks
// on average (see MolecOrbit), never less than 2: it hits |VY| / (2 (L -
// |VY|)) times a tick. With collisions this is the rate of the gas at this
// instant, up to the molecules' own area (which P A / (N k T) shows). NaN
// while MaxY < MinY.
double KineticRate();

class ImpactMeter {
public:
    // Ticks remembered: the 60 s strip chart (1200 ticks) and the longest
    // measurement (600) fit with room to spare; a power of two.
    static constexpr int Capacity = 2048;
    // The uncertainty is the scatter of measurements that end within this
    // many ticks either side of the one asked for: a minute.
    static constexpr int HalfSpan = 60 * TicksPerSecond;

    // Takes sample 0 from the gas as it is now.
    ImpactMeter();

    // Once after every tick (StepMolecs calls it for the meter plugged in):
    // records ImpactTotal, the top wall's momentum and the prediction in
    // force. A gas changed between two ticks other than by a tick (count,
    // size, speed, piston or box, drawn anew, collisions switched) restarts
    // the measurement from the sample before that tick, and the meter works
    // out the orbits of the new gas (a few microseconds to a few
    // milliseconds, once per change). With collisions, the prediction of
    // the tick's velocities instead (a pass over the molecules). Fixed
    // arrays: no allocation.
    void Sample();
    // The measurement counts from the last sample on.
    void Restart();

    // Ticks sampled since the meter was made (the index of the last sample).
    std::int64_t Samples() const { return FSamples; }
    // Ticks since the measurement started, at most Capacity - 1.
    std::int64_t MeasuredTicks() const;
    // The rate over the last D = min(ticks, MeasuredTicks()) ticks, and its
    // uncertainty: from the orbits, the counts of every D-tick window that
    // ends within HalfSpan ticks of now, their standard deviation over t;
    // the pressure's the same with each impact weighted by its impulse
    // (fixed, 2 m |VY|, for a molecule that collides with none).
    // The windows are taken around a point that moves on every HalfSpan / 2
    // ticks, so reading the meter at every refresh costs next to nothing;
    // a new D or a new gas works it out again (up to a millisecond for 500
    // molecules). With collisions, from the count, the round trips D holds,
    // the collisions counted and the gas now (a pass over the molecules).
    // No allocation.
    RateMeasure Measure(std::int64_t ticks) const;
    // The prediction in force now (see PredictedRate).
    double Prediction() const { return FPrediction; }

    // Whether sample s is still remembered.
    bool Holds(std::int64_t s) const { return s >= 0 && s <= FSamples && FSamples - s < Capacity; }
    // Impacts in the ticks after sample from up to sample to; both held.
    std::uint64_t ImpactsBetween(std::int64_t from, std::int64_t to) const;
    // The momentum the top wall received over the same ticks, u px per tick.
    Extended MomentumBetween(std::int64_t from, std::int64_t to) const;
    // The prediction in force at sample s; held.
    double PredictionAt(std::int64_t s) const;

private:
    // What the rate depends on besides time; compared at every sample.
    struct Setup {
        std::int32_t Count, Radius, MinX, MaxX, MinY, MaxY, Left, Right, Top, Piston;
        std::int64_t Speed;
        std::uint64_t Created;
        bool Collide;
        friend bool operator==(const Setup &, const Setup &) = default;
    };
    static Setup Current();
    static constexpr std::int64_t Mask = Capacity - 1;

    // Orbits of the gas now; the prediction they give (with collisions,
    // kinetic theory's for the velocities now, and no orbits).
    void TakeOrbits();
    // The variances of the count and of the momentum of ticks-tick windows
    // ending within HalfSpan of sample centre, from the orbits.
    void WindowVariances(std::int64_t ticks, std::int64_t centre, double &count, double &momentum) const;

    std::int64_t FSamples = 0;
    std::int64_t FStart = 0;  // the sample the measurement counts from
    Setup FSetup;
    double FPrediction = 0;
    std::uint64_t FTotals[Capacity] = {};
    Extended FMomenta[Capacity] = {};  // TopMomentumTotal
    Extended FSquares[Capacity] = {};  // TopMomentumSquares
    std::uint64_t FCollisions[Capacity] = {};  // CollisionTotal
    double FPredictions[Capacity] = {};

    // Molecule i (0-based) hits at the samples s with s mod FPeriods[i] ==
    // FPhases[i], each time giving the wall FImpulses[i]; FPeriods[i] == 0
    // for one that never does.
    std::int32_t FOrbits = 0;
    std::int64_t FPeriods[MaxMolecs] = {};
    std::int64_t FPhases[MaxMolecs] = {};
    double FImpulses[MaxMolecs] = {};
    std::uint64_t FGeneration = 0;  // counts the gases the orbits were taken of

    // The last variances worked out, for the same D, gas and centre.
    mutable std::int64_t FVarTicks = -1, FVarCentre = 0;
    mutable std::uint64_t FVarGeneration = 0;
    mutable double FVariance = 0, FMomentumVariance = 0;
    // Impacts and momentum per tick over the windows, then their running sums.
    mutable std::int32_t FCounts[2 * HalfSpan + Capacity + 1] = {};
    mutable double FMoments[2 * HalfSpan + Capacity + 1] = {};
};

// The meter StepMolecs samples after every tick; nullptr for none. Not owned.
void SetTickMeter(ImpactMeter *meter);
ImpactMeter *TickMeter();
