// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasState.h"
#include "ImpactMeter.h"
#include "Parameters.h"
#include "PistonSweep.h"
#include "Population.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// Sweeps of a gas that has not spread: whatever state a sweep starts from,
// its rows are those of a sweep of the same gas left to spread for minutes.
class TestSweepSettling : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetTickMeter(nullptr);
        SetTickWatch(nullptr);
    }
    void sweepWaitsAtEachPlace();
    void sameRowsWhateverTheStart_data();
    void sameRowsWhateverTheStart();
};

namespace {
// The meter and the watch of an experiment, plugged into the step.
struct Bench {
    ImpactMeter Meter;
    SettleWatch Watch;
    Bench()
    {
        SetTickMeter(&Meter);
        SetTickWatch(&Watch);
    }
    ~Bench()
    {
        SetTickMeter(nullptr);
        SetTickWatch(nullptr);
    }
    std::vector<MeasureRow> Sweep(std::int64_t duration)
    {
        return WholeSweep(Meter, Watch, duration);
    }
};

void Run(int ticks)
{
    for (int i = 0; i < ticks; ++i)
        StepMolecs();
}
} // namespace

void TestSweepSettling::sweepWaitsAtEachPlace()
{
    // The help's recipe: 500 molecules of radius 2 at 5 px/c, 30 s, in the
    // default 563 x 389 scene, the gas spread with the piston at its lowest.
    MakeGas(2, 5, 500, 100, 5150);
    Bench bench;
    Run(int(bench.Watch.TicksLeft()));
    QVERIFY(bench.Watch.Spread());
    // The slow tenth's |VY|, worked out here: the 51st slowest of 500.
    std::vector<double> vy;
    for (int i = 1; i <= NbMolecs; ++i)
        vy.push_back(std::fabs(double(Molecs[i].VY)));
    std::sort(vy.begin(), vy.end());
    const double q = std::max(vy[50], 1.0);
    // Places 100, 91, 81, 72, 62, 53, 43, 34 (see places_data): L =
    // 369 pc div 100 - 24. The first needs no move: no wait there; at the
    // others, SpreadRounds round trips of 2L at q.
    const int pistons[] = {369, 335, 298, 265, 228, 195, 158, 125};
    std::int64_t expected = 8 * 600;
    for (int i = 1; i < 8; ++i)
        expected += std::int64_t(std::ceil(2 * SettleWatch::SpreadRounds * (pistons[i] - 24) / q));
    const std::int64_t before = bench.Meter.Samples();
    const std::vector<MeasureRow> rows = bench.Sweep(600);
    const std::int64_t ticks = bench.Meter.Samples() - before;
    qInfo("slow tenth |VY| %.3f px/c: the sweep takes %.1f s of gas time (%.1f s of waiting)", q,
          double(ticks) / TicksPerSecond, double(ticks - 8 * 600) / TicksPerSecond);
    QCOMPARE(int(rows.size()), 8);
    // Up to a tick of rounding at each place.
    QVERIFY2(std::abs(ticks - expected) <= 7, qPrintable(QStringLiteral("%1 ticks, %2 expected").arg(ticks).arg(expected)));
}

void TestSweepSettling::sameRowsWhateverTheStart_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("seconds");
    // Slow gases show it most: a round trip of their slow tenth in the
    // tall box takes from 35 s (1 px/c) to 15 s (2 px/c).
    QTest::newRow("after a compression") << 0 << 500 << 2 << 30;
    QTest::newRow("after an expansion") << 1 << 500 << 2 << 30;
    QTest::newRow("after an expansion, slow") << 1 << 100 << 1 << 10;
    QTest::newRow("after another sweep") << 2 << 100 << 1 << 10;
    QTest::newRow("after a count change") << 3 << 500 << 2 << 30;
    QTest::newRow("gas drawn anew, piston half-way") << 4 << 500 << 2 << 10;
    QTest::newRow("after a compression, fast, 5 s") << 0 << 500 << 5 << 5;
}

void TestSweepSettling::sameRowsWhateverTheStart()
{
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(int, speed);
    QFETCH(int, seconds);
    const std::int64_t duration = std::int64_t(seconds) * TicksPerSecond;
    // Brings the gas into the state the sweep starts from.
    auto prepare = [=](std::uint64_t seed, Bench &bench) {
        const int pc = start == 1 ? 34 : start >= 3 ? 60 : 100;
        MakeGas(2, speed, count, pc, seed);
        Run(12000);  // spread, whatever the watch knows
        switch (start) {
        case 0: PCPiston = 34; ApplyPiston(); break;
        case 1: PCPiston = 100; ApplyPiston(); break;
        case 2: Run(int(bench.Watch.TicksLeft())); bench.Sweep(duration); break;
        case 3: SetMolecCount(count * 3 / 5); break;
        case 4: RegenerateMolecs(); break;
        }
    };
    double worst = 0;
    for (std::uint64_t seed : {101u, 202u, 303u}) {
        // The same gas twice: swept at once, and left to spread for 10
        // minutes first.
        std::vector<MeasureRow> now, later;
        {
            Bench bench;
            prepare(seed, bench);
            now = bench.Sweep(duration);
        }
        {
            Bench bench;
            prepare(seed, bench);
            Run(12000);
            later = bench.Sweep(duration);
        }
        QCOMPARE(int(now.size()), 8);
        QCOMPARE(int(later.size()), 8);
        for (int i = 0; i < 8; ++i) {
            const MeasureRow &a = now[std::size_t(i)], &b = later[std::size_t(i)];
            QCOMPARE(a.Volume, b.Volume);
            QCOMPARE(a.Count, b.Count);
            const double z = (a.Rate - b.Rate) / std::hypot(a.Sigma, b.Sigma);
            worst = std::max(worst, std::abs(z));
            qInfo("seed %llu row %d: %.2f ± %.2f against %.2f ± %.2f (theory %.2f): %+.2f sigma",
                  static_cast<unsigned long long>(seed), i + 1, a.Rate, a.Sigma, b.Rate, b.Sigma, a.Prediction, z);
            QVERIFY2(std::abs(z) < 3, qPrintable(QStringLiteral("seed %1 row %2: %3 against %4").arg(seed).arg(i + 1).arg(a.Rate).arg(b.Rate)));
        }
    }
    qInfo("largest difference %.2f sigma", worst);
}

FLUXAR_TEST(TestSweepSettling)
#include "TestSweepSettling.moc"
