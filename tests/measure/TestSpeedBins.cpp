// SPDX-License-Identifier: GPL-3.0-or-later
// The speeds' histogram: bins against speeds chosen by hand, expected counts
// against figures worked out apart (python), the sliding stretch of
// snapshots and what starts it again, and a relaxed gas against
// Maxwell-Boltzmann by a chi-square worked out here.

#include "AllocationCount.h"
#include "Collisions.h"
#include "GasState.h"
#include "KineticTheory.h"
#include "Population.h"
#include "SpeedBins.h"
#include "SpeedText.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"
#include "TestSeed.h"

#include <QTest>
#include <cmath>
#include <limits>

class TestSpeedBins : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { CollisionsFlag = false; }
    void layoutForNominalSpeeds_data();
    void layoutForNominalSpeeds();
    void maxwellBoltzmannShare_data();
    void maxwellBoltzmannShare();
    void chosenVelocities();
    void stretchOfSnapshots();
    void newGasStartsAgain_data();
    void newGasStartsAgain();
    void takeAllocatesNothing();
    void relaxedGasFollowsMaxwellBoltzmann_data();
    void relaxedGasFollowsMaxwellBoltzmann();
    void bins_csv();
};

namespace {
constexpr double Infinity = std::numeric_limits<double>::infinity();

// Six molecules, four nitrogen and two oxygen, at the velocities given (px
// per tick), nominal speed 5 px per tick: bins of 10 px/s up to 240.
void HandGas(const double (&v)[6][2])
{
    ResetGasState();
    MolecSpeed = 5;
    MolecRadius = 12;
    NbMolecs = 6;
    NbAzote = 4;
    for (int i = 1; i <= 6; ++i) {
        Molecs[i].VX = v[i - 1][0];
        Molecs[i].VY = v[i - 1][1];
    }
}

// 100, 0, 5 and 240 px/s for nitrogen, 50 and 99 for oxygen.
constexpr double Chosen[6][2] = {{3, 4}, {0, 0}, {-0.25, 0}, {0, -12}, {-1.5, 2}, {0, 4.95}};
} // namespace

void TestSpeedBins::layoutForNominalSpeeds_data()
{
    QTest::addColumn<double>("nominal");  // px/s
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("decimals");
    // 2.4 S in at most 12 round steps, two bins a step:
    // 48 → steps of 5 up to 50; 240 → of 20 up to 240; 144 → of 20 (10
    // would take 15) up to 160; 336 → of 50 (20 would take 17) up to 350;
    // 1920 → of 200 up to 2000.
    QTest::newRow("1 px/c") << 20.0 << 20 << 2.5 << 1;
    QTest::newRow("3 px/c") << 60.0 << 16 << 10.0 << 0;
    QTest::newRow("5 px/c") << 100.0 << 24 << 10.0 << 0;
    QTest::newRow("7 px/c") << 140.0 << 14 << 25.0 << 0;
    QTest::newRow("40 px/c") << 800.0 << 20 << 100.0 << 0;
    QTest::newRow("no speed: as 1 px/c") << 0.0 << 20 << 2.5 << 1;
}

void TestSpeedBins::layoutForNominalSpeeds()
{
    QFETCH(double, nominal);
    QFETCH(int, bins);
    QFETCH(double, width);
    QFETCH(int, decimals);
    const SpeedLayout layout = LayoutFor(nominal);
    QCOMPARE(layout.Bins, bins);
    QCOMPARE(layout.Width, width);
    QCOMPARE(layout.Decimals, decimals);
    QVERIFY(layout.Bins <= SpeedBins::MaxBins);
}

void TestSpeedBins::maxwellBoltzmannShare_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("mass");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("share");
    // kT = 280 x 300 = 84 000 u px² s⁻²; for nitrogen m v² / 2kT = 1 at
    // v = sqrt(6000): 1 - 1/e. The others from python's math.exp.
    QTest::newRow("everything") << 0.0 << Infinity << 28.0 << 300.0 << 1.0;
    QTest::newRow("up to m v² = 2kT") << 0.0 << std::sqrt(6000.0) << 28.0 << 300.0 << 0.632120558829;
    QTest::newRow("N2 100..110") << 100.0 << 110.0 << 28.0 << 300.0 << 0.0557772150795;
    QTest::newRow("O2 beyond 240") << 240.0 << Infinity << 32.0 << 300.0 << 1.71857746525e-05;
    QTest::newRow("cold O2 50..60") << 50.0 << 60.0 << 32.0 << 12.0 << 6.7222582079e-06;
}

