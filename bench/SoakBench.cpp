// SPDX-License-Identifier: GPL-3.0-or-later
// An hour in front of a class, in a few minutes: 72,000 ticks (an hour at 20
// ticks a second) of 500 molecules of radius 50 in a full-screen scene
// (1014 x 748, a 1024 x 768 projector with the counter shown), each tick a
// step of the model and a frame drawn into the scene image, the panel hidden
// so the corner icon blinks. Every 1000 ticks the piston moves to the next
// of a few positions, from lowest to squeezed hard, as a teacher would.
//
//   BM_Soak   one run (Iterations(1)); its counters, in KiB of resident
//             memory (/proc/self/statm), sampled every 1000 ticks:
//               rss_start  before the first tick
//               rss_warm   after the first 1000 ticks
//               rss_end    after the last tick
//               rss_max    the highest sample
//             and outside: molecule-ticks with a centre beyond the range
//             the model keeps it in (MinX..MaxX, MinY..MaxY: the inner
//             faces less the radius, so the molecule stays whole in view;
//             see Escaped for the squeezed box).
// The run fails (error in the report, non-zero exit) when a molecule left
// that range or when memory grew by more than 1 MiB after the warm-up: a
// tick allocates nothing, so the resident size must stay flat for the
// whole lesson.
//
// It takes minutes, so run it alone:
//   ./build/bench/fluxar_bench --benchmark_filter=BM_Soak

#include "BenchFailure.h"
#include "GasState.h"
#include "Population.h"
#include "RandomSource.h"
#include "SceneRenderer.h"
#include "Sprites.h"
#include "TimeStep.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

constexpr int SoakTicks = 72000;
constexpr int SampleEvery = 1000;
constexpr int SoakCount = 500;
constexpr int SoakW = 1014, SoakH = 748, SoakRadius = 50;
constexpr long MaxGrowthKiB = 1024;
// Piston positions in percent, one per 1000 ticks, in turn.
constexpr int PistonCycle[] = {100, 80, 60, 40, 20, 5, 30, 70};

long ResidentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void SetUpSoak()
{
    ResetGasState();
    RandSeed(20240601);
    SceneW = SoakW;
    SceneH = SoakH;
    BoxLeft = BoxTop = WallThickness;
    BoxRight = SceneW - WallThickness;
    PistonY = SceneH - WallThickness;
    MolecRadius = SoakRadius;
    MolecSpeed = 5;
    PCPiston = PistonCycle[0];
    CounterFlag = true;
    LoadSprites();
    ScaleSprites();
    SizeSceneBitmap(SceneW, SceneH);
    ApplyPiston();
    for (int i = 0; i < SoakCount; ++i)
        AddMolec();
    SetImpactMax();
    ControlShown = false;
}

// A centre outside MinX..MaxX or MinY..MaxY has escaped, except on an axis
// narrower than the molecule's step (the piston squeezed hard): there the
// model's reflection steps back from where the molecule stood, past the
// other bound, and the centre need only stay within the box's inner faces.
bool Escaped(Extended c, Extended v, int lo, int hi, int faceLo, int faceHi)
{
    if (hi - lo < ext::Fabs(v))
        return c < faceLo || c > faceHi;
    return c < lo || c > hi;
}

int CountOutside()
{
    int outside = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        const TMolec &m = Molecs[i];
        outside += Escaped(m.X, m.VX, MinX, MaxX, BoxLeft, BoxRight) || Escaped(m.Y, m.VY, MinY, MaxY, BoxTop, PistonY);
    }
    return outside;
}

void BM_Soak(benchmark::State &state)
{
    SetUpSoak();
    const long start = ResidentKiB();
    long warm = start, peak = start, end = start;
    long outside = 0;
    for (auto _ : state) {
        for (int tick = 1; tick <= SoakTicks; ++tick) {
            StepMolecs();
            DrawScene(nullptr);
            outside += CountOutside();
            if (tick % SampleEvery == 0) {
                const long rss = ResidentKiB();
                if (tick == SampleEvery)
                    warm = rss;
                peak = std::max(peak, rss);
                end = rss;
                PCPiston = PistonCycle[(tick / SampleEvery) % std::size(PistonCycle)];
                ApplyPiston();
            }
        }
        benchmark::DoNotOptimize(SceneBitmap.constBits());
    }
    state.counters["rss_start"] = double(start);
    state.counters["rss_warm"] = double(warm);
    state.counters["rss_end"] = double(end);
    state.counters["rss_max"] = double(peak);
    state.counters["outside"] = double(outside);
    state.SetItemsProcessed(std::int64_t(SoakTicks) * SoakCount);
    ReleaseSceneBitmap();
    ReleaseSprites();
    if (outside > 0)
        FailBenchmark(state, (std::to_string(outside) + " molecule-ticks outside the box").c_str());
    else if (peak - warm > MaxGrowthKiB)
        FailBenchmark(state, ("resident memory grew by " + std::to_string(peak - warm) + " KiB").c_str());
}

} // namespace

BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);
