// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"
#include "GasFixtures.h"
#include "ImpactMeter.h"
#include "Parameters.h"
#include "Population.h"
#include "TimeStep.h"

#include "AllocationCount.h"
#include "TestRegistry.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {
// A laid-out gas of count molecules from the seeded generator.
void MakeGas(int w, int h, int radius, int pc, int speed, int count, std::uint64_t seed)
{
    qInfo("seed %llu", static_cast<unsigned long long>(seed));
    RandSeed(seed);
    LayOutBox(w, h, radius, 100);
    MolecSpeed = speed;
    NbMolecs = 0;
    for (int i = 0; i < count; ++i)
        AddMolec();
    PCPiston = pc;
    ApplyPiston();
}

// One tick's worth of impacts, driven by hand: no gas needed.
void FakeTick(ImpactMeter &meter, std::uint64_t impacts)
{
    ImpactTotal += impacts;
    meter.Sample();
}

// Everything a tick can change, as bytes.
QByteArray GasBytes()
{
    QByteArray bytes;
    for (int i = 1; i <= NbMolecs; ++i) {
        for (const Real48 &r : {Molecs[i].X, Molecs[i].Y, Molecs[i].VX, Molecs[i].VY}) {
            const auto b = r.Bytes();
            bytes.append(reinterpret_cast<const char *>(b.data()), 6);
        }
        bytes.append(char(Molecs[i].Phase));
    }
    bytes.append(reinterpret_cast<const char *>(&ImpactCount), sizeof ImpactCount);
    bytes.append(reinterpret_cast<const char *>(&ImpactTotal), sizeof ImpactTotal);
    bytes.append(reinterpret_cast<const char *>(&PCPiston), sizeof PCPiston);
    return bytes;
}
} // namespace

class TestImpactMeter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rateOverTheLastTicks_data();
    void rateOverTheLastTicks();
    void uncertaintyByHand_data();
    void uncertaintyByHand();
    void pressureOfOrbitsByHand_data();
    void pressureOfOrbitsByHand();
    void collisionsPredictFromTheVelocities();
    void collidingShortWindowIsPoisson();
    void ringBufferOverItsWrap();
    void changesRestartTheMeasurement_data();
    void changesRestartTheMeasurement();
    void predictionAndVolumeByHand();
    void orbitsAreTheStepsOwn_data();
    void orbitsAreTheStepsOwn();
    void readingTheMeterLeavesTheGasAlone();
    void noAllocationPerTick_data();
    void noAllocationPerTick();

private:
    RecordingWindow FWindow;
};

void TestImpactMeter::init()
{
    ResetGasState();
    FWindow = RecordingWindow();
    SetGasWindow(&FWindow);
}

void TestImpactMeter::cleanup()
{
    SetTickMeter(nullptr);
    SetGasWindow(nullptr);
    CollisionsFlag = false;
}

void TestImpactMeter::rateOverTheLastTicks_data()
{
    QTest::addColumn<int>("perTick");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("measuredTicks");
    QTest::addColumn<int>("impacts");
    QTest::addColumn<double>("rate");
    // 400 impacts in 5 s: 80 / s.
    QTest::newRow("whole run") << 4 << 100 << 100 << 100 << 400 << 80.0;
    // Only the last second: 80 impacts.
    QTest::newRow("last second") << 4 << 100 << 20 << 20 << 80 << 80.0;
    // Asked for 30 s after 5 s: the 5 s there are.
    QTest::newRow("shorter than asked") << 4 << 100 << 600 << 100 << 400 << 80.0;
    QTest::newRow("no impact") << 0 << 40 << 600 << 40 << 0 << 0.0;
    // 1 impact a tick for 30 s: 600 / 30 = 20 / s.
    QTest::newRow("thirty seconds") << 1 << 700 << 600 << 600 << 600 << 20.0;
}

