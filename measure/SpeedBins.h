// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speeds of the molecules, counted into bins for nitrogen and oxygen, and
// what the two-dimensional Maxwell-Boltzmann distribution expects in each.
//
// Speeds are |v| = sqrt(VX^2 + VY^2) in px per second of the gas (20 ticks).
// A bin holds the speeds from its start up to, not including, its end; a
// speed from the top of the last bin on goes beyond it, into the extra bin
// numbered Bins. The bins depend only on the nominal speed S (px/s), so that
// they stay put for a gas: 0 to 2.4 S, widened to whole round steps (1, 2 or
// 5 x 10^n, at most 12 of them), each step cut into two bins: 14 to 24 bins
// of 0,5, 1 or 2,5 x 10^n px/s. A drawn gas has every speed below S and a mean
// square speed of about 0.58 S^2, so that nitrogen, once its speeds have
// relaxed, has an rms speed of about 0.78 S: 2.4 S is beyond three of them,
// where Maxwell-Boltzmann leaves about 1 nitrogen molecule in 15 000.
//
// With 50 molecules a single look at the gas is too thin a histogram: a
// SpeedBins keeps the looks (snapshots) taken at the measurement window's
// refreshes over the last Stretch ticks of the gas (5 s), at most one every
// Gap ticks (a quarter of a second), and shows their mean. The time is the
// gas's, in ticks: a paused gas adds no look, and a time jump leaves only the
// look after it. A new gas starts the stretch again: a new count, radius or
// speed, a gas drawn anew, collisions switched on or off. The piston does
// not (it moves no velocity).
//
// Expected counts come from the 2-D distribution at the temperature T the
// snapshots measured (the whole gas's, Temperature()), integrated exactly
// over each bin: a molecule of mass m has a speed below v with probability
//   F(v) = 1 - exp(-m v^2 / 2kT),
// so a bin a..b holds N (exp(-m a^2 / 2kT) - exp(-m b^2 / 2kT)) of N
// molecules. Fixed arrays: Take allocates nothing.

#include "Extended.h"

#include <cstdint>

// Species, by molecule number: 1..NbAzote nitrogen, the others oxygen.
enum Species : int { Nitrogen = 0, Oxygen = 1 };
constexpr int SpeciesCount = 2;

// The bins of a gas.
struct SpeedLayout {
    int Bins = 0;       // 14..24
    double Width = 0;   // of a bin, px/s
    int Decimals = 0;   // that write a bin's edges exactly: 2,5 px/s takes 1
    double Top() const { return Bins * Width; }
    double Start(int bin) const { return bin * Width; }
};
// The bins for a nominal speed S, px/s (see above); S <= 0 counts as 20
// (1 px per tick).
SpeedLayout LayoutFor(double nominal);

// The share of molecules of mass m (u) that the 2-D Maxwell-Boltzmann
// distribution at t (K) puts between speeds a and b (px/s, 0 <= a <= b; b may
// be infinite): exp(-m a^2 / 2kT) - exp(-m b^2 / 2kT). NaN without a
// temperature.
double MaxwellBoltzmannShare(double a, double b, double mass, double t);
// The mass of a species, u.
double SpeciesMass(int species);

class SpeedBins {
public:
    static constexpr int MaxBins = 24;
    // Snapshots held at most; Stretch / Gap + 1 of them are in use.
    static constexpr int Capacity = 128;
    static constexpr std::int64_t DefaultStretch = 100;  // ticks, 5 s
    static constexpr std::int64_t DefaultGap = 5;        // ticks, a quarter of a second
    // Fewer speeds than this counted for a species, or fewer molecules, and
    // the histogram cannot say much about its shape: the 10 oxygen molecules
    // of a gas of 50 give bars that jump by tens of percent, and over 5 s a
    // ratio of the mean speeds that strays by 10 % (standard deviation), more
    // than oxygen is slower.
    static constexpr std::int64_t FewestSpeeds = 200;
    static constexpr std::int32_t FewestMolecules = 20;

    // stretch and gap in ticks, gap >= 1 and at least stretch / (Capacity - 1).
    explicit SpeedBins(std::int64_t stretch = DefaultStretch, std::int64_t gap = DefaultGap);

    // At a refresh, tick the count of ticks the gas has made (it only grows,
    // e.g. ImpactMeter::Samples()): a snapshot of the gas now, unless one was
    // taken less than Gap ticks ago. A gas changed since the last snapshot
    // starts the stretch again; so does a tick smaller than the last.
    // Returns whether anything the histogram shows changed.
    bool Take(std::int64_t tick);

    std::int64_t Stretch() const { return FStretch; }
    std::int64_t Gap() const { return FGap; }
    // The gas held: radius (px), nominal speed (px per tick).
    std::int32_t Radius() const { return FSetup.Radius; }
    double Speed() const { return double(FSetup.Speed); }
    const SpeedLayout &Layout() const { return FLayout; }
    // Snapshots held, 0..Stretch / Gap + 1; ticks from the first to the last.
    int Snapshots() const { return FSize; }
    std::int64_t Covered() const;
    // Molecules of the species in the gas held.
    std::int32_t Molecules(int species) const { return FMolecules[species]; }
    // Whether collisions were on in the gas held.
    bool Collide() const { return FSetup.Collide; }
    // Speeds counted in bin (0..Bins, Bins for beyond the top), summed over
    // the snapshots held, and their mean per snapshot (molecules).
    std::int64_t Total(int species, int bin) const { return FTotals[species][bin]; }
    double Count(int species, int bin) const;
    // What Maxwell-Boltzmann expects in that bin at Temperature(), molecules.
    double Expected(int species, int bin) const;
    // Speeds counted for the species over the snapshots held.
    std::int64_t Speeds(int species) const { return std::int64_t(FSize) * FMolecules[species]; }
    // The mean over the snapshots of the whole gas's temperature, K; NaN
    // without a snapshot or a molecule.
    double Temperature() const;
    // The mean speed of the species over the snapshots, px/s; NaN for none.
    double MeanSpeed(int species) const;
    // Too few speeds or molecules of the species to judge the shape by.
    bool Thin(int species) const;

private:
    struct Setup {
        std::int32_t Count, Azote, Radius;
        Extended Speed;
        std::uint64_t Created;
        bool Collide;
        friend bool operator==(const Setup &, const Setup &) = default;
    };
    static Setup Current();
    // Drops the snapshots the stretch has left behind at tick.
    void DropOld(std::int64_t tick);
    void Sum();

    std::int64_t FStretch, FGap;
    Setup FSetup{};
    bool FStarted = false;
    SpeedLayout FLayout;
    std::int32_t FMolecules[SpeciesCount] = {};

    // A ring of snapshots: FFirst the oldest, FSize of them.
    int FFirst = 0, FSize = 0;
    std::int64_t FTicks[Capacity] = {};
    std::int32_t FCounts[Capacity][SpeciesCount][MaxBins + 1] = {};
    double FSpeedSums[Capacity][SpeciesCount] = {};
    double FTemperatures[Capacity] = {};

    // Over the snapshots held.
    std::int64_t FTotals[SpeciesCount][MaxBins + 1] = {};
    double FSpeedSum[SpeciesCount] = {};
    double FTemperature = 0;
};
