// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"
#include "GasFixtures.h"
#include "Parameters.h"
#include "Population.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QTest>
#include <cstring>

class TestSettleWatch : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        ResetGasState();
        SetGasWindow(nullptr);
    }
    void cleanup()
    {
        SetTickWatch(nullptr);
        CollisionsFlag = false;
    }
    void spreadTime_data();
    void spreadTime();
    void spreadTimeWithCollisions_data();
    void spreadTimeWithCollisions();
    void whichChangesUnsettle_data();
    void whichChangesUnsettle();
    void fasterGasSpreadsSooner();
    void sampledByTheTickAndOnlyReads();
};

void TestSettleWatch::spreadTime_data()
{
    QTest::addColumn<int>("pc");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QList<double>>("vy");
    QTest::addColumn<int>("ticks");
    // Scene 563 x 389, radius 2: L = 369 * pc div 100 - 20 - 4 px; three
    // round trips of 2L, 6L px, at the tenth's |VY|.
    // Ten molecules, |VY| 1..10: the tenth is the second slowest, 2;
    // 6 x 345 / 2.
    const QList<double> ten = {-1, 2, -3, 4, 5, -6, 7, 8, -9, 10};
    QTest::newRow("tenth of ten") << 100 << 10.0 << ten << 1035;
    // pc 50: PistonY 184, L = 160: 6 x 160 / 2.
    QTest::newRow("piston half-way") << 50 << 10.0 << ten << 480;
    // Fewer than ten: the slowest, 2.5: 6 x 345 / 2.5.
    QTest::newRow("five") << 100 << 6.0 << QList<double>{4, -3, 5, 2.5, -6} << 828;
    // The tenth, 0.5, is below a fifth of the speed 5: 1 px/tick instead.
    QTest::newRow("nearly horizontal") << 100 << 5.0 << QList<double>{0.1, -0.5, 3, 3, 4, -4, 4, 5, 5, 5} << 2070;
    // Eleven: the tenth is still the second slowest, 7; 2070 / 7 = 295.7,
    // and a part of a tick is a whole one.
    QTest::newRow("rounded up") << 100 << 20.0 << QList<double>{12, -7, 9, 10, -11, 12, 13, 14, 15, 16, 6.5} << 296;
    QTest::newRow("no molecule") << 100 << 5.0 << QList<double>{} << 0;
}

void TestSettleWatch::spreadTime()
{
    QFETCH(int, pc);
    QFETCH(double, speed);
    QFETCH(QList<double>, vy);
    LayOutBox(563, 389, 2, pc);
    MolecSpeed = speed;
    NbMolecs = int(vy.size());
    for (int i = 0; i < vy.size(); ++i)
        PlaceMolec(i + 1, 100, 100, 0, vy[i]);
    QTEST(int(SettleWatch::SpreadTicks()), "ticks");
    SettleWatch watch;
    QTEST(int(watch.TicksLeft()), "ticks");
    // A box one molecule high has nothing to spread into.
    PCPiston = 5;
    ApplyPiston();
    QCOMPARE(MaxY, MinY);
    QCOMPARE(SettleWatch::SpreadTicks(), std::int64_t(0));
}

void TestSettleWatch::spreadTimeWithCollisions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ticks");
    // Scene 563 x 389, radius 5, piston at 100: box 523 x 349 px, L = 339;
    // every molecule at (3, 4), speed 5. Collision rate n d sqrt(2) 5 with
    // d = 10; spread 5 / rate + 2 x 339 / 5; without collisions 6 x 339 / 4
    // = 508.5.
    // 200 molecules: rate 0.0774797, 64.53 + 135.6 = 200.13.
    QTest::newRow("dense: collisions") << 200 << 201;
    // 20: rate 0.00774797, 645.33 + 135.6 = 780.9: the plain time is shorter.
    QTest::newRow("thin: as without") << 20 << 509;
}

void TestSettleWatch::spreadTimeWithCollisions()
{
    QFETCH(int, count);
    LayOutBox(563, 389, 5, 100);
    MolecSpeed = 5;
    NbMolecs = count;
    for (int i = 1; i <= count; ++i)
        PlaceMolec(i, 100, 100, 3, i % 2 ? 4 : -4);
    CollisionsFlag = true;
    QTEST(int(SettleWatch::SpreadTicks()), "ticks");
    CollisionsFlag = false;
    QCOMPARE(int(SettleWatch::SpreadTicks()), 509);
}