void TestImpactMeter::rateOverTheLastTicks()
{
    QFETCH(int, perTick);
    QFETCH(int, ticks);
    QFETCH(int, asked);
    ImpactTotal = 123456789;  // the meter takes differences: where it starts does not matter
    ImpactMeter meter;
    for (int i = 0; i < ticks; ++i)
        FakeTick(meter, perTick);
    const RateMeasure m = meter.Measure(asked);
    QTEST(int(m.Ticks), "measuredTicks");
    QTEST(int(m.Impacts), "impacts");
    QFETCH(double, rate);
    QVERIFY2(std::abs(m.Rate - rate) < 1e-9, qPrintable(QString::number(m.Rate)));
}

void TestImpactMeter::uncertaintyByHand_data()
{
    QTest::addColumn<QList<int>>("moving");  // +1 down, -1 up, one per molecule
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("sigma");
    // MinY 30, MaxY 82, |VY| 2.5: from Y 51 (or 61) the molecule turns at
    // 31 and 81, 20 steps apart, and hits the top every 40 ticks. Over the
    // 2400 windows (60 periods) every phase is equally likely.
    // One molecule, 10 ticks: a window holds its impact with p = 10/40,
    // variance p(1 - p) = 3/16; sigma = sqrt(3)/4 impacts in 0.5 s.
    QTest::newRow("one molecule") << QList<int>{-1} << QList<double>{51} << 10 << std::sqrt(3.0) / 4 / 0.5;
    // Two molecules hitting together count 0 or 2: variance 4 * 3/16.
    QTest::newRow("two in step") << QList<int>{-1, -1} << QList<double>{51, 51} << 10 << std::sqrt(0.75) / 0.5;
    // Half a period apart (impacts at 9 and 29 ticks from now): never both in
    // 10 ticks, one or none with p 1/2: variance 1/4.
    QTest::newRow("half a period apart") << QList<int>{-1, 1} << QList<double>{51, 61} << 10 << 0.5 / 0.5;
    // In 30 ticks two or one with p 1/2: variance 1/4 again, over 1.5 s.
    QTest::newRow("half apart, 30 ticks") << QList<int>{-1, 1} << QList<double>{51, 61} << 30 << 0.5 / 1.5;
    // A whole period always holds one impact each: no scatter at all.
    QTest::newRow("a whole period") << QList<int>{-1, 1} << QList<double>{51, 61} << 40 << 0.0;
    // Eleven periods and 10 ticks: the same scatter as 10 ticks, over 22.5 s.
    QTest::newRow("long, same phase") << QList<int>{-1, -1} << QList<double>{51, 51} << 450 << std::sqrt(0.75) / 22.5;
}

void TestImpactMeter::uncertaintyByHand()
{
    QFETCH(QList<int>, moving);
    QFETCH(QList<double>, ys);
    QFETCH(int, ticks);
    QFETCH(double, sigma);
    LayOutBox(563, 389, 10);
    MinY = 30;
    MaxY = 82;
    NbMolecs = int(moving.size());
    for (int i = 0; i < NbMolecs; ++i)
        PlaceMolec(i + 1, 100, ys[i], 1, 2.5 * moving[i]);
    ImpactMeter meter;
    SetTickMeter(&meter);
    QCOMPARE(meter.Prediction(), NbMolecs * 20.0 / 40);
    for (int i = 0; i < ticks + 7; ++i)
        StepMolecs();
    const RateMeasure m = meter.Measure(ticks);
    QCOMPARE(int(m.Ticks), ticks);
    QVERIFY2(std::abs(m.Sigma - sigma) < 1e-12, qPrintable(QStringLiteral("%1 vs %2").arg(m.Sigma).arg(sigma)));
}

