// SPDX-License-Identifier: GPL-3.0-or-later
// The uncertainty the meter shows against what it claims to be: the scatter
// of repeated measurements. Thirty fresh gases at the same settings, each
// drawn from its own seed, left to spread for a few thousand ticks (a length
// drawn for each) and measured once. Each gas has its own molecules, hence
// its own true rate: the deviations are taken from that rate, worked out
// here by following every molecule alone, step by step, to its period.
// Their root mean square must lie within 0.7 to 1.4 times the mean
// uncertainty shown.

#include "GasFixtures.h"
#include "ImpactMeter.h"
#include "Population.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QTest>
#include <cmath>
#include <random>

namespace {
// Ticks between two impacts of molecule m on the top wall, found by running
// its y alone with the step's rule; 0 if none within a million ticks.
std::int64_t FollowedPeriod(const TMolec &m)
{
    const long double top = MinY, bottom = MaxY;
    Real48 y = m.Y, vy = m.VY;
    std::int64_t last = -1;
    for (std::int64_t t = 0; t < 1000000; ++t) {
        const Real48 trial = Real48::Sum(y, vy);
        const long double ty = trial;
        if (ty < top || ty > bottom) {
            vy = vy.Negated();
            y = Real48::Sum(y, vy);
            if (ty < top) {
                if (last >= 0)
                    return t - last;
                last = t;
            }
        } else {
            y = trial;
        }
    }
    return 0;
}
} // namespace

class TestMeterScatter : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetTickMeter(nullptr); }
    void thirtyFreshGases_data();
    void thirtyFreshGases();
};

void TestMeterScatter::thirtyFreshGases_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("seed");
    // Scene 563 x 389. A raised piston pushes the molecules below it onto
    // one place: those of equal period then hit in step for ever.
    QTest::newRow("large volume, 500, 30 s") << 2 << 5 << 500 << 100 << 600 << 1;
    QTest::newRow("large volume, 500, 1 s") << 2 << 5 << 500 << 100 << 20 << 2;
    QTest::newRow("squeezed, 500, 30 s") << 2 << 5 << 500 << 20 << 600 << 3;
    QTest::newRow("squeezed, 500, 1 s") << 2 << 5 << 500 << 20 << 20 << 4;
    QTest::newRow("few, 1 s") << 10 << 5 << 10 << 100 << 20 << 5;
    QTest::newRow("few, 30 s") << 10 << 5 << 10 << 100 << 600 << 6;
    QTest::newRow("few squeezed, 5 s") << 2 << 5 << 15 << 25 << 100 << 7;
    QTest::newRow("large molecules, sweep's top, 30 s") << 50 << 5 << 500 << 60 << 600 << 8;
    QTest::newRow("slow, squeezed, 30 s") << 2 << 1 << 500 << 30 << 600 << 9;
}

void TestMeterScatter::thirtyFreshGases()
{
    QFETCH(int, radius);
    QFETCH(int, speed);
    QFETCH(int, count);
    QFETCH(int, pc);
    QFETCH(int, ticks);
    QFETCH(int, seed);
    constexpr int gases = 30;
    std::mt19937_64 settling{std::uint64_t(seed)};
    qInfo("gases drawn from seeds %d..%d, settling lengths from mt19937_64(%d)", seed * 1000, seed * 1000 + gases - 1, seed);
    const double seconds = ticks / 20.0;
    double squares = 0, sum = 0, sigmas = 0, poisson = 0;
    for (int g = 0; g < gases; ++g) {
        ResetGasState();
        RandSeed(std::uint64_t(seed * 1000 + g));
        LayOutBox(563, 389, radius);
        MolecSpeed = speed;
        for (int i = 0; i < count; ++i)
            AddMolec();
        PCPiston = pc;
        ApplyPiston();
        ImpactMeter meter;
        SetTickMeter(&meter);
        const int settle = 2000 + int(settling() % 2000);
        for (int t = 0; t < settle; ++t)
            StepMolecs();
        long double truth = 0;
        for (int i = 1; i <= NbMolecs; ++i) {
            const std::int64_t period = FollowedPeriod(Molecs[i]);
            if (period)
                truth += 20.0L / period;
        }
        meter.Restart();
        for (int t = 0; t < ticks; ++t)
            StepMolecs();
        const RateMeasure m = meter.Measure(ticks);
        QCOMPARE(int(m.Ticks), ticks);
        const double deviation = m.Rate - double(truth);
        squares += deviation * deviation;
        sum += deviation;
        sigmas += m.Sigma;
        poisson += std::sqrt(double(m.Impacts)) / seconds;
    }
    const double rms = std::sqrt(squares / gases), sigma = sigmas / gases;
    qInfo("deviation from each gas's own rate: mean %.4f, rms %.4f /s; mean sigma shown %.4f /s: ratio %.3f "
          "(sqrt(N)/t would be %.4f /s, ratio %.3f)",
          sum / gases, rms, sigma, rms / sigma, poisson / gases, rms / (poisson / gases));
    QVERIFY2(rms >= 0.7 * sigma && rms <= 1.4 * sigma, qPrintable(QStringLiteral("ratio %1").arg(rms / sigma)));
}

FLUXAR_TEST(TestMeterScatter)
#include "TestMeterScatter.moc"
