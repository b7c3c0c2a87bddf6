// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one pseudo-random generator. Creating molecules is its only
// user; what matters to the model is which draws are made and in which
// order, so tests can plug in a scripted source.

#include "Extended.h"

#include <cstdint>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number 0..n-1, each equally likely; n <= 0 gives 0.
    virtual std::int32_t Next(std::int32_t n) = 0;
    // A real number in [0, 1).
    virtual Extended NextReal() = 0;
};

// The generator the program uses (PCG-XSH-RR 32, 64-bit state).
class PcgRandom final : public RandomSource {
public:
    explicit PcgRandom(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::int32_t Next(std::int32_t n) override;
    Extended NextReal() override;

private:
    std::uint32_t Next32();
    std::uint64_t FState = 0;
};

std::int32_t Random(std::int32_t n);  // Random(n): 0..n-1; Random(0) = 0
Extended Random();                 // Random: [0, 1)

// Seeds the program's generator from the clock (the animation window does it
// once, when it is created).
void Randomize();
// Seeds it with a fixed value (tests, benchmarks).
void RandSeed(std::uint64_t seed);
// Replaces the source every draw goes to; nullptr puts the program's
// generator back. The source is not owned.
void SetRandomSource(RandomSource *source);