void TestImpactMeter::pressureOfOrbitsByHand_data()
{
    QTest::addColumn<QList<int>>("moving");  // +1 down, -1 up, one per molecule
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("momentum");  // received over the last ticks, u px per tick
    QTest::addColumn<double>("deviation"); // its standard deviation over the windows
    // The fixture of uncertaintyByHand: MinY 30, MaxY 82, |VY| 2.5, a
    // period of 40 ticks; molecule 1 is nitrogen (28 u), an impact giving
    // 2 x 28 x 2.5 = 140, molecule 2 oxygen (32 u), 160. Impacts at ticks
    // 9 and 29 (mod 40), the meter read ticks + 7 ticks after it started.
    // One nitrogen, 10 ticks: 140 or 0, p 1/4: deviation 140 sqrt(3) / 4.
    QTest::newRow("one nitrogen") << QList<int>{-1} << QList<double>{51} << 10 << 140.0 << 140 * std::sqrt(3.0) / 4;
    // Half a period apart, 10 ticks: 0 (p 1/2), 140 or 160 (p 1/4 each):
    // mean 75, mean square 11 300, variance 5 675. The window 8..17 holds
    // the nitrogen's impact.
    QTest::newRow("half a period apart") << QList<int>{-1, 1} << QList<double>{51, 61} << 10 << 140.0 << std::sqrt(5675.0);
    // 30 ticks: both (p 1/2) or one of them: 300, 160, 140; variance 5 675
    // again. The window 8..37 holds both.
    QTest::newRow("half apart, 30 ticks") << QList<int>{-1, 1} << QList<double>{51, 61} << 30 << 300.0 << std::sqrt(5675.0);
    // A whole period always holds both.
    QTest::newRow("a whole period") << QList<int>{-1, 1} << QList<double>{51, 61} << 40 << 300.0 << 0.0;
}

void TestImpactMeter::pressureOfOrbitsByHand()
{
    QFETCH(QList<int>, moving);
    QFETCH(QList<double>, ys);
    QFETCH(int, ticks);
    QFETCH(double, momentum);
    QFETCH(double, deviation);
    LayOutBox(563, 389, 10);  // MinX 30, MaxX 533: the top wall's reach is 503 px
    MinY = 30;
    MaxY = 82;
    NbMolecs = int(moving.size());
    NbAzote = 1;
    for (int i = 0; i < NbMolecs; ++i)
        PlaceMolec(i + 1, 100, ys[i], 1, 2.5 * moving[i]);
    ImpactMeter meter;
    SetTickMeter(&meter);
    for (int i = 0; i < ticks + 7; ++i)
        StepMolecs();
    const RateMeasure m = meter.Measure(ticks);
    QCOMPARE(double(m.Momentum), momentum);
    // u px per tick over ticks / 20 s and 503 px: times 20 / (ticks / 20) / 503.
    const double perMomentum = 400.0 / (ticks * 503.0);
    QVERIFY2(std::abs(m.Pressure - momentum * perMomentum) < 1e-12, qPrintable(QString::number(m.Pressure)));
    QVERIFY2(std::abs(m.PressureSigma - deviation * perMomentum) < 1e-9,
             qPrintable(QStringLiteral("%1 vs %2").arg(m.PressureSigma).arg(deviation * perMomentum)));
    QVERIFY(!m.Collisions);
}

