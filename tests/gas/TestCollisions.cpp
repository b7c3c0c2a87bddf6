// SPDX-License-Identifier: GPL-3.0-or-later
// Molecules that collide: the bounce against figures worked out by hand,
// what a long run must keep (energy, the box, no overlap), and the gas it
// relaxes to against kinetic theory's own formulas, written out here.

#include "Collisions.h"
#include "GasFixtures.h"
#include "Parameters.h"
#include "Population.h"
#include "TimeStep.h"

#include "TestRegistry.h"
#include "TestSeed.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

class TestCollisions : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bounce_data();
    void bounce();
    void impactGivesTwiceTheMomentum();
    void plainStepUnchanged();
    void energyKept();
    void noPairLeftOverlapping();
    void equilibrium();

private:
    // Count molecules in a scene w x h, radius r, speed in px per tick,
    // collisions on; every random draw from seed.
    void MakeGas(int w, int h, int radius, int count, int speed, std::uint64_t seed);
    RecordingWindow FWindow;
};

namespace {

Extended Energy()
{
    Extended e = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
        e += (i <= NbAzote ? 28 : 32) * (vx * vx + vy * vy) / 2;
    }
    return e;
}

// FNV-1a over every molecule's bytes, the impact totals and the phases.
std::uint64_t GasHash()
{
    std::uint64_t h = 14695981039346656037ull;
    auto eat = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (int i = 1; i <= NbMolecs; ++i) {
        for (const Real48 *r : {&Molecs[i].X, &Molecs[i].Y, &Molecs[i].VX, &Molecs[i].VY})
            for (std::uint8_t b : r->Bytes())
                eat(b);
        eat(Molecs[i].Phase);
    }
    for (int k = 0; k < 8; ++k)
        eat(std::uint8_t(ImpactTotal >> (8 * k)));
    return h;
}

// GasHash after plainStepUnchanged's 10,000 ticks, from the program as it
// was before molecules could collide (104067 impacts).
constexpr std::uint64_t PlainHash = 3178094502552894906ull;

} // namespace

void TestCollisions::init()
{
    ResetGasState();
    FWindow = RecordingWindow();
    SetGasWindow(&FWindow);
}

void TestCollisions::cleanup()
{
    SetGasWindow(nullptr);
    CollisionsFlag = false;
}

void TestCollisions::MakeGas(int w, int h, int radius, int count, int speed, std::uint64_t seed)
{
    RandSeed(seed);
    LayOutBox(w, h, radius);
    MolecSpeed = speed;
    NbMolecs = 0;
    for (int i = 0; i < count; ++i)
        AddMolec();
    CollisionsFlag = true;
}

