// SPDX-License-Identifier: GPL-3.0-or-later
#include "RandomSource.h"

#include <chrono>

namespace {
// Random draws go through Current, which starts at the built-in PCG generator and can be pointed
// at another source. Randomize and RandSeed reseed the built-in generator alone, so a plugged-in
// source keeps its own sequence.
PcgRandom TheGenerator;
RandomSource *Current = &TheGenerator;
} // namespace

void PcgRandom::Seed(std::uint64_t seed)
{
    // Stepping before and after the seed is added mixes it into the state before the first draw.
    FState = 0;
    Next32();
    FState += seed;
    Next32();
}

std::uint32_t PcgRandom::Next32()
{
    const std::uint64_t old = FState;
    FState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rot = std::uint32_t(old >> 59u);
    // The mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

std::int32_t PcgRandom::Next(std::int32_t n)
{
    // Always advances once (or more, on a rejection), so a draw of 0 values
    // still counts as a draw. Lemire's multiply with rejection: unbiased.
    const std::uint32_t x0 = Next32();
    if (n <= 0)
        return 0;
    const auto range = std::uint32_t(n);
    std::uint64_t m = std::uint64_t(x0) * range;
    auto low = std::uint32_t(m);
    if (low < range) {
        // This is 2^32 mod range: for range 3 it is 1, so only low = 0 is drawn again.
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            m = std::uint64_t(Next32()) * range;
            low = std::uint32_t(m);
        }
    }
    return std::int32_t(m >> 32);
}

Extended PcgRandom::NextReal()
{
    const std::uint64_t bits = (std::uint64_t(Next32()) << 32) | Next32();
    return Extended(bits >> 11) * Extended(0x1p-53);
}

std::int32_t Random(std::int32_t n) { return Current->Next(n); }
Extended Random() { return Current->NextReal(); }

void Randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    TheGenerator.Seed(std::uint64_t(now));
}

void RandSeed(std::uint64_t seed) { TheGenerator.Seed(seed); }

void SetRandomSource(RandomSource *source) { Current = source ? source : &TheGenerator; }