void TestImpactMeter::collisionsPredictFromTheVelocities()
{
    // Scene 563 x 389, radius 10: L = MaxY - MinY = 329. Three molecules far
    // apart, moving straight up or down: they never meet. Kinetic theory
    // with the step's early turn: |VY| / (2 (L - |VY|)) a tick each,
    // 2.5 / 653 + 1.5 / 655 + 4 / 650 = 0.0122724 a tick, 0.2454481 / s
    // (a few lines of python).
    LayOutBox(563, 389, 10);
    NbMolecs = 3;
    PlaceMolec(1, 100, 100, 0, 2.5);
    PlaceMolec(2, 300, 100, 0, -1.5);
    PlaceMolec(3, 500, 100, 0, 4);
    CollisionsFlag = true;
    ImpactMeter meter;
    SetTickMeter(&meter);
    QVERIFY2(std::abs(meter.Prediction() - 0.245448128201831) < 1e-12, qPrintable(QString::number(meter.Prediction(), 'g', 15)));
    StepMolecs();
    // A collision changes a velocity: the next tick predicts from the new
    // one, 2 instead of 4 px per tick: 0.1835333 / s, and the measurement
    // goes on. Over both ticks the prediction is their mean.
    Molecs[3].VY = 2.0;
    StepMolecs();
    QCOMPARE(meter.MeasuredTicks(), std::int64_t(2));
    QVERIFY2(std::abs(meter.Prediction() - 0.1835332846356113) < 1e-12, qPrintable(QString::number(meter.Prediction(), 'g', 15)));
    const RateMeasure m = meter.Measure(2);
    QVERIFY2(std::abs(m.Prediction - (0.245448128201831 + 0.1835332846356113) / 2) < 1e-12, qPrintable(QString::number(m.Prediction, 'g', 15)));
    QVERIFY(m.Collisions);
    // A molecule faster than half the height turns at every step: it hits
    // every other tick, 10 a second, not 4 / (2 (6 - 4)) = 1 a tick.
    MaxY = MinY + 6;
    for (int i = 1; i <= 3; ++i)
        Molecs[i].Y = MinY + 3.0;
    Molecs[1].VY = 0.0;
    Molecs[2].VY = 4.0;
    Molecs[3].VY = 1.0;
    StepMolecs();
    QVERIFY2(std::abs(meter.Prediction() - (10 + 20 * 1.0 / 10)) < 1e-12, qPrintable(QString::number(meter.Prediction(), 'g', 15)));
}

void TestImpactMeter::collidingShortWindowIsPoisson()
{
    // Ticks driven by hand, collisions on, no molecule to come back to the
    // wall within the window: the count scatters as a Poisson count and the
    // momentum as a compound Poisson sum. 10 ticks of 4 impacts of 100 u px
    // per tick each. N = 40 in 0.5 s: 80 / s, sigma sqrt(40) / 0.5 =
    // 12.649; the momentum 4 000 over 10 ticks and the 503 px the centres
    // reach, 4000 x 400 / (10 x 503) = 318.09 u/s^2, and its sigma from the
    // squares, sqrt(40 x 100^2) x 400 / 5030 = 50.295.
    LayOutBox(563, 389, 10);
    CollisionsFlag = true;
    ImpactMeter meter;
    for (int t = 0; t < 10; ++t) {
        ImpactTotal += 4;
        TopMomentumTotal += 400;
        TopMomentumSquares += 4 * 100.0 * 100.0;
        meter.Sample();
    }
    const RateMeasure m = meter.Measure(10);
    QCOMPARE(m.Impacts, std::uint64_t(40));
    QCOMPARE(m.Rate, 80.0);
    QVERIFY2(std::abs(m.Sigma - 12.649110640673518) < 1e-12, qPrintable(QString::number(m.Sigma, 'g', 15)));
    QVERIFY2(std::abs(m.Pressure - 318.0914512922465) < 1e-9, qPrintable(QString::number(m.Pressure, 'g', 15)));
    QVERIFY2(std::abs(m.PressureSigma - 50.29467451560047) < 1e-9, qPrintable(QString::number(m.PressureSigma, 'g', 15)));
    // The last 3 ticks only: 12 impacts.
    QVERIFY2(std::abs(meter.Measure(3).Sigma - std::sqrt(12.0) / 0.15) < 1e-12, qPrintable(QString::number(meter.Measure(3).Sigma)));
}

