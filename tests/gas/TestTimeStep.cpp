// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"
#include "GasFixtures.h"
#include "Parameters.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QTest>

#include "AllocationCount.h"

// Checks what a tick does to positions, velocities, phases and the impact counter, and that a full
// gas neither allocates nor leaves its box. init sets the bounds and a count of one by hand, so
// the small tests only place molecules and call StepMolecs. The tests with 500 molecules replace
// those bounds through LayOutBox and fill the gas through SetNbIndex. Two of them run once without
// and once with collisions, through a global flag that cleanup clears.
class TestTimeStep : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup()
    {
        SetGasWindow(nullptr);
        // Cleared here rather than in the tests, because a failed check returns from the test at
        // once.
        CollisionsFlag = false;
    }
    void reflections_data();
    void reflections();
    void invertedRangeOscillatesAndCounts();
    void counterResetsPastTheMaximum();
    void hiddenCounterKeepsCounting();
    void hiddenCounterWraps();
    void timeJump();
    // Qt finds the rows of a test by its name plus _data, so each test sharing these rows needs
    // its own forwarder.
    void noAllocationInATick_data() { collisions_data(); }
    void noAllocationInATick();
    void moleculesNeverLeaveTheBox_data() { collisions_data(); }
    void moleculesNeverLeaveTheBox();

private:
    static void collisions_data();
    RecordingWindow FWindow;
};

void TestTimeStep::init()
{
    ResetGasState();
    FWindow = RecordingWindow();
    SetGasWindow(&FWindow);
    RandSeed(1234);  // the same molecules whichever tests ran before
    MinX = 30;
    MaxX = 540;
    MinY = 30;
    MaxY = 300;
    NbMolecs = 1;
}

void TestTimeStep::reflections_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("vx");
    QTest::addColumn<double>("vy");
    QTest::addColumn<double>("expectX");
    QTest::addColumn<double>("expectY");
    QTest::addColumn<double>("expectVX");
    QTest::addColumn<double>("expectVY");
    QTest::addColumn<int>("impacts");
    // A step that would pass a bound is taken from the old position with the velocity reversed: 32
    // - 5 = 27 is below 30, so X becomes 32 + 5 = 37.
    QTest::newRow("left wall") << 32.0 << 100.0 << -5.0 << 0.0 << 37.0 << 100.0 << 5.0 << 0.0 << 0;
    // A bound belongs to the box: landing on 540 exactly does not reverse the velocity.
    QTest::newRow("onto the right bound") << 535.0 << 100.0 << 5.0 << 0.0 << 540.0 << 100.0 << 5.0 << 0.0 << 0;
    QTest::newRow("past the right bound") << 540.0 << 100.0 << 5.0 << 0.0 << 535.0 << 100.0 << -5.0 << 0.0 << 0;
    QTest::newRow("top wall counts") << 100.0 << 31.0 << 0.0 << -3.0 << 100.0 << 34.0 << 0.0 << 3.0 << 1;
    QTest::newRow("onto the top bound") << 100.0 << 33.0 << 0.0 << -3.0 << 100.0 << 30.0 << 0.0 << -3.0 << 0;
    QTest::newRow("piston does not count") << 100.0 << 299.0 << 0.0 << 2.5 << 100.0 << 296.5 << 0.0 << -2.5 << 0;
    // Both axes turn in the same tick, at 542 and at 28, but only the top wall adds an impact.
    QTest::newRow("corner") << 538.0 << 32.0 << 4.0 << -4.0 << 534.0 << 36.0 << -4.0 << 4.0 << 1;
    QTest::newRow("free flight") << 100.0 << 100.0 << 1.25 << -0.75 << 101.25 << 99.25 << 1.25 << -0.75 << 0;
}

void TestTimeStep::reflections()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, vx);
    QFETCH(double, vy);
    PlaceMolec(1, x, y, vx, vy);
    // The phase runs from 0 to 3, so this tick has to wrap it to 0.
    Molecs[1].Phase = 3;
    StepMolecs();
    QTEST(double(Molecs[1].X), "expectX");
    QTEST(double(Molecs[1].Y), "expectY");
    QTEST(double(Molecs[1].VX), "expectVX");
    QTEST(double(Molecs[1].VY), "expectVY");
    QTEST(int(ImpactCount), "impacts");
    QCOMPARE(int(Molecs[1].Phase), 0);
}

void TestTimeStep::invertedRangeOscillatesAndCounts()
{
    MinY = 70;
    MaxY = 40;
    // 52 is both below MinY and above MaxY, yet the velocity may reverse only once, or the two
    // turns would cancel out. Each tick here counts as a top impact.
    PlaceMolec(1, 100, 50, 0, 2);
    StepMolecs();
    QCOMPARE(double(Molecs[1].Y), 48.0);
    StepMolecs();
    QCOMPARE(double(Molecs[1].Y), 50.0);
    QCOMPARE(ImpactCount, 2);
}

