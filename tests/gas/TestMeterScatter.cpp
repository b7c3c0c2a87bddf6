// SPDX-License-Identifier: GPL-3.0-or-later
// The uncertainty the meter shows against what it claims to be: the scatter
// of repeated measurements. Thirty fresh gases at the same settings, each
// drawn from its own seed, left to spread for a few thousand ticks (a length
// drawn for each) and measured once. Each gas has its own molecules, hence
// its own true rate and pressure: the deviations are taken from those,
// worked out here by following every molecule alone, step by step, to its
// period (each of its impacts giving 2 m |VY|). Their root mean square must
// lie within 0.7 to 1.4 times the mean uncertainty shown.
//
// With collisions no molecule keeps its period: each gas is measured over
// many back-to-back windows instead, and the scatter of those about their
// own mean, pooled over a few gases, is what the uncertainty shown must
// match, within 0.75 to 1.33 (with some 200 windows the root mean square is
// known to 5 %; the model of the uncertainty, see ImpactMeter.cpp, to 10 or
// 20 %). sqrt(N) / t would be up to twice the scatter for windows longer
// than a round trip, and the compound Poisson sum five times the pressure's
// in a crowded gas. The same windows check the prediction: the long run's
// impacts against the prediction's sum over the same ticks, which leaves
// out the molecules' own area: hard disks of diameter d hit a wall
// (pi / 2) n d^2 more often, to first order.

#include "Collisions.h"
#include "GasFixtures.h"
#include "ImpactMeter.h"
#include "Population.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

namespace {
// Ticks between two impacts of molecule m on the top wall, found by running
// its y alone with the step's rule; 0 if none within a million ticks.
std::int64_t FollowedPeriod(const TMolec &m)
{
    const Extended top = MinY, bottom = MaxY;
    Real48 y = m.Y, vy = m.VY;
    std::int64_t last = -1;
    for (std::int64_t t = 0; t < 1000000; ++t) {
        const Real48 trial = Real48::Sum(y, vy);
        const Extended ty = trial;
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
    void cleanup()
    {
        SetTickMeter(nullptr);
        CollisionsFlag = false;
    }
    void thirtyFreshGases_data();
    void thirtyFreshGases();
    void collidingGases_data();
    void collidingGases();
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
    double pressureSquares = 0, pressureSigmas = 0;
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
        Extended truth = 0, momentum = 0;
        for (int i = 1; i <= NbMolecs; ++i) {
            const std::int64_t period = FollowedPeriod(Molecs[i]);
            if (period) {
                truth += Extended(20) / period;
                momentum += 2 * (i <= NbAzote ? 28 : 32) * ext::Fabs(Molecs[i].VY) / period;  // u px per tick
            }
        }
        // Per second (x 20) and per px of the reach, per second again (x 20).
        const double pressure = double(momentum * 400 / (MaxX - MinX));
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
        pressureSquares += (m.Pressure - pressure) * (m.Pressure - pressure);
        pressureSigmas += m.PressureSigma;
    }
    const double pressureRatio = std::sqrt(pressureSquares / gases) / (pressureSigmas / gases);
    qInfo("pressure: rms deviation %.4f u/s2, mean sigma shown %.4f u/s2: ratio %.3f", std::sqrt(pressureSquares / gases),
          pressureSigmas / gases, pressureRatio);
    QVERIFY2(pressureRatio >= 0.7 && pressureRatio <= 1.4, qPrintable(QStringLiteral("pressure ratio %1").arg(pressureRatio)));
    const double rms = std::sqrt(squares / gases), sigma = sigmas / gases;
    qInfo("deviation from each gas's own rate: mean %.4f, rms %.4f /s; mean sigma shown %.4f /s: ratio %.3f "
          "(sqrt(N)/t would be %.4f /s, ratio %.3f)",
          sum / gases, rms, sigma, rms / sigma, poisson / gases, rms / (poisson / gases));
    QVERIFY2(rms >= 0.7 * sigma && rms <= 1.4 * sigma, qPrintable(QStringLiteral("ratio %1").arg(rms / sigma)));
}

void TestMeterScatter::collidingGases_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("windows");
    QTest::addColumn<int>("seed");
    QTest::newRow("full screen, 500, 30 s") << 1920 << 1080 << 2 << 500 << 100 << 5 << 600 << 25 << 11;
    QTest::newRow("window, 500, 1 s") << 563 << 389 << 2 << 500 << 100 << 5 << 20 << 25 << 12;
    QTest::newRow("window, 500, 5 s") << 563 << 389 << 2 << 500 << 100 << 5 << 100 << 25 << 17;
    QTest::newRow("window, 500, 30 s") << 563 << 389 << 2 << 500 << 100 << 5 << 600 << 25 << 13;
    QTest::newRow("squeezed, 500, 1 s") << 563 << 389 << 2 << 500 << 30 << 5 << 20 << 25 << 18;
    QTest::newRow("squeezed, 500, 5 s") << 563 << 389 << 2 << 500 << 30 << 5 << 100 << 25 << 14;
    QTest::newRow("fast, 500, 10 s") << 563 << 389 << 2 << 500 << 100 << 20 << 200 << 25 << 19;
    QTest::newRow("slow, 500, 30 s") << 563 << 389 << 2 << 500 << 100 << 1 << 600 << 25 << 20;
    QTest::newRow("100 molecules, 30 s") << 563 << 389 << 2 << 100 << 100 << 5 << 600 << 25 << 21;
    QTest::newRow("large molecules, 200, 10 s") << 563 << 389 << 12 << 200 << 100 << 5 << 200 << 25 << 15;
    QTest::newRow("crowded full screen, 30 s") << 1920 << 1080 << 50 << 100 << 100 << 5 << 600 << 25 << 22;
    QTest::newRow("few molecules, 30 s") << 563 << 389 << 10 << 20 << 100 << 5 << 600 << 25 << 16;
}