void TestSpeedBins::maxwellBoltzmannShare()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, mass);
    QFETCH(double, t);
    QFETCH(double, share);
    const double got = MaxwellBoltzmannShare(a, b, mass, t);
    QVERIFY2(std::abs(got - share) <= 1e-10 * share, qPrintable(QString::number(got, 'g', 12)));
    QVERIFY(std::isnan(MaxwellBoltzmannShare(a, b, mass, 0)));
}

void TestSpeedBins::chosenVelocities()
{
    HandGas(Chosen);
    SpeedBins bins;
    QVERIFY(bins.Take(0));
    QCOMPARE(bins.Layout().Bins, 24);
    QCOMPARE(bins.Molecules(Nitrogen), 4);
    QCOMPARE(bins.Molecules(Oxygen), 2);
    // A bin holds its start, not its end: 100 px/s in 100..110, 240 (the
    // top) beyond; 0 and 5 in the first; 99 in 90..100.
    const int nitrogen[] = {0, 10, 24}, nitrogenCount[] = {2, 1, 1};
    const int oxygen[] = {5, 9};
    for (int b = 0; b <= 24; ++b) {
        std::int64_t n = 0, o = 0;
        for (int k = 0; k < 3; ++k)
            n += nitrogen[k] == b ? nitrogenCount[k] : 0;
        for (int k : oxygen)
            o += k == b;
        QVERIFY2(bins.Total(Nitrogen, b) == n && bins.Total(Oxygen, b) == o, qPrintable(QStringLiteral("bin %1").arg(b)));
    }
    QCOMPARE(bins.MeanSpeed(Nitrogen), 86.25);  // (100 + 0 + 5 + 240) / 4
    QVERIFY(std::abs(bins.MeanSpeed(Oxygen) - 74.5) < 1e-9);
    // T = sum 1/2 m v² / 6 x 400 / 280 with v in px per tick.
    QVERIFY2(std::abs(bins.Temperature() - 680.694047619) < 1e-8, qPrintable(QString::number(bins.Temperature(), 'g', 12)));

    // Expected molecules at that temperature (python: N x (exp(-m a² / 2kT)
    // - exp(-m b² / 2kT))), and beyond the top.
    struct Case {
        int species, bin;
        double expected;
    };
    const Case cases[] = {{Nitrogen, 0, 0.0292741285925},  {Nitrogen, 5, 0.258399247269},  {Nitrogen, 10, 0.274298445369},
                          {Nitrogen, 23, 0.0239777340074}, {Nitrogen, 24, 0.0581527926533}, {Oxygen, 0, 0.0167193104951},
                          {Oxygen, 5, 0.143017669405},     {Oxygen, 10, 0.139623738652},    {Oxygen, 24, 0.0158870071837}};
    for (const Case &c : cases) {
        const double got = bins.Expected(c.species, c.bin);
        QVERIFY2(std::abs(got - c.expected) < 1e-9 * c.expected,
                 qPrintable(QStringLiteral("species %1 bin %2: %3").arg(c.species).arg(c.bin).arg(got, 0, 'g', 12)));
    }

    // A second snapshot of the same gas doubles the totals, not the means.
    QVERIFY(bins.Take(5));
    QCOMPARE(bins.Snapshots(), 2);
    QCOMPARE(bins.Total(Nitrogen, 0), std::int64_t(4));
    QCOMPARE(bins.Count(Nitrogen, 0), 2.0);
    QCOMPARE(bins.Speeds(Oxygen), std::int64_t(4));
}

void TestSpeedBins::stretchOfSnapshots()
{
    HandGas(Chosen);
    SpeedBins bins;  // 5 s, a snapshot every 5 ticks at most
    QVERIFY(bins.Take(0));
    QVERIFY(!bins.Take(0));  // paused: nothing new
    QVERIFY(!bins.Take(4));  // too soon
    QCOMPARE(bins.Snapshots(), 1);
    // A molecule changes speed (a collision would do that): 0 → 100 px/s.
    Molecs[2].VX = 5;
    for (std::int64_t t = 5; t <= 95; t += 5)
        QVERIFY(bins.Take(t));
    QCOMPARE(bins.Snapshots(), 20);
    QCOMPARE(bins.Covered(), std::int64_t(95));
    QCOMPARE(bins.Total(Nitrogen, 0), std::int64_t(2 + 19));
    QCOMPARE(bins.Total(Nitrogen, 10), std::int64_t(1 + 2 * 19));
    // Tick 100 leaves tick 0 behind, the last look at the molecule standing.
    QVERIFY(bins.Take(100));
    QCOMPARE(bins.Snapshots(), 20);
    QCOMPARE(bins.Total(Nitrogen, 0), std::int64_t(20));
    QCOMPARE(bins.Count(Nitrogen, 10), 2.0);
    QVERIFY(std::abs(bins.MeanSpeed(Nitrogen) - 111.25) < 1e-9);  // (100 + 100 + 5 + 240) / 4
    QVERIFY(SpeedState(bins).startsWith(QStringLiteral("Moyenne de 20 relevés sur 5 s, en % des 4 molécules de N₂ et des 2 d'O₂.")));
    // A time jump: only the snapshot after it.
    QVERIFY(bins.Take(1100));
    QCOMPARE(bins.Snapshots(), 1);
    QCOMPARE(bins.Total(Nitrogen, 10), std::int64_t(2));
    // A meter made anew counts from 0 again: a new stretch.
    QVERIFY(bins.Take(3));
    QCOMPARE(bins.Snapshots(), 1);
}