void TestTimeStep::counterResetsPastTheMaximum()
{
    CounterFlag = true;
    NbMolecs = 3;
    for (int i = 1; i <= 3; ++i)
        PlaceMolec(i, 100 + 50 * i, 31, 0, -3);
    // Each molecule goes to 28 and hits the top, so 49 + 3 = 52 is shown before the count is
    // reset.
    ImpactCount = 49;
    ImpactMax = 50;
    StepMolecs();
    QCOMPARE(FWindow.CounterPosition, 52);
    QCOMPARE(ImpactCount, 0);

    // At exactly the maximum the bar is full but the count carries on.
    NbMolecs = 0;
    ImpactCount = 50;
    StepMolecs();
    QCOMPARE(FWindow.CounterPosition, 50);
    QCOMPARE(ImpactCount, 50);
}

void TestTimeStep::hiddenCounterKeepsCounting()
{
    CounterFlag = false;
    PlaceMolec(1, 100, 31, 0, -3);
    // With a maximum of 0 the first impact is already past it, so the count can only grow if a
    // hidden counter is not reset.
    ImpactMax = 0;
    for (int i = 0; i < 1000; ++i)
        StepMolecs();
    QCOMPARE(FWindow.CounterUpdates, 0);
    // At 3 px a tick the impacts fall on ticks 1, 179, 357, 535, 713 and 891, six in all.
    QVERIFY(ImpactCount > 5);
    const int accumulated = ImpactCount;
    CounterFlag = true;
    NbMolecs = 0;
    StepMolecs();
    QCOMPARE(FWindow.CounterPosition, accumulated);
    QCOMPARE(ImpactCount, 0);
}

void TestTimeStep::hiddenCounterWraps()
{
    CounterFlag = false;
    NbMolecs = 3;
    for (int i = 1; i <= 3; ++i)
        PlaceMolec(i, 100 + 50 * i, 31, 0, -3);
    ImpactCount = 2147483646;
    StepMolecs();  // three impacts: 2147483646 + 3 - 2^32
    QCOMPARE(ImpactCount, -2147483647);
}

void TestTimeStep::timeJump()
{
    // Without this, SetNbIndex would keep molecule 1 as already present and draw only the other
    // 499.
    NbMolecs = 0;
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    CounterFlag = true;
    SetNbIndex(15);
    quint8 phases[501];
    for (int i = 1; i <= 500; ++i)
        phases[i] = Molecs[i].Phase;
    FWindow.Log.clear();
    FWindow.CounterUpdates = 0;
    TimeJump();
    QCOMPARE(FWindow.Log, QStringList({"stop", "start", "beep"}));
    // One update a tick makes 1000 ticks, which is 250 full cycles of four phases, so every phase
    // ends where it began.
    QCOMPARE(FWindow.CounterUpdates, 1000);
    for (int i = 1; i <= 500; ++i)
        QCOMPARE(Molecs[i].Phase, phases[i]);
}

void TestTimeStep::collisions_data()
{
    QTest::addColumn<bool>("collisions");
    QTest::newRow("plain") << false;
    QTest::newRow("collisions") << true;
}

void TestTimeStep::noAllocationInATick()
{
    QFETCH(bool, collisions);
    CollisionsFlag = collisions;
    NbMolecs = 0;
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    CounterFlag = true;
    SetNbIndex(15);
    // Read after the setup, so that only the ticks are measured.
    const long long before = AllocationCount();
    StepMolecs();
    TimeJump();
    QCOMPARE(AllocationCount(), before);
}

void TestTimeStep::moleculesNeverLeaveTheBox()
{
    QFETCH(bool, collisions);
    CollisionsFlag = collisions;
    NbMolecs = 0;
    LayOutBox(563, 389, 50, 60);
    MolecSpeed = 5;
    // Set before the count, so the molecules are drawn at the top speed of 40.
    SetSpeedIndex(10);
    SetNbIndex(15);
    for (int tick = 0; tick < 2000; ++tick) {
        StepMolecs();
        if (tick % 500 == 250) {  // the piston moves in between, as a drag would
            // At ticks 750 and 1750 the piston closes in and MaxY drops from 319 to 171, so
            // ApplyPiston must bring the molecules along before the check just below.
            PCPiston = PCPiston == 60 ? 100 : 60;
            ApplyPiston();
        }
        for (int i = 1; i <= NbMolecs; ++i) {
            const TMolec &m = Molecs[i];
            if (m.X < MinX || m.X > MaxX || m.Y < MinY || m.Y > MaxY)
                QFAIL(qPrintable(QStringLiteral("molecule %1 left the box at tick %2: %3, %4 in %5..%6, %7..%8").arg(i).arg(tick).arg(double(m.X)).arg(double(m.Y)).arg(MinX).arg(MaxX).arg(MinY).arg(MaxY)));
        }
    }
}

FLUXAR_TEST(TestTimeStep)
#include "TestTimeStep.moc"