void TestImpactMeter::ringBufferOverItsWrap()
{
    ImpactMeter meter;
    QVERIFY(std::isnan(meter.Measure(600).Rate));  // nothing measured yet
    // Impacts of tick s: (s * 7) mod 5, a pattern that shows any shifted index.
    auto impactsOf = [](std::int64_t s) { return std::uint64_t((s * 7) % 5); };
    for (std::int64_t s = 1; s <= 5000; ++s) {
        FakeTick(meter, impactsOf(s));
        if (s == 2047 || s == 2048 || s == 2049 || s == 4096 || s == 4711 || s == 5000) {
            std::uint64_t expected = 0;
            for (std::int64_t t = s - 599; t <= s; ++t)
                expected += impactsOf(t);
            QCOMPARE(meter.Measure(600).Impacts, expected);
            QCOMPARE(meter.ImpactsBetween(s - 1, s), impactsOf(s));
        }
    }
    QCOMPARE(meter.Samples(), std::int64_t(5000));
    QCOMPARE(meter.MeasuredTicks(), std::int64_t(ImpactMeter::Capacity - 1));
    QVERIFY(meter.Holds(5000 - 2047));
    QVERIFY(!meter.Holds(5000 - 2048));
    QVERIFY(!meter.Holds(5001));
    std::uint64_t oldest = 0;
    for (std::int64_t t = 5000 - 2046; t <= 5000; ++t)
        oldest += impactsOf(t);
    QCOMPARE(meter.ImpactsBetween(5000 - 2047, 5000), oldest);
}

void TestImpactMeter::changesRestartTheMeasurement_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("piston moved") << 0 << true;
    QTest::newRow("piston asked where it is") << 1 << false;
    QTest::newRow("gas drawn anew") << 2 << true;
    QTest::newRow("speed") << 3 << true;
    QTest::newRow("size") << 4 << true;
    QTest::newRow("count") << 5 << true;
    QTest::newRow("same speed again") << 6 << false;
    QTest::newRow("collisions switched on") << 7 << true;
}

void TestImpactMeter::changesRestartTheMeasurement()
{
    QFETCH(int, change);
    QFETCH(bool, restarts);
    MakeGas(563, 389, 10, 80, 5, 100, 11);
    ImpactMeter meter;
    SetTickMeter(&meter);
    for (int i = 0; i < 50; ++i)
        StepMolecs();
    QCOMPARE(meter.MeasuredTicks(), std::int64_t(50));
    const double before = meter.Prediction();
    switch (change) {
    case 0: PCPiston = 60; ApplyPiston(); break;
    case 1: ApplyPiston(); break;
    case 2: RegenerateMolecs(); break;
    case 3: SetSpeedIndex(6); break;
    case 4: SetSizeIndex(3); break;
    case 5: SetNbIndex(10); break;
    case 6: SetMolecSpeed(5); break;
    case 7: CollisionsFlag = true; break;
    }
    StepMolecs();
    QCOMPARE(meter.MeasuredTicks(), std::int64_t(restarts ? 1 : 51));
    QCOMPARE(meter.Prediction() != before, restarts);
    // After a change only the tick under the new gas counts.
    if (restarts)
        QCOMPARE(meter.Measure(600).Impacts, meter.ImpactsBetween(meter.Samples() - 1, meter.Samples()));
    QCOMPARE(meter.PredictionAt(meter.Samples() - 1), before);
    meter.Restart();
    QCOMPARE(meter.MeasuredTicks(), std::int64_t(0));
}