void TestSpeedBins::newGasStartsAgain_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("restarts");
    QTest::newRow("count") << 0 << true;
    QTest::newRow("size") << 1 << true;
    QTest::newRow("speed") << 2 << true;
    QTest::newRow("drawn anew") << 3 << true;
    QTest::newRow("collisions on") << 4 << true;
    QTest::newRow("piston") << 5 << false;
    QTest::newRow("ticks") << 6 << false;
}

void TestSpeedBins::newGasStartsAgain()
{
    QFETCH(int, change);
    QFETCH(bool, restarts);
    MakeGas(12, 5, 50, 100, TestSeed());
    SpeedBins bins;
    QVERIFY(bins.Take(0) && bins.Take(5));
    QCOMPARE(bins.Layout().Width, 10.0);
    switch (change) {
    case 0: AddMolec(); break;
    case 1: MolecRadius = 5; break;
    case 2: // as SetMolecSpeed: every velocity scaled
        MolecSpeed = 10;
        for (int i = 1; i <= NbMolecs; ++i) {
            Molecs[i].VX = Molecs[i].VX * 2.0;
            Molecs[i].VY = Molecs[i].VY * 2.0;
        }
        break;
    case 3: RegenerateMolecs(); break;
    case 4: CollisionsFlag = true; break;
    case 5: PCPiston = 50; ApplyPiston(); break;
    case 6:
        for (int t = 0; t < 5; ++t)
            StepMolecs();
        break;
    }
    // Paused or not, the change shows at once.
    const bool taken = bins.Take(change == 6 ? 10 : 5);
    QCOMPARE(taken, restarts || change == 6);
    QCOMPARE(bins.Snapshots(), restarts ? 1 : change == 6 ? 3 : 2);
    QCOMPARE(bins.Collide(), change == 4);
    QCOMPARE(bins.Molecules(Nitrogen) + bins.Molecules(Oxygen), change == 0 ? 51 : 50);
    // 10 px/c: 480 → steps of 50 up to 500.
    QCOMPARE(bins.Layout().Width, change == 2 ? 25.0 : 10.0);
}

void TestSpeedBins::takeAllocatesNothing()
{
    MakeGas(2, 5, 500, 100, TestSeed());
    SpeedBins bins;
    bins.Take(0);
    const long long before = AllocationCount();
    for (std::int64_t t = 5; t < 1000; t += 5) {
        StepMolecs();
        bins.Take(t);
    }
    AddMolec();
    bins.Take(1000);
    QCOMPARE(AllocationCount(), before);
}

void TestSpeedBins::relaxedGasFollowsMaxwellBoltzmann_data()
{
    QTest::addColumn<bool>("collide");
    QTest::newRow("collisions") << true;
    QTest::newRow("no collisions") << false;
}