void TestMeterScatter::collidingGases()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, radius);
    QFETCH(int, count);
    QFETCH(int, pc);
    QFETCH(int, speed);
    QFETCH(int, ticks);
    QFETCH(int, windows);
    QFETCH(int, seed);
    constexpr int gases = 8;
    qInfo("gases drawn from seeds %d..%d", seed * 1000, seed * 1000 + gases - 1);
    const double seconds = ticks / 20.0;
    double squares = 0, pressureSquares = 0, sigmas = 0, pressureSigmas = 0;
    double impacts = 0, predicted = 0;
    int freedom = 0;
    for (int g = 0; g < gases; ++g) {
        ResetGasState();
        RandSeed(std::uint64_t(seed * 1000 + g));
        LayOutBox(w, h, radius);
        MolecSpeed = speed;
        for (int i = 0; i < count; ++i)
            AddMolec();
        PCPiston = pc;
        ApplyPiston();
        CollisionsFlag = true;
        ImpactMeter meter;
        SetTickMeter(&meter);
        // The start's anisotropy relaxes in a few collisions a molecule.
        for (int t = 0; t < 3000; ++t)
            StepMolecs();
        std::vector<RateMeasure> got;
        for (int k = 0; k < windows; ++k) {
            for (int t = 0; t < ticks; ++t)
                StepMolecs();
            got.push_back(meter.Measure(ticks));
            QCOMPARE(int(got.back().Ticks), ticks);
        }
        double meanRate = 0, meanPressure = 0;
        for (const RateMeasure &m : got) {
            meanRate += m.Rate / windows;
            meanPressure += m.Pressure / windows;
            sigmas += m.Sigma;
            pressureSigmas += m.PressureSigma;
            impacts += double(m.Impacts);
            predicted += m.Prediction * seconds;
        }
        for (const RateMeasure &m : got) {
            squares += (m.Rate - meanRate) * (m.Rate - meanRate);
            pressureSquares += (m.Pressure - meanPressure) * (m.Pressure - meanPressure);
        }
        freedom += windows - 1;
    }
    const int measured = gases * windows;
    const double rate = std::sqrt(squares / freedom) / (sigmas / measured);
    const double pressure = std::sqrt(pressureSquares / freedom) / (pressureSigmas / measured);
    const double d = 2.0 * radius, ownArea = M_PI / 2 * count / (double(MaxX - MinX) * (MaxY - MinY)) * d * d;
    qInfo("scatter of the windows over the mean sigma shown: rate %.3f, pressure %.3f; "
          "impacts %.0f against %.1f predicted: ratio %.4f ((pi / 2) n d^2 = %.4f)",
          rate, pressure, impacts, predicted, impacts / predicted, ownArea);
    QVERIFY2(rate >= 0.75 && rate <= 1.33, qPrintable(QStringLiteral("rate ratio %1").arg(rate)));
    QVERIFY2(pressure >= 0.75 && pressure <= 1.33, qPrintable(QStringLiteral("pressure ratio %1").arg(pressure)));
    // A crowded gas is far from ideal (see P A / (N k T)): only the others.
    if (ownArea < 0.5)
        QVERIFY2(impacts / predicted > 0.98 && impacts / predicted < 1.02 + ownArea,
                 qPrintable(QStringLiteral("%1 impacts, %2 predicted").arg(impacts).arg(predicted)));
}

FLUXAR_TEST(TestMeterScatter)
#include "TestMeterScatter.moc"
