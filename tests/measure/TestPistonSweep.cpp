// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasState.h"
#include "GasWindow.h"
#include "ImpactMeter.h"
#include "PistonSweep.h"
#include "Population.h"
#include "RandomSource.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QStringList>
#include <QTest>

namespace {
class TimerLog final : public GasWindow {
public:
    QStringList Log;
    void StopTimer() override { Log << QStringLiteral("stop"); }
    void StartTimer() override { Log << QStringLiteral("start"); }
    void ScaleSprites() override { ComputeBounds(); }
    void DrawScene() override { Log << QStringLiteral("draw"); }
    void SelectListItem(GasList, std::int32_t) override {}
    void SetCounterMax(std::int32_t) override {}
    void SetCounterPosition(std::int32_t) override {}
    void Beep() override {}
};
} // namespace

class TestPistonSweep : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        SetTickMeter(nullptr);
        SetTickWatch(nullptr);
        SetGasWindow(nullptr);
    }
    void places_data();
    void places();
    void wholeSweepFillsEightRows();
    void liveSweepFollowsTheTicks();
};

void TestPistonSweep::places_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QList<int>>("expected");
    // Scene height 389: PistonY = 369 * pc div 100, L = PistonY - 20 - 2r.
    // r 2, speed 5: L >= 100 wants PistonY >= 124: pc 34 (125; 33 gives 121).
    QTest::newRow("small") << 2 << 5 << QList<int>{100, 91, 81, 72, 62, 53, 43, 34};
    // r 50: L >= 100 wants PistonY >= 220: pc 60 (221; 59 gives 217).
    QTest::newRow("large") << 50 << 5 << QList<int>{100, 94, 89, 83, 77, 71, 66, 60};
    // Speed 40 would want L >= 800: half the lowest L (345 / 2 = 172),
    // PistonY >= 196: pc 54 (199; 53 gives 195).
    QTest::newRow("fast") << 2 << 40 << QList<int>{100, 93, 87, 80, 74, 67, 61, 54};
}

void TestPistonSweep::places()
{
    QFETCH(int, radius);
    QFETCH(int, speed);
    QFETCH(QList<int>, expected);
    MakeGas(radius, speed, 0, 70, 1);
    const auto places = PistonSweep::Places();
    QCOMPARE(QList<int>(places.begin(), places.end()), expected);
}

void TestPistonSweep::wholeSweepFillsEightRows()
{
    TimerLog window;
    SetGasWindow(&window);
    MakeGas(50, 5, 500, 70, 31);
    ImpactMeter meter;
    SettleWatch watch;
    SetTickMeter(&meter);
    SetTickWatch(&watch);
    const std::vector<MeasureRow> rows = WholeSweep(meter, watch, 600);
    QCOMPARE(int(rows.size()), 8);
    QCOMPARE(PCPiston, 70);  // back where it was
    QCOMPARE(PistonY, (369 * 70) / 100);
    const int pistons[] = {369, 346, 328, 306, 284, 261, 243, 221};  // 369 * pc div 100
    for (int i = 0; i < 8; ++i) {
        const MeasureRow &r = rows[i];
        QCOMPARE(r.Volume, 523.0 * (pistons[i] - 20));
        QCOMPARE(r.Width, 523.0);
        QCOMPARE(r.Count, 500);
        QCOMPARE(r.Speed, 5);
        QCOMPARE(r.Radius, 50);
        QCOMPARE(r.Seconds, 30.0);
        QCOMPARE(r.Asked, 30.0);
        QVERIFY(r.Spread && r.InFit && !r.Marked());
        QVERIFY(r.Rate > 0);
        // The molecules are clocks: the uncertainty is well below sqrt(N) / 30
        // (N = rate * 30), which would hold for impacts at random.
        QVERIFY(r.Sigma > 0 && r.Sigma < 0.7 * std::sqrt(r.Rate * 30) / 30);
        // Measured and predicted agree within a few sigmas (and the step's bias).
        QVERIFY2(std::abs(r.Rate - r.Prediction) < 4 * r.Sigma + 0.05 * r.Prediction,
                 qPrintable(QStringLiteral("row %1: %2 +- %3 vs %4").arg(i).arg(r.Rate).arg(r.Sigma).arg(r.Prediction)));
    }
}

void TestPistonSweep::liveSweepFollowsTheTicks()
{
    TimerLog window;
    SetGasWindow(&window);
    MakeGas(2, 5, 100, 100, 32);
    ImpactMeter meter;
    SettleWatch watch;
    SetTickMeter(&meter);
    SetTickWatch(&watch);
    const std::int64_t firstWait = watch.TicksLeft();  // nothing known of the gas yet
    PistonSweep sweep(meter, watch, 20);
    QCOMPARE(PCPiston, 100);
    QVERIFY(sweep.Waiting() && sweep.WaitLeft() == firstWait);
    const std::int64_t foreseen = sweep.TicksLeft();
    int rows = 0, ticks = 0;
    while (!sweep.Done() && ticks < 100000) {
        StepMolecs();
        ++ticks;
        // Read every 5th tick only, as the window does 4 times a second.
        if (ticks % 5 == 0 && sweep.Update()) {
            ++rows;
            QCOMPARE(sweep.Row().Seconds, 1.0);
        }
        QVERIFY(sweep.Progress() >= 0 && sweep.Progress() <= 1);
    }
    QCOMPARE(rows, 8);
    // Read every 5th tick, each point lasts up to 4 ticks more than its wait
    // and its 20 ticks of measurement.
    QVERIFY2(ticks >= sweep.WaitedTicks() + 8 * 20 && ticks <= sweep.WaitedTicks() + 8 * 24,
             qPrintable(QStringLiteral("%1 ticks, %2 waited").arg(ticks).arg(sweep.WaitedTicks())));
    QCOMPARE(sweep.Progress(), 1.0);
    QCOMPARE(sweep.TicksLeft(), std::int64_t(0));
    // What the sweep foresaw at its start is what it took: each later wait
    // is scaled from the first by the height, so it may be short by the
    // rounding up of the real one (1 tick a point), and each point may end
    // up to 4 ticks late, read every 5th tick.
    QVERIFY2(ticks >= foreseen && ticks <= foreseen + 8 * (1 + 4),
             qPrintable(QStringLiteral("%1 ticks, %2 foreseen").arg(ticks).arg(foreseen)));
    QCOMPARE(PCPiston, 100);
    QVERIFY(window.Log.isEmpty());  // the animation's timer is left alone

    // A cancel puts the piston back at once.
    PCPiston = 80;
    ApplyPiston();
    PistonSweep cancelled(meter, watch, 20);
    QCOMPARE(PCPiston, 100);
    cancelled.Cancel();
    QCOMPARE(PCPiston, 80);
}

FLUXAR_TEST(TestPistonSweep)
#include "TestPistonSweep.moc"