// The program's own gas, 50 molecules of radius 12 at 5 px/c in the window
// of its first start. With collisions a molecule collides every 1.5 s or
// so: after a minute its speeds have long relaxed, and snapshots 2 s apart
// are nearly independent. Chi-square over bins pooled until each expects at
// least 5 speeds, every 2 s for 200 s.
void TestSpeedBins::relaxedGasFollowsMaxwellBoltzmann()
{
    QFETCH(bool, collide);
    MakeGas(12, 5, 50, 100, TestSeed());
    CollisionsFlag = collide;
    for (int t = 0; t < 1200; ++t)
        StepMolecs();
    const int snapshots = 100, gap = 40;
    SpeedBins bins(snapshots * gap, gap);
    Extended energy = 0;  // 1/2 m v², px² per tick²
    for (int s = 0; s < snapshots; ++s) {
        for (int t = 0; t < gap; ++t)
            StepMolecs();
        QVERIFY(bins.Take((s + 1) * gap));
        for (int i = 1; i <= NbMolecs; ++i) {
            const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
            energy += (i <= NbAzote ? 28 : 32) * (vx * vx + vy * vy) / 2;
        }
    }
    QCOMPARE(bins.Snapshots(), snapshots);
    const double kt = double(energy / (snapshots * NbMolecs)) * 400;  // u px² s⁻²
    const SpeedLayout &layout = bins.Layout();
    double chi2[2] = {};
    int dof[2] = {};
    for (int sp : {Nitrogen, Oxygen}) {
        const double m = sp == Nitrogen ? 28 : 32, n = double(snapshots) * bins.Molecules(sp);
        const auto above = [&](double v) { return n * std::exp(-m * v * v / (2 * kt)); };  // speeds expected beyond v
        // Groups of bins from the left, each closed once it expects 5 and
        // leaves 5 to the rest; the last takes what is left, beyond the top
        // included.
        double observed = 0, expected = 0;
        for (int b = 0; b <= layout.Bins; ++b) {
            const double lo = b * layout.Width, hi = lo + layout.Width;
            observed += double(bins.Total(sp, b));
            expected += b < layout.Bins ? above(lo) - above(hi) : above(lo);
            if (b == layout.Bins || (expected >= 5 && above(hi) >= 5)) {
                chi2[sp] += (observed - expected) * (observed - expected) / expected;
                ++dof[sp];
                observed = expected = 0;
            }
        }
        --dof[sp];
    }
    qInfo("T %.1f K; chi-square N2 %.1f for %d degrees of freedom, O2 %.1f for %d", kt / BoltzmannScale, chi2[0], dof[0], chi2[1],
          dof[1]);
    for (int sp : {Nitrogen, Oxygen}) {
        // The level: the snapshots of one molecule are not quite
        // independent, so the bound is twice the 99.9 % point of chi-square
        // (about dof + 3.1 sqrt(2 dof) for these dof; over 300 seeds the
        // largest was 0.6 of it). A gas without collisions keeps the speeds
        // it was drawn with, between 0.4 and 1 times the nominal speed: a
        // chi-square of 50 to 500 times its degrees of freedom, 12 times the
        // bound at the least over those seeds.
        const double bound = 2 * (dof[sp] + 3.1 * std::sqrt(2.0 * dof[sp]));
        if (collide)
            QVERIFY2(chi2[sp] < bound, qPrintable(QStringLiteral("%1 over %2").arg(chi2[sp]).arg(bound)));
        else
            QVERIFY2(chi2[sp] > 5 * bound, qPrintable(QStringLiteral("%1 under %2").arg(chi2[sp]).arg(5 * bound)));
    }
}

void TestSpeedBins::bins_csv()
{
    HandGas(Chosen);
    SpeedBins bins;
    bins.Take(0);
    const QByteArray csv = SpeedCsv(bins);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + 25 + 1);  // header, 24 bins and beyond, then nothing after the last "\r\n"
    QCOMPARE(lines[0], QStringLiteral("Début (px/s);Fin (px/s);N₂ (molécules);O₂ (molécules);N₂ attendu (molécules);O₂ attendu (molécules)"));
    // The figures of chosenVelocities, to 2 decimals.
    QCOMPARE(lines[1], QStringLiteral("0;10;2,00;0,00;0,03;0,02"));
    QCOMPARE(lines[11], QStringLiteral("100;110;1,00;0,00;0,27;0,14"));
    QCOMPARE(lines[25], QStringLiteral("240;;1,00;0,00;0,06;0,02"));
    QCOMPARE(lines[26], QString());

    // Bins of 2,5 px/s at 1 px/c; three snapshots: means of thirds.
    MolecSpeed = 1;
    for (int i = 1; i <= 6; ++i)
        Molecs[i].VX = Molecs[i].VY = 0;
    Molecs[6].VX = 0.25;  // 5 px/s: 5..7,5
    bins.Take(0);
    Molecs[6].VX = 0.125;  // 2,5 px/s: 2,5..5
    bins.Take(5);
    bins.Take(10);
    const QStringList slow = QString::fromUtf8(SpeedCsv(bins).mid(3)).split(QStringLiteral("\r\n"));
    QVERIFY2(slow[2].startsWith(QStringLiteral("2,5;5,0;0,00;0,67;")), qPrintable(slow[2]));
    QVERIFY2(slow[3].startsWith(QStringLiteral("5,0;7,5;0,00;0,33;")), qPrintable(slow[3]));
}

FLUXAR_TEST(TestSpeedBins)
#include "TestSpeedBins.moc"
