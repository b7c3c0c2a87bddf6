// SPDX-License-Identifier: GPL-3.0-or-later
// The tick's moves with each form of the extended arithmetic, in one run:
// the software form (what WebAssembly and ARM get) against the x87 unit.
// Only where this machine has both.
//   BM_MovesX87/500   the moves of one tick, 500 molecules, scene 563 x 389,
//                     long double on the x87 unit
//   BM_MovesSoft/500  the same moves with SoftExtended; the figure is the
//                     ratio to BM_MovesX87 (a browser needs 20 ticks per
//                     second, 50 ms, of which these take microseconds)
//   BM_ArithX87, BM_ArithSoft  a chain of + * / and sqrt as the meters use
//                     them, 1000 values: the cost of the arithmetic itself

#include "Extended.h"
#include "BenchGas.h"
#include "GasState.h"
#include "MoveMolecs.h"

#include <benchmark/benchmark.h>
#include <cfloat>

#if LDBL_MANT_DIG == 64
namespace {

void SetUpGas(int count) { SetUpBenchGas(563, 389, 12, 70, count, false); }

template <class E>
void Moves(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    E momentum = 0;
    for (auto _ : state) {
        momentum += MoveMolecs<E>().Momentum;
        benchmark::DoNotOptimize(Molecs);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(momentum);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class E>
void Arith(benchmark::State &state)
{
    SetUpGas(int(state.range(0)));
    for (auto _ : state) {
        E sum = 0;
        for (int i = 1; i <= NbMolecs; ++i) {
            const E vx = Molecs[i].VX.LoadAs<E>(), vy = Molecs[i].VY.LoadAs<E>();
            sum += ext::Sqrt(vx * vx + vy * vy) / (ext::Fabs(vy) + 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MovesX87(benchmark::State &state) { Moves<long double>(state); }
void BM_MovesSoft(benchmark::State &state) { Moves<SoftExtended>(state); }
void BM_ArithX87(benchmark::State &state) { Arith<long double>(state); }
void BM_ArithSoft(benchmark::State &state) { Arith<SoftExtended>(state); }

} // namespace

BENCHMARK(BM_MovesX87)->Arg(500);
BENCHMARK(BM_MovesSoft)->Arg(500);
BENCHMARK(BM_ArithX87)->Arg(500);
BENCHMARK(BM_ArithSoft)->Arg(500);
#endif
