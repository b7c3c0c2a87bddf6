// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasFixtures.h"

#include "TestRegistry.h"

#include <QTest>

// Checks how the piston percentage becomes a piston height, how that height and the radius limit
// the molecule centres, and how molecules outside the limits are moved in. All of it passes
// through globals: LayOutBox fills the scene values and calls ApplyPiston, and the tests then read
// the piston and the limits. The clamp test writes the limits itself, which lets it try inverted
// ranges.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetGasState(); }
    void applyPiston_data();
    void applyPiston();
    void pistonBringsMoleculesIntoTheRange();
    void clampMolecs_data();
    void clampMolecs();
};

void TestGeometry::applyPiston_data()
{
    QTest::addColumn<int>("sceneH");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("pc");
    QTest::addColumn<int>("pcAfter");
    QTest::addColumn<int>("pistonY");
    QTest::addColumn<int>("minY");
    QTest::addColumn<int>("maxY");
    // (400 - 20) * 50 / 100 = 190 for the piston; the centres stay a radius of 10 away from it and
    // from the top wall at 20.
    QTest::newRow("half way") << 400 << 10 << 50 << 50 << 190 << 30 << 180;
    // 380 * 5 / 100 = 19 would lie inside the top wall, so the piston goes to 20 + 2 * 10 = 40.
    // One diameter of room is left and both limits meet at 30.
    QTest::newRow("highest, raised to one molecule") << 400 << 10 << 5 << 5 << 40 << 30 << 30;
    QTest::newRow("lowest is the layout's place") << 400 << 10 << 100 << 100 << 380 << 30 << 370;
    QTest::newRow("below range clamps to 5") << 400 << 10 << 3 << 5 << 40 << 30 << 30;
    QTest::newRow("above range clamps to 100") << 400 << 10 << 101 << 100 << 380 << 30 << 370;
    QTest::newRow("negative setting") << 400 << 10 << -7 << 5 << 40 << 30 << 30;
    // (10 - 20) * 50 div 100 = -5, truncated toward zero, then raised.
    QTest::newRow("scene lower than a wall") << 10 << 12 << 50 << 50 << 44 << 32 << 32;
    // 379 * 33 / 100 = 125.07, which gives 125.
    QTest::newRow("truncates toward zero") << 399 << 2 << 33 << 33 << 125 << 22 << 123;
}

void TestGeometry::applyPiston()
{
    QFETCH(int, sceneH);
    QFETCH(int, radius);
    QFETCH(int, pc);
    LayOutBox(563, sceneH, radius, pc);
    // ApplyPiston writes the clamped percentage back, so the global is read here and not the value
    // passed in.
    QTEST(int(PCPiston), "pcAfter");
    QTEST(int(PistonY), "pistonY");
    QTEST(int(MinY), "minY");
    QTEST(int(MaxY), "maxY");
    QCOMPARE(MinX, 20 + radius);
    QCOMPARE(MaxX, 543 - radius);
}

void TestGeometry::pistonBringsMoleculesIntoTheRange()
{
    LayOutBox(563, 400, 10);
    NbMolecs = 4;
    PlaceMolec(1, 100, 180, 1, 2);     // exactly on the new MaxY: stays
    PlaceMolec(2, 100, 180.5, 1, 2);  // half a pixel below: lifted
    PlaceMolec(3, 100, 25, 1, -2);     // above the range by more than a step: brought down
    PlaceMolec(4, 100, 300, -3, 4);    // well below: lifted, velocity kept
    PCPiston = 50;
    ApplyPiston();
    QCOMPARE(double(Molecs[1].Y), 180.0);
    QCOMPARE(double(Molecs[2].Y), 180.0);
    QCOMPARE(double(Molecs[3].Y), 30.0);
    QCOMPARE(double(Molecs[4].Y), 180.0);
    QCOMPARE(double(Molecs[4].VX), -3.0);
    QCOMPARE(double(Molecs[4].VY), 4.0);
    QCOMPARE(double(Molecs[4].X), 100.0);
}

void TestGeometry::clampMolecs_data()
{
    QTest::addColumn<int>("minX");
    QTest::addColumn<int>("maxX");
    QTest::addColumn<int>("minY");
    QTest::addColumn<int>("maxY");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("expectX");
    QTest::addColumn<double>("expectY");
    QTest::newRow("left of range") << 30 << 540 << 30 << 300 << 26.3 << 100.0 << 30.0 << 100.0;
    QTest::newRow("right and below") << 30 << 540 << 30 << 300 << 541.0 << 300.25 << 540.0 << 300.0;
    QTest::newRow("inside untouched") << 30 << 540 << 30 << 300 << 30.0 << 300.0 << 30.0 << 300.0;
    // Inverted range: below the minimum goes to the minimum, beyond the maximum to the maximum.
    QTest::newRow("inverted, between") << 30 << 540 << 70 << 40 << 100.0 << 50.0 << 100.0 << 70.0;
    // The minimum is tested first and a value moves at most once: 50 goes to 70 and is not then
    // cut to 40, while 80 passes the minimum and goes to 40.
    QTest::newRow("inverted, beyond") << 30 << 540 << 70 << 40 << 100.0 << 80.0 << 100.0 << 40.0;
    QTest::newRow("inverted x") << 60 << 20 << 30 << 300 << 10.0 << 100.0 << 60.0 << 100.0;
}

void TestGeometry::clampMolecs()
{
    QFETCH(int, minX);
    QFETCH(int, maxX);
    QFETCH(int, minY);
    QFETCH(int, maxY);
    QFETCH(double, x);
    QFETCH(double, y);
    MinX = minX;
    MaxX = maxX;
    MinY = minY;
    MaxY = maxY;
    NbMolecs = 1;
    PlaceMolec(1, x, y, 2.5, -1.5);
    Molecs[1].Phase = 3;
    ClampMolecs();
    QTEST(double(Molecs[1].X), "expectX");
    QTEST(double(Molecs[1].Y), "expectY");
    QCOMPARE(double(Molecs[1].VX), 2.5);
    QCOMPARE(double(Molecs[1].VY), -1.5);
    QCOMPARE(int(Molecs[1].Phase), 3);
}

FLUXAR_TEST(TestGeometry)
#include "TestGeometry.moc"