void TestCollisions::bounce_data()
{
    // a at the origin, b at (dx, dy); velocities and masses; what comes out.
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("ma");
    QTest::addColumn<double>("mb");
    QTest::addColumn<QList<double>>("before");  // vax, vay, vbx, vby
    QTest::addColumn<QList<double>>("after");
    QTest::addColumn<bool>("bounced");
    // Equal masses head on: they swap velocities.
    QTest::newRow("head on, equal") << 10.0 << 0.0 << 28.0 << 28.0 << QList<double>{3, 0, -1, 0}
                                    << QList<double>{-1, 0, 3, 0} << true;
    // 28 u at 1 against 32 u at rest: (28 - 32) / 60 and 2 * 28 / 60.
    QTest::newRow("28 against 32") << 8.0 << 0.0 << 28.0 << 32.0 << QList<double>{1, 0, 0, 0}
                                   << QList<double>{-1.0 / 15, 0, 14.0 / 15, 0} << true;
    QTest::newRow("32 against 28, upward") << 0.0 << -8.0 << 32.0 << 28.0 << QList<double>{0, -1, 0, 0}
                                           << QList<double>{0, -1.0 / 15, 0, -16.0 / 15} << true;
    // 28 u at 1 against 32 u at rest, the line of centres at 45 degrees:
    // along it, a keeps (28 - 32) / 60 of its 1/sqrt 2 and b takes 56 / 60.
    QTest::newRow("glancing, 28 against 32") << 5.0 << 5.0 << 28.0 << 32.0 << QList<double>{1, 0, 0, 0}
                                             << QList<double>{7.0 / 15, -8.0 / 15, 7.0 / 15, 7.0 / 15} << true;
    // Equal masses, the line of centres at 45 degrees to a's motion: they
    // leave at right angles, each with half of a's velocity along its line.
    QTest::newRow("glancing") << 5.0 << 5.0 << 28.0 << 28.0 << QList<double>{2, 0, 0, 0}
                              << QList<double>{1, -1, 1, 1} << true;
    // Already moving apart: left as they are.
    QTest::newRow("moving apart") << 10.0 << 0.0 << 28.0 << 32.0 << QList<double>{-1, 0, 2, 1}
                                  << QList<double>{-1, 0, 2, 1} << false;
    // Sliding past each other, no closing speed: no bounce.
    QTest::newRow("side by side") << 10.0 << 0.0 << 32.0 << 32.0 << QList<double>{0, 3, 0, 3}
                                  << QList<double>{0, 3, 0, 3} << false;
}

void TestCollisions::bounce()
{
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, ma);
    QFETCH(double, mb);
    QFETCH(QList<double>, before);
    QFETCH(QList<double>, after);
    TMolec a{0.0, 0.0, before[0], before[1], 0}, b{dx, dy, before[2], before[3], 0};
    QTEST(Bounce(a, ma, b, mb, dx, dy), "bounced");
    const double got[] = {double(a.VX), double(a.VY), double(b.VX), double(b.VY)};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(std::fabs(got[k] - after[k]) < 1e-11, qPrintable(QStringLiteral("component %1: %2, not %3").arg(k).arg(got[k]).arg(after[k])));
    // Momentum and energy as they were (to the 6-byte rounding).
    QVERIFY(std::fabs(ma * got[0] + mb * got[2] - (ma * before[0] + mb * before[2])) < 1e-9);
    QVERIFY(std::fabs(ma * got[1] + mb * got[3] - (ma * before[1] + mb * before[3])) < 1e-9);
    auto energy = [&](double vax, double vay, double vbx, double vby) {
        return ma * (vax * vax + vay * vay) + mb * (vbx * vbx + vby * vby);
    };
    QVERIFY(std::fabs(energy(got[0], got[1], got[2], got[3]) - energy(before[0], before[1], before[2], before[3])) < 1e-9);
}

void TestCollisions::impactGivesTwiceTheMomentum()
{
    LayOutBox(563, 389, 10);
    NbMolecs = 5;
    NbAzote = 4;
    for (int i = 1; i <= 5; ++i)
        PlaceMolec(i, Extended(100) * i, 200, 0, 0);
    PlaceMolec(2, 200, MinY + 1, 0, -3);  // nitrogen: 2 * 28 * 3
    PlaceMolec(5, 500, MinY + 2, 0.5, -2.5);  // oxygen: 2 * 32 * 2.5
    StepMolecs();
    QCOMPARE(ImpactTotal, std::uint64_t(2));
    QCOMPARE(double(TopMomentumTotal), 168.0 + 160.0);
    QCOMPARE(double(TopMomentumSquares), 168.0 * 168.0 + 160.0 * 160.0);
}

// Off, the tick is the one the program always had: the gas after 10,000
// ticks, bytes and impacts, hashed as the program before collisions made it.
void TestCollisions::plainStepUnchanged()
{
    MakeGas(563, 389, 12, 500, 10, 42);
    CollisionsFlag = false;
    for (int tick = 0; tick < 10000; ++tick) {
        StepMolecs();
        if (tick == 5000) {
            PCPiston = 40;
            ApplyPiston();
        }
    }
    QCOMPARE(GasHash(), std::uint64_t(PlainHash));
}

