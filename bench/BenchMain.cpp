// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the benchmarks, then checks each ratio goal whose two benchmarks ran:
// the median CPU time of a hot path over that of its baseline, both from
// this run (a machine shared with others slows both alike). The program
// exits non-zero when a benchmark reported an error or a goal is missed.

#include "BenchFailure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool Failed = false;

struct Goal {
    const char *Path, *Baseline;
    double MaxRatio;
};

// Full screen, the renderer's bands keep the scene in the cache and beat
// the plain pass (about 0.7); in a window the fixed costs weigh more (about
// 1.2). A blit that stops being vector code misses both.
const Goal Goals[] = {
    {"BM_DrawScene/500", "BM_DrawSceneBaseline/500", 1.0},
    {"BM_DrawSceneWindow/500", "BM_DrawSceneWindowBaseline/500", 1.5},
    // Molecules that collide: a grid finds the pairs, so a tick costs a few
    // plain ticks; a gas too crowded to fit pushes every molecule each tick.
    {"BM_StepCollisions/500", "BM_StepMolecs/500", 3.0},
    {"BM_StepCollisionsCrowded/500", "BM_StepMolecs/500", 6.0},
    // With collisions the meter reads every velocity each tick (no orbits
    // to keep): a pass over the molecules, small beside the collisions'.
    {"BM_StepCollisionsMetered/500", "BM_StepCollisions/500", 1.10},
};

// Passes every report on to the reporter of the chosen format
// (--benchmark_format) and keeps the CPU time of each repetition, or the
// medians when only aggregates are reported.
class GoalWatch : public benchmark::BenchmarkReporter {
public:
    std::map<std::string, std::vector<double>> Times;

    bool ReportContext(const Context &context) override { return FShown->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                Times[run.run_name.function_name + "/" + run.run_name.args].push_back(run.GetAdjustedCPUTime());
        FShown->ReportRuns(runs);
    }
    void Finalize() override { FShown->Finalize(); }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> FShown{benchmark::CreateDefaultDisplayReporter()};
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Prints each goal whose two benchmarks ran; false when one is missed.
bool GoalsMet(const GoalWatch &watch)
{
    bool met = true;
    for (const Goal &g : Goals) {
        const auto path = watch.Times.find(g.Path), base = watch.Times.find(g.Baseline);
        if (path == watch.Times.end() || base == watch.Times.end())
            continue;
        const double ratio = Median(path->second) / Median(base->second);
        std::fprintf(stderr, "goal %s / %s: %.3f (at most %.2f): %s\n", g.Path, g.Baseline, ratio, g.MaxRatio,
                     ratio <= g.MaxRatio ? "met" : "MISSED");
        met = met && ratio <= g.MaxRatio;
    }
    return met;
}

} // namespace

void FailBenchmark(benchmark::State &state, const char *message)
{
    Failed = true;
    state.SkipWithError(message);
}

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    GoalWatch watch;
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    const bool met = GoalsMet(watch);
    return Failed || !met ? 1 : 0;
}