void TestSettleWatch::whichChangesUnsettle_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("unsettles");
    QTest::newRow("piston") << 0 << true;
    QTest::newRow("molecules added") << 1 << false;
    QTest::newRow("molecules removed") << 2 << false;
    QTest::newRow("drawn anew") << 3 << true;
    QTest::newRow("larger molecules") << 4 << true;
    QTest::newRow("faster") << 5 << false;
    QTest::newRow("another box") << 6 << true;
    QTest::newRow("removed then as many added") << 7 << true;  // not the same molecules
    QTest::newRow("collisions switched on") << 8 << true;
}

void TestSettleWatch::whichChangesUnsettle()
{
    QFETCH(int, change);
    QFETCH(bool, unsettles);
    RandSeed(4242);
    LayOutBox(563, 389, 2, 80);
    MolecSpeed = 5;
    for (int i = 0; i < 20; ++i)
        AddMolec();
    SettleWatch watch;
    SetTickWatch(&watch);
    QVERIFY(!watch.Spread() && watch.TicksLeft() > 0);
    while (!watch.Spread())
        StepMolecs();
    QCOMPARE(watch.Disturbances(), std::uint64_t(0));
    switch (change) {
    case 0: PCPiston = 60; ApplyPiston(); break;
    case 1: SetMolecCount(30); break;
    case 2: SetMolecCount(10); break;
    case 3: RegenerateMolecs(); break;
    case 4: SetMolecSize(5); break;
    case 5: SetMolecSpeed(10); break;
    case 6: LayOutBox(463, 389, 2, 80); break;
    case 7: SetMolecCount(10); SetMolecCount(20); break;
    case 8: CollisionsFlag = true; break;
    }
    watch.Look();  // seen at once, without a tick
    QCOMPARE(watch.Spread(), !unsettles);
    QCOMPARE(watch.Disturbances(), std::uint64_t(unsettles));
    if (unsettles)
        QCOMPARE(watch.TicksLeft(), SettleWatch::SpreadTicks());
    StepMolecs();
    QCOMPARE(watch.Disturbances(), std::uint64_t(unsettles));  // seen once
}

void TestSettleWatch::fasterGasSpreadsSooner()
{
    RandSeed(99);
    LayOutBox(563, 389, 2, 100);
    MolecSpeed = 5;
    for (int i = 0; i < 50; ++i)
        AddMolec();
    SettleWatch watch;
    SetTickWatch(&watch);
    for (int i = 0; i < 7; ++i)
        StepMolecs();
    const std::int64_t left = watch.TicksLeft();
    QVERIFY(left > 100);
    SetMolecSpeed(10);  // twice as fast: half the time left, rounded up
    watch.Look();
    QCOMPARE(watch.TicksLeft(), (left + 1) / 2);
    SetMolecSpeed(2);   // a fifth as fast: five times as long
    watch.Look();
    QCOMPARE(watch.TicksLeft(), 5 * ((left + 1) / 2));
    QCOMPARE(watch.Disturbances(), std::uint64_t(0));
}

void TestSettleWatch::sampledByTheTickAndOnlyReads()
{
    // Two runs of the same gas, with and without the watch, through a
    // piston move: the molecules end bit for bit the same.
    TMolec runs[2][61];
    std::uint64_t impacts[2];
    for (int watched = 0; watched < 2; ++watched) {
        ResetGasState();
        RandSeed(777);
        LayOutBox(563, 389, 2, 100);
        MolecSpeed = 5;
        for (int i = 0; i < 60; ++i)
            AddMolec();
        SettleWatch watch;
        SetTickWatch(watched ? &watch : nullptr);
        for (int t = 0; t < 400; ++t) {
            if (t == 150) {
                PCPiston = 40;
                ApplyPiston();
            }
            StepMolecs();
        }
        QCOMPARE(watch.Ticks(), std::int64_t(watched ? 400 : 0));
        QCOMPARE(watch.Disturbances(), std::uint64_t(watched));
        std::memcpy(runs[watched], Molecs, sizeof runs[watched]);
        impacts[watched] = ImpactTotal;
        SetTickWatch(nullptr);
    }
    QVERIFY(std::memcmp(runs[0], runs[1], sizeof runs[0]) == 0);
    QCOMPARE(impacts[0], impacts[1]);
}

FLUXAR_TEST(TestSettleWatch)
#include "TestSettleWatch.moc"