void TestCollisions::energyKept()
{
    const std::uint64_t seed = TestSeed();
    MakeGas(1920, 1080, 6, 300, 10, seed);
    const Extended start = Energy();
    std::uint64_t collisionsBefore = CollisionTotal;
    for (int tick = 0; tick < 100000; ++tick)
        StepMolecs();
    const double drift = double((Energy() - start) / start);
    qInfo("energy drift over 100000 ticks, %llu collisions: %.3g", (unsigned long long)(CollisionTotal - collisionsBefore), drift);
    QVERIFY(CollisionTotal - collisionsBefore > 100000);
    // Each bounce rounds four components to 40 bits (2^-41 relative): a
    // random walk of some 10^6 of them stays far below 1e-9.
    QVERIFY2(std::fabs(drift) < 1e-9, qPrintable(QString::number(drift)));
}

void TestCollisions::noPairLeftOverlapping()
{
    const std::uint64_t seed = TestSeed();
    // 100 molecules of radius 50 cover 40 % of a full-screen box: crowded,
    // but they fit. They are drawn at random places, overlapping: the first
    // ticks part them. From then on a tick may leave a chain of pushes
    // short of its end by a hair, never by two pixels (a fiftieth of the
    // diameter). The piston dragged up to 70 % and back, 1 % a tick, piles
    // molecules onto its face; 2 s after it stops they are apart again.
    MakeGas(1920, 1080, 50, 100, 10, seed);
    const Extended start = Energy();
    for (int tick = 0; tick < 400; ++tick) {
        if (tick >= 100 && tick < 160) {
            PCPiston = 100 - (tick < 130 ? tick - 100 : 160 - tick);
            ApplyPiston();
        }
        StepMolecs();
        const double diameter = CollisionDiameter();
        QVERIFY(diameter <= 100 && diameter > 80);
        for (int a = 1; a <= NbMolecs; ++a) {
            const Extended ax = Molecs[a].X, ay = Molecs[a].Y;
            QVERIFY(ax >= MinX && ax <= MaxX && ay >= MinY && ay <= MaxY);
            if (tick < 10 || (tick >= 100 && tick < 200))
                continue;
            for (int b = a + 1; b <= NbMolecs; ++b) {
                const Extended dx = Molecs[b].X - ax, dy = Molecs[b].Y - ay;
                const double d = double(ext::Sqrt(dx * dx + dy * dy));
                if (d < diameter - 2)
                    QFAIL(qPrintable(QStringLiteral("tick %1: %2 and %3 overlap, %4 px apart").arg(tick).arg(a).arg(b).arg(d)));
            }
        }
    }
    QVERIFY(std::fabs(double((Energy() - start) / start)) < 1e-10);
}

