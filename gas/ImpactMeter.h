#pragma once
// Measuring the rate of impacts on the top wall, and the rate kinetic theory
// predicts for it. A meter only reads the gas: plugged in or not, read or
// not, the model's results stay the same to the bit.
//
// Time is counted in ticks (20 a second at the animation's 50 ms), so a
// measurement stands still whenever the gas does (paused, window closed) and
// the time jump and the fast sweep measure like real time.

#include <cstdint>

constexpr int TicksPerSecond = 20;

struct RateMeasure {
    std::uint64_t Impacts = 0;  // N, counted over Ticks
    std::int64_t Ticks = 0;     // 0: nothing measured yet
    double Rate = 0;            // N / t, impacts per second (t = Ticks / 20 s); NaN without ticks
    double Sigma = 0;           // sqrt(N) / t: the 1-sigma Poisson uncertainty of Rate
};

// Impacts per second on the top wall that kinetic theory predicts. With no
// collisions between molecules each one bounces between the top wall and the
// piston at a constant |VY| and hits the top once every 2L / |VY| ticks,
// L = MaxY - MinY the height the centres may use:
//   R = sum |VY| / (2 L) per tick, times 20 per second.
// NaN while L <= 0 (the box squeezed to one molecule, or not laid out).
// The step moves in whole steps, so a round trip is up to two steps shorter
// than 2L: the measured rate runs above R by about |VY| / L.
double PredictedRate();
// The gas's volume: inner width times inner height (PistonY - BoxTop), px^2.
double GasVolume();

class ImpactMeter {
public:
    // Ticks remembered: the 60 s strip chart (1200 ticks) and the longest
    // measurement (600) fit with room to spare; a power of two.
    static constexpr int Capacity = 2048;

    // Takes sample 0 from the gas as it is now.
    ImpactMeter();

    // Once after every tick (StepMolecs calls it for the meter plugged in):
    // records ImpactTotal and the prediction in force. A gas changed between
    // two ticks other than by a tick (count, size, speed, piston or box, or
    // drawn anew) restarts the measurement from the sample before that tick.
    // Fixed arrays: no allocation.
    void Sample();
    // The measurement counts from the last sample on.
    void Restart();

    // Ticks sampled since the meter was made (the index of the last sample).
    std::int64_t Samples() const { return FSamples; }
    // Ticks since the measurement started, at most Capacity - 1.
    std::int64_t MeasuredTicks() const;
    // The rate over the last min(ticks, MeasuredTicks()) ticks.
    RateMeasure Measure(std::int64_t ticks) const;
    // The prediction in force now (see PredictedRate).
    double Prediction() const { return FPrediction; }

    // Whether sample s is still remembered.
    bool Holds(std::int64_t s) const { return s >= 0 && s <= FSamples && FSamples - s < Capacity; }
    // Impacts in the ticks after sample from up to sample to; both held.
    std::uint64_t ImpactsBetween(std::int64_t from, std::int64_t to) const;
    // The prediction in force at sample s; held.
    double PredictionAt(std::int64_t s) const;

private:
    // What the rate depends on besides time; compared at every sample.
    struct Setup {
        std::int32_t Count, Radius, MinX, MaxX, MinY, MaxY, Left, Right, Top, Piston;
        std::int64_t Speed;
        std::uint64_t Created;
        friend bool operator==(const Setup &, const Setup &) = default;
    };
    static Setup Current();
    static constexpr std::int64_t Mask = Capacity - 1;

    std::int64_t FSamples = 0;
    std::int64_t FStart = 0;  // the sample the measurement counts from
    Setup FSetup;
    double FPrediction;
    std::uint64_t FTotals[Capacity] = {};
    double FPredictions[Capacity] = {};
};

// The meter StepMolecs samples after every tick; nullptr for none. Not owned.
void SetTickMeter(ImpactMeter *meter);
ImpactMeter *TickMeter();