void TestImpactMeter::predictionAndVolumeByHand()
{
    // Scene 563 x 389, radius 10, piston lowest: PistonY 369, MinY 30,
    // MaxY 359, L = 329; inner width 523, height 349.
    LayOutBox(563, 389, 10);
    NbMolecs = 3;
    // From Y 100 the molecules stand on 100 + k |VY|:
    // |VY| 2.5: turns at 30 and 357.5, 131 steps: 262 ticks a round trip;
    // |VY| 1.5: turns at 31 and 358, 218 steps: 436 ticks;
    // |VY| 4:   turns at 32 and 356, 81 steps: 162 ticks.
    PlaceMolec(1, 100, 100, 1, 2.5);
    PlaceMolec(2, 200, 100, -3, -1.5);
    PlaceMolec(3, 300, 100, 0, 4);
    const double rate = (1.0 / 262 + 1.0 / 436 + 1.0 / 162) * 20;
    QVERIFY2(std::abs(PredictedRate() - rate) < 1e-12, qPrintable(QString::number(PredictedRate(), 'g', 15)));
    // 0.24566 / s, where kinetic theory's (2.5 + 1.5 + 4) / (2 * 329) * 20
    // gives 0.24316.
    // Molecule 3 moves down from 32 + 17 * 4: 64 steps to 356, back 81 to
    // 32, and the wall on the next tick.
    QCOMPARE(MolecOrbit(Molecs[3]).First, std::int64_t(64 + 81 + 1));
    // Molecule 2 moves up from 31 + 46 * 1.5: 46 steps, then the wall.
    QCOMPARE(MolecOrbit(Molecs[2]).First, std::int64_t(47));
    QCOMPARE(GasVolume(), 523.0 * 349.0);
    // Squeezed to one molecule: every molecule hits every other tick.
    MinY = MaxY = 30;
    for (int i = 1; i <= 3; ++i)
        Molecs[i].Y = 30.0;
    QCOMPARE(PredictedRate(), 3 * 20.0 / 2);
    MaxY = 29;  // not laid out: no prediction
    QVERIFY(std::isnan(PredictedRate()));
}

void TestImpactMeter::orbitsAreTheStepsOwn_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seed");
    // Drawn in the whole box, then the piston moved: a raised piston puts
    // every molecule below it exactly on MaxY, where the 6-byte rounding
    // decides whether it turns there or a step before.
    QTest::newRow("slow, tall box") << 563 << 389 << 2 << 100 << 1 << 10 << 1;
    QTest::newRow("medium") << 563 << 389 << 10 << 80 << 5 << 20 << 2;
    QTest::newRow("squeezed onto MaxY") << 563 << 389 << 2 << 20 << 5 << 20 << 3;
    QTest::newRow("large molecules, sweep's top") << 563 << 389 << 50 << 60 << 5 << 20 << 4;
    QTest::newRow("box lower than a step") << 563 << 389 << 2 << 8 << 40 << 10 << 5;
    QTest::newRow("one molecule high") << 563 << 389 << 50 << 5 << 20 << 10 << 6;
    QTest::newRow("full screen fast") << 1014 << 748 << 8 << 100 << 15 << 20 << 7;
}

void TestImpactMeter::orbitsAreTheStepsOwn()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, radius);
    QFETCH(int, pc);
    QFETCH(int, speed);
    QFETCH(int, count);
    QFETCH(int, seed);
    MakeGas(w, h, radius, pc, speed, count, std::uint64_t(seed));
    std::vector<Orbit> orbits;
    Extended kinetic = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        orbits.push_back(MolecOrbit(Molecs[i]));
        QVERIFY(orbits.back().Period > 0);
        kinetic += ext::Fabs(Molecs[i].VY) / (2.0 * std::max(MaxY - MinY, 1)) * 20;
    }
    ImpactMeter meter;
    SetTickMeter(&meter);
    // The step itself, for 100,000 ticks: a molecule whose VY turns from
    // up to down has hit the top wall. Every one of its impacts must fall on
    // First + k Period.
    constexpr int ticks = 100000;
    const std::uint64_t before = ImpactTotal;
    std::vector<std::int64_t> hits(NbMolecs, 0);
    std::vector<bool> up(NbMolecs);
    for (int tick = 1; tick <= ticks; ++tick) {
        for (int i = 0; i < NbMolecs; ++i)
            up[i] = Molecs[i + 1].VY < 0;
        StepMolecs();
        for (int i = 0; i < NbMolecs; ++i) {
            if (!up[i] || !(Molecs[i + 1].VY > 0))
                continue;
            const Orbit &o = orbits[i];
            const std::int64_t expected = o.First + hits[i] * o.Period;
            if (tick != expected)
                QFAIL(qPrintable(QStringLiteral("molecule %1 (VY %2, period %3): impact at tick %4, not %5")
                                     .arg(i + 1).arg(double(Molecs[i + 1].VY)).arg(o.Period).arg(tick).arg(expected)));
            ++hits[i];
        }
    }
    // No impact missed: the step's own count, and the orbits' count.
    std::int64_t counted = 0;
    for (std::int64_t n : hits)
        counted += n;
    QCOMPARE(std::uint64_t(counted), ImpactTotal - before);
    std::int64_t fromOrbits = 0;
    for (const Orbit &o : orbits)
        fromOrbits += o.First <= ticks ? 1 + (ticks - o.First) / o.Period : 0;
    QCOMPARE(counted, fromOrbits);
    // The prediction: the long run's rate, each molecule's count within one
    // of ticks / Period.
    const double measured = counted / (ticks / 20.0);
    qInfo("L %d: measured %.4f /s, predicted %.4f /s, kinetic theory %.4f /s", MaxY - MinY, measured, meter.Prediction(),
          double(kinetic));
    QVERIFY2(std::abs(measured - meter.Prediction()) * (ticks / 20.0) < NbMolecs,
             qPrintable(QStringLiteral("%1 vs %2").arg(measured).arg(meter.Prediction())));
}

