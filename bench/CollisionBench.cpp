// SPDX-License-Identifier: GPL-3.0-or-later
// The tick with molecules colliding, against the plain tick of the same run
// (BM_StepMolecs/500, see StepBench.cpp).
//   BM_StepCollisions/500         500 molecules of radius 12, full screen;
//                                 goal: at most 3 times the plain tick
//   BM_StepCollisionsCrowded/500  radius 50: they cover twice the box, so
//                                 every tick pushes them all apart again;
//                                 goal: at most 6 times
//   BM_TimeJumpCollisions/500     1000 ticks of the first; goal: under
//                                 50 ms, the time of one tick of the timer
//   BM_StepCollisionsMetered/500  the first with the meter and the settle
//                                 watch plugged in, read as the measurement
//                                 window reads them: each tick the meter
//                                 works out kinetic theory's rate of the new
//                                 velocities; goal: at most 1.10 times the
//                                 first

#include "BenchGas.h"
#include "Collisions.h"
#include "GasState.h"
#include "MeteredTicks.h"
#include "TimeStep.h"

#include <benchmark/benchmark.h>

namespace {

void SetUpFullScreen(int count, int radius)
{
    SetUpBenchGas(1920, 1080, radius, 100, count, false);
    CollisionsFlag = true;
    // Past the first ticks, which part the molecules drawn on top of each other.
    for (int i = 0; i < 200; ++i)
        StepMolecs();
}

void StepWithCollisions(benchmark::State &state, int radius)
{
    SetUpFullScreen(int(state.range(0)), radius);
    const std::uint64_t before = CollisionTotal;
    for (auto _ : state) {
        StepMolecs();
        benchmark::DoNotOptimize(Molecs);
        benchmark::ClobberMemory();
    }
    state.counters["collisions/tick"] = double(CollisionTotal - before) / double(state.iterations());
    CollisionsFlag = false;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepCollisions(benchmark::State &state) { StepWithCollisions(state, 12); }

void BM_StepCollisionsMetered(benchmark::State &state)
{
    SetUpFullScreen(int(state.range(0)), 12);
    MeteredTicks(state);
    CollisionsFlag = false;
}

void BM_StepCollisionsCrowded(benchmark::State &state) { StepWithCollisions(state, 50); }

void BM_TimeJumpCollisions(benchmark::State &state)
{
    SetUpFullScreen(int(state.range(0)), 12);
    for (auto _ : state) {
        TimeJump();
        benchmark::ClobberMemory();
    }
    CollisionsFlag = false;
    state.SetItemsProcessed(state.iterations() * state.range(0) * TimeJumpTicks);
}

} // namespace

BENCHMARK(BM_StepCollisions)->Arg(500);
BENCHMARK(BM_StepCollisionsMetered)->Arg(500);
BENCHMARK(BM_StepCollisionsCrowded)->Arg(500);
BENCHMARK(BM_TimeJumpCollisions)->Arg(500)->Unit(benchmark::kMillisecond);