void TestCollisions::equilibrium()
{
    const std::uint64_t seed = TestSeed();
    // Small molecules, so that the gas is nearly ideal: hard disks of
    // diameter d give P A / (N k T) = 1 + (pi / 2) n d^2 + ..., here 1.003,
    // and the step's early turn at the walls adds about |VY| / L, 0.4 %.
    MakeGas(1920, 1080, 2, 500, 10, seed);
    for (int tick = 0; tick < 20000; ++tick)
        StepMolecs();
    // Snapshots 400 ticks apart, some four collisions per molecule between
    // two.
    const int snapshots = 100, gap = 400;
    std::vector<double> energies[2];  // 1/2 m v^2 of nitrogen, oxygen
    Extended sum[2] = {0, 0};
    // Per snapshot: <m vy^2> / <m vx^2>, and oxygen's mean energy over
    // nitrogen's; their scatter over the snapshots gives the bounds.
    std::vector<double> axes, species;
    const Extended momentum = TopMomentumTotal;
    for (int s = 0; s < snapshots; ++s) {
        for (int t = 0; t < gap; ++t)
            StepMolecs();
        Extended vx2 = 0, vy2 = 0, e[2] = {0, 0};
        for (int i = 1; i <= NbMolecs; ++i) {
            const Extended vx = Molecs[i].VX, vy = Molecs[i].VY, m = i <= NbAzote ? 28 : 32;
            vx2 += m * vx * vx;
            vy2 += m * vy * vy;
            const int kind = i <= NbAzote ? 0 : 1;
            e[kind] += m * (vx * vx + vy * vy) / 2;
            energies[kind].push_back(double(m * (vx * vx + vy * vy) / 2));
        }
        sum[0] += e[0];
        sum[1] += e[1];
        axes.push_back(double(vy2 / vx2));
        species.push_back(double((e[1] / (NbMolecs - NbAzote)) / (e[0] / NbAzote)));
    }
    const Extended kt = (sum[0] + sum[1]) / (snapshots * NbMolecs);
    // In two dimensions the speeds follow f(v) = (m v / kT) exp(-m v^2 / 2kT)
    // exactly when the energy E = 1/2 m v^2 is exponential with mean kT,
    // the same for both species: its distribution is 1 - exp(-E / kT).
    double ks[2];
    for (int kind = 0; kind < 2; ++kind) {
        std::vector<double> &e = energies[kind];
        std::sort(e.begin(), e.end());
        double d = 0;
        const double n = double(e.size());
        for (std::size_t k = 0; k < e.size(); ++k) {
            const double f = 1 - std::exp(-e[k] / double(kt));
            d = std::max({d, std::fabs(f - k / n), std::fabs(f - (k + 1) / n)});
        }
        ks[kind] = d;
    }
    // The mean, and its standard error from the means of ten batches of
    // snapshots: neighbouring snapshots still remember each other a little.
    auto meanAndError = [](const std::vector<double> &v) {
        const int batches = 10;
        const std::size_t size = v.size() / batches;
        double means[batches] = {}, m = 0, s2 = 0;
        for (int b = 0; b < batches; ++b) {
            for (std::size_t k = 0; k < size; ++k)
                means[b] += v[b * size + k] / size;
            m += means[b] / batches;
        }
        for (double x : means)
            s2 += (x - m) * (x - m) / (batches - 1);
        return std::pair<double, double>(m, std::sqrt(s2 / batches));
    };
    const auto [axesRatio, axesError] = meanAndError(axes);
    const auto [speciesRatio, speciesError] = meanAndError(species);
    const double z = double((TopMomentumTotal - momentum) * (MaxY - MinY) / (snapshots * gap * NbMolecs * kt));
    qInfo("KS distance N2 %.4f (%zu energies), O2 %.4f (%zu); O2/N2 mean energy %.4f +- %.4f; "
          "<m vy2>/<m vx2> %.4f +- %.4f; P A / N k T %.4f",
          ks[0], energies[0].size(), ks[1], energies[1].size(), speciesRatio, speciesError, axesRatio, axesError, z);
    // The level: 1.95 / sqrt(n) is the 0.1 % point of the distance for n
    // independent draws; snapshots of the same molecules are not quite
    // independent, so n is counted as a quarter of the energies.
    for (int kind = 0; kind < 2; ++kind)
        QVERIFY2(ks[kind] < 1.95 / std::sqrt(energies[kind].size() / 4.0), qPrintable(QString::number(ks[kind])));
    // Four standard errors: one run in 15,000 fails by chance.
    QVERIFY(std::fabs(speciesRatio - 1) < 4 * speciesError);
    QVERIFY(std::fabs(axesRatio - 1) < 4 * axesError);
    QVERIFY(speciesError < 0.03 && axesError < 0.03);
    QVERIFY2(std::fabs(z - 1) < 0.03, qPrintable(QString::number(z)));
}

FLUXAR_TEST(TestCollisions)
#include "TestCollisions.moc"
