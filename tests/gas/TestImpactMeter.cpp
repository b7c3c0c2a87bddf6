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
    void rateAndUncertainty_data();
    void rateAndUncertainty();
    void ringBufferOverItsWrap();
    void changesRestartTheMeasurement_data();
    void changesRestartTheMeasurement();
    void predictionAndVolumeByHand();
    void measuredRateAgreesWithTheory_data();
    void measuredRateAgreesWithTheory();
    void readingTheMeterLeavesTheGasAlone();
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
}

void TestImpactMeter::rateAndUncertainty_data()
{
    QTest::addColumn<int>("perTick");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("measuredTicks");
    QTest::addColumn<int>("impacts");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("sigma");
    // 400 impacts in 5 s: 80 / s, sigma sqrt(400) / 5 = 4.
    QTest::newRow("whole run") << 4 << 100 << 100 << 100 << 400 << 80.0 << 4.0;
    // Only the last second: 80 impacts, sigma sqrt(80) = 8.944.
    QTest::newRow("last second") << 4 << 100 << 20 << 20 << 80 << 80.0 << 8.94427191;
    // Asked for 30 s after 5 s: the 5 s there are.
    QTest::newRow("shorter than asked") << 4 << 100 << 600 << 100 << 400 << 80.0 << 4.0;
    QTest::newRow("no impact") << 0 << 40 << 600 << 40 << 0 << 0.0 << 0.0;
    // 1 impact a tick for 30 s: 600 / 30 = 20 / s, sigma sqrt(600) / 30 = 0.8165.
    QTest::newRow("thirty seconds") << 1 << 700 << 600 << 600 << 600 << 20.0 << 0.816496581;
}

void TestImpactMeter::rateAndUncertainty()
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
    QFETCH(double, sigma);
    QVERIFY2(std::abs(m.Rate - rate) < 1e-9, qPrintable(QString::number(m.Rate)));
    QVERIFY2(std::abs(m.Sigma - sigma) < 1e-8, qPrintable(QString::number(m.Sigma)));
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
    PlaceMolec(1, 100, 100, 1, 2.5);
    PlaceMolec(2, 200, 100, -3, -1.5);
    PlaceMolec(3, 300, 100, 0, 4);
    // (2.5 + 1.5 + 4) / (2 * 329) * 20 = 0.243161...
    QVERIFY(std::abs(PredictedRate() - 8.0 / 658.0 * 20) < 1e-12);
    QCOMPARE(GasVolume(), 523.0 * 349.0);
    MinY = MaxY = 30;  // squeezed to one molecule: no prediction
    QVERIFY(std::isnan(PredictedRate()));
}

void TestImpactMeter::measuredRateAgreesWithTheory_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("seed");
    QTest::newRow("5 slow small") << 563 << 389 << 2 << 100 << 1 << 5 << 1;
    QTest::newRow("100 medium") << 563 << 389 << 10 << 100 << 5 << 100 << 2;
    QTest::newRow("500 large") << 563 << 389 << 50 << 100 << 3 << 500 << 3;
    QTest::newRow("500 small squeezed") << 563 << 389 << 2 << 40 << 2 << 500 << 4;
    QTest::newRow("full screen fast") << 1014 << 748 << 8 << 100 << 15 << 300 << 5;
}

void TestImpactMeter::measuredRateAgreesWithTheory()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, radius);
    QFETCH(int, pc);
    QFETCH(int, speed);
    QFETCH(int, count);
    QFETCH(int, seed);
    MakeGas(w, h, radius, pc, speed, count, std::uint64_t(seed));
    long double fastest = 0;
    for (int i = 1; i <= NbMolecs; ++i)
        fastest = std::max(fastest, fabsl(Molecs[i].VY));
    QVERIFY2(MaxY - MinY >= 20 * fastest, "the case needs L >= 20 |VY|");
    // By hand: sum |VY| / (2 L) * 20.
    long double sum = 0;
    for (int i = 1; i <= NbMolecs; ++i)
        sum += fabsl(Molecs[i].VY);
    const double theory = double(sum / (2 * (MaxY - MinY)) * 20);

    ImpactMeter meter;
    SetTickMeter(&meter);
    // Consecutive 30 s measurements until a few thousand impacts are in.
    std::uint64_t impacts = 0;
    double seconds = 0;
    while (impacts < 3000) {
        meter.Restart();
        for (int i = 0; i < 600; ++i)
            StepMolecs();
        const RateMeasure m = meter.Measure(600);
        QCOMPARE(m.Ticks, std::int64_t(600));
        QCOMPARE(meter.Prediction(), theory);
        impacts += m.Impacts;
        seconds += 30;
    }
    const double rate = impacts / seconds, sigma = std::sqrt(double(impacts)) / seconds;
    qInfo("measured %.3f +- %.3f /s over %.0f s, theory %.3f /s", rate, sigma, seconds, theory);
    QVERIFY2(std::abs(rate - theory) <= 3 * sigma, qPrintable(QStringLiteral("%1 +- %2 vs %3").arg(rate).arg(sigma).arg(theory)));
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

void TestImpactMeter::noAllocationPerTick()
{
    MakeGas(563, 389, 12, 70, 5, 500, 9);
    CounterFlag = true;
    SetImpactMax();
    ImpactMeter meter;
    SetTickMeter(&meter);
    StepMolecs();
    const long long before = AllocationCount();
    for (int i = 0; i < 3000; ++i) {
        StepMolecs();
        meter.Measure(600);
    }
    QCOMPARE(AllocationCount(), before);
}

FLUXAR_TEST(TestImpactMeter)
#include "TestImpactMeter.moc"
