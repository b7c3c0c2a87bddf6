// SPDX-License-Identifier: GPL-3.0-or-later
// The gas step measured against a baseline of the same run, so a figure is a
// ratio, not a time on a shared, noisy machine.
//   BM_StepMolecs/500      one tick of the model, 500 molecules, scene 563 x 389
//   BM_StepMolecsMetered/500  the same tick with the impact meter sampling it
//                          and read as the measurement window reads it; the
//                          goal is at most 1.05 times BM_StepMolecs
//   BM_PlainDoubleStep/500 the same step in plain double, no 6-byte rounding
//   BM_TimeJump/500        1000 ticks

#include "BenchGas.h"
#include "GasState.h"
#include "MeteredTicks.h"
#include "ImpactMeter.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void SetUpGas(int count) { SetUpBenchGas(563, 389, 12, 70, count, true); }

void BM_StepMolecs(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    for (auto _ : state) {
        StepMolecs();
        benchmark::DoNotOptimize(Molecs);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StepMolecsMetered(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    MeteredTicks(state);
}

void BM_TimeJump(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    for (auto _ : state) {
        TimeJump();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * TimeJumpTicks);
}

struct PlainMolec {
    double X, Y, VX, VY;
    unsigned char Phase;
};

void BM_PlainDoubleStep(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    std::vector<PlainMolec> molecs;
    for (int i = 1; i <= NbMolecs; ++i)
        molecs.push_back({double(Molecs[i].X), double(Molecs[i].Y), double(Molecs[i].VX), double(Molecs[i].VY), Molecs[i].Phase});
    const double minX = MinX, maxX = MaxX, minY = MinY, maxY = MaxY;
    int impacts = 0;
    for (auto _ : state) {
        for (PlainMolec &m : molecs) {
            m.Phase = (m.Phase + 1) & 3;
            const double nx = m.X + m.VX, ny = m.Y + m.VY;
            if (nx < minX || nx > maxX)
                m.VX = -m.VX;
            if (ny < minY) {
                m.VY = -m.VY;
                ++impacts;
            } else if (ny > maxY) {
                m.VY = -m.VY;
            }
            m.X += m.VX;
            m.Y += m.VY;
        }
        benchmark::DoNotOptimize(molecs.data());
        benchmark::DoNotOptimize(impacts);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

void MeteredTicks(benchmark::State &state)
{
    // As the program runs it: the meter and the settle watch plugged in.
    ImpactMeter meter;
    SettleWatch watch;
    SetTickMeter(&meter);
    SetTickWatch(&watch);
    for (auto _ : state) {
        StepMolecs();
        // The window reads a measurement 4 times a second, every 5th tick.
        if (meter.Samples() % 5 == 0)
            benchmark::DoNotOptimize(meter.Measure(600));
        benchmark::ClobberMemory();
    }
    SetTickMeter(nullptr);
    SetTickWatch(nullptr);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StepMolecs)->Arg(500);
BENCHMARK(BM_StepMolecsMetered)->Arg(500);
BENCHMARK(BM_PlainDoubleStep)->Arg(500);
BENCHMARK(BM_TimeJump)->Arg(500)->Unit(benchmark::kMillisecond);
