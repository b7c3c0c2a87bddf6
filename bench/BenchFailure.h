// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A benchmark that finds something wrong (a wrong result, a goal missed)
// reports it as its error and makes the benchmark program exit non-zero.

#include <benchmark/benchmark.h>

void FailBenchmark(benchmark::State &state, const char *message);
