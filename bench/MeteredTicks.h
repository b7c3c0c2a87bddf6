// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ticks of the gas as it stands, with the impact meter and the settle watch
// plugged in and read as the measurement window reads them (StepBench.cpp).

#include <benchmark/benchmark.h>

void MeteredTicks(benchmark::State &state);