void TestImpactMeter::readingTheMeterLeavesTheGasAlone()
{
    // The same seeded gas twice for 10,000 ticks, the piston moved every
    // 1000: once without a meter, once with one read after every tick.
    double seen = 0;
    auto run = [&seen](bool metered) {
        ResetGasState();
        CounterFlag = true;
        MakeGas(563, 389, 12, 70, 5, 500, 2024);
        SetImpactMax();
        ImpactMeter meter;
        SetTickMeter(metered ? &meter : nullptr);
        for (int tick = 1; tick <= 10000; ++tick) {
            StepMolecs();
            if (metered) {
                const RateMeasure m = meter.Measure(600);
                seen += m.Impacts + m.Sigma + meter.Prediction() + PredictedRate() + GasVolume()
                    + double(meter.ImpactsBetween(meter.Samples() - 1, meter.Samples()));
                if (tick % 777 == 0)
                    meter.Restart();
            }
            if (tick % 1000 == 0) {
                PCPiston = PCPiston == 70 ? 95 : 70;
                ApplyPiston();
            }
        }
        SetTickMeter(nullptr);
        return GasBytes();
    };
    const QByteArray plain = run(false);
    const QByteArray metered = run(true);
    QVERIFY(seen > 0);
    QCOMPARE(plain.size(), 500 * 25 + 16);
    QVERIFY(plain == metered);
}

void TestImpactMeter::noAllocationPerTick_data()
{
    QTest::addColumn<bool>("collisions");
    QTest::newRow("orbits") << false;
    QTest::newRow("collisions") << true;
}

void TestImpactMeter::noAllocationPerTick()
{
    QFETCH(bool, collisions);
    MakeGas(563, 389, 12, 70, 5, 500, 9);
    CollisionsFlag = collisions;
    CounterFlag = true;
    SetImpactMax();
    ImpactMeter meter;
    SetTickMeter(&meter);
    StepMolecs();
    const long long before = AllocationCount();
    // Reading the meter every tick works the uncertainty out again while the
    // measurement grows; the piston raised half-way makes it take the orbits
    // of a new gas, with molecules on MaxY followed step by step.
    for (int i = 0; i < 3000; ++i) {
        if (i == 1500) {
            PCPiston = 30;
            ApplyPiston();
        }
        StepMolecs();
        meter.Measure(600);
    }
    QCOMPARE(AllocationCount(), before);
}

FLUXAR_TEST(TestImpactMeter)
#include "TestImpactMeter.moc"
