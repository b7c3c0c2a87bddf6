// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasFixtures.h"
#include "Parameters.h"
#include "Population.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QTest>
#include <array>
#include <cmath>

// Checks how molecules are drawn, counted, placed and rescaled when the count, size, speed or
// piston changes. The population code works on globals, so init resets them, attaches a recording
// window and seeds the generator first. A test then usually lays out a box, sets MolecSpeed, calls
// the function under test and compares the globals, the stored bytes or the window's log of steps.
// Tests that must see the draws themselves switch to the scripted source after their setup, and
// cleanup detaches it again.
class TestPopulation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addMolecDrawsInOrder();
    void addMolecInDegenerateRanges_data();
    void addMolecInDegenerateRanges();
    void newMoleculesStayInTheirRanges();
    void speciesFollowNumbering();
    void regenerateKeepsCountAndPlacesPiston();
    void indexOperations_data();
    void indexOperations();
    void countChangeKeepsSurvivors();
    void sameCountStillRedraws();
    void speedChangeRescalesVelocities();
    void slowerSpeedStrandsNoMolecule();
    void sizeChangeMayInvertTheRange();

private:
    ScriptedRandom FScript;
    RecordingWindow FWindow;
};

void TestPopulation::init()
{
    ResetGasState();
    // Qt runs init before each data row as well, so a fresh script and window keep one row's log
    // out of the next row's comparison.
    FScript = ScriptedRandom();
    FWindow = RecordingWindow();
    SetGasWindow(&FWindow);
    RandSeed(1234);
}

void TestPopulation::cleanup()
{
    // The source and the window are members of this object, so the gas code must let go of them
    // before another test class runs.
    SetRandomSource(nullptr);
    SetGasWindow(nullptr);
}

void TestPopulation::addMolecDrawsInOrder()
{
    LayOutBox(563, 389, 12);  // X 32..531, Y 32..357
    MolecSpeed = 5;
    FScript.Ints = {2, 100, 200, 1, 1, 2};  // phase, X, Y, then the sign: 0, 0, +1
    FScript.Reals = {0.5, 0.75};          // speed factor, VX
    SetRandomSource(&FScript);
    AddMolec();

    QCOMPARE(FScript.Log, QStringList({"R(4)", "R", "R(499)", "R(325)", "R", "R(3)", "R(3)", "R(3)"}));
    QCOMPARE(NbMolecs, 1);
    QCOMPARE(NbAzote, 0);
    const TMolec &m = Molecs[1];
    QCOMPARE(int(m.Phase), 2);
    QCOMPARE(double(m.X), 132.0);
    QCOMPARE(double(m.Y), 232.0);
    // Worked by hand, as 6-byte reals (exponent + 129, then the 39 fraction
    // bits from the lowest byte, sign on top): speed factor 0.5 * 0.6 + 0.4
    // = 0.7; VX = (5 * 0.75 * 2 - 5) * 0.7 = 1.75; VY = +sqrt(25 - 1.75^2)
    // * 0.7 = 3.27862394915...
    using Bytes = std::array<std::uint8_t, 6>;
    QCOMPARE(SpeedFactor.Bytes(), (Bytes{0x80, 0x33, 0x33, 0x33, 0x33, 0x33}));
    QCOMPARE(m.VX.Bytes(), (Bytes{0x81, 0x00, 0x00, 0x00, 0x00, 0x60}));
    QCOMPARE(m.VY.Bytes(), (Bytes{0x82, 0x61, 0x8B, 0xF9, 0xD4, 0x51}));
}

void TestPopulation::addMolecInDegenerateRanges_data()
{
    QTest::addColumn<int>("sceneW");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("laidOut");
    QTest::addColumn<int>("expectX");
    // 40 + 2 * 12 = 64: the range shrinks to MinX alone.
    QTest::newRow("single value") << 64 << 12 << true << 32;
    // MaxX = 50 - 20 - 12 = 18 lies below MinX = 32, and X still has to come out as MinX.
    QTest::newRow("inverted by a narrow scene") << 50 << 12 << true << 32;
    QTest::newRow("before the first layout") << 0 << 12 << false << 12;
}

void TestPopulation::addMolecInDegenerateRanges()
{
    QFETCH(int, sceneW);
    QFETCH(int, radius);
    QFETCH(bool, laidOut);
    if (laidOut) {
        LayOutBox(sceneW, 300, radius);
    } else {
        MolecRadius = radius;
        ComputeBounds();  // all box values still 0: both ranges inverted
    }
    MolecSpeed = 5;
    SetRandomSource(&FScript);
    AddMolec();
    // Entry 2 is the X draw, after the phase and the speed factor. In the narrow scene the plain
    // difference would be 18 - 32 = -14.
    QCOMPARE(FScript.Log.at(2), QStringLiteral("R(0)"));  // never a negative count
    QTEST(int(double(Molecs[1].X)), "expectX");
    // VY comes from a square root, which would give NaN if VX ever exceeded the speed.
    QVERIFY(std::isfinite(double(Molecs[1].VY)));
}

void TestPopulation::newMoleculesStayInTheirRanges()
{
    LayOutBox(563, 389, 12);
    MolecSpeed = 40;
    for (int i = 1; i <= 500; ++i) {
        AddMolec();
        const TMolec &m = Molecs[i];
        const Extended k = SpeedFactor, s = MolecSpeed, vx = m.VX, vy = m.VY;
        QVERIFY(k >= Extended(2) / 5 && k < 1);
        QVERIFY(m.Phase < 4);
        const double x = double(m.X), y = double(m.Y);
        QVERIFY(x == std::floor(x) && x >= MinX && x < MaxX);
        QVERIFY(y == std::floor(y) && y >= MinY && y < MaxY);
        QVERIFY(vx >= -k * s - 1e-9 && vx < k * s + 1e-9);
        QVERIFY(std::fabs(double(ext::Fabs(vy) - k * ext::Sqrt(s * s - vx * vx))) < 1e-9);
    }
    QCOMPARE(NbMolecs, 500);
    QCOMPARE(NbAzote, 400);
}

void TestPopulation::speciesFollowNumbering()
{
    // Entry n is 4 * n div 5, the count expected with n molecules; entry 0 is only there so that
    // the index equals n.
    const int azote[] = {0, 0, 1, 2, 3, 4, 4, 5, 6, 7, 8};
    for (int n = 1; n <= 10; ++n) {
        AddMolec();
        QCOMPARE(NbAzote, azote[n]);
    }
    // Removal must follow the same rule as adding: 4 * 9 div 5 = 7.
    RemoveMolec();
    QCOMPARE(NbMolecs, 9);
    QCOMPARE(NbAzote, 7);
}

void TestPopulation::regenerateKeepsCountAndPlacesPiston()
{
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    for (int i = 0; i < 300; ++i)
        AddMolec();
    // As the layout leaves it: piston at the bottom while the molecules are drawn.
    PistonY = SceneH - WallThickness;
    ComputeBounds();
    PCPiston = 50;
    // The new percentage takes effect only in here, after the drawing: 369 * 50 div 100 = 184, so
    // MaxY becomes 184 - 12 = 172.
    RegenerateMolecs();
    QCOMPARE(NbMolecs, 300);
    QCOMPARE(PistonY, 184);
    int onTheLine = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        QVERIFY(Molecs[i].Y <= MaxY);
        // Y was drawn from 32..356, and the 185 of those 325 values from 172 up end on the line,
        // so about 171 of 300 are expected.
        onTheLine += Molecs[i].Y == MaxY;
    }
    // Drawn over the full height, about half start on the piston's line.
    QVERIFY2(onTheLine > 100 && onTheLine < 200, qPrintable(QString::number(onTheLine)));
}

void TestPopulation::indexOperations_data()
{
    QTest::addColumn<int>("which");  // 0 count, 1 size, 2 speed
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("value");  // the count, radius or speed it applies
    QTest::addColumn<QStringList>("steps");
    // An index outside the table is pulled to its nearest end before it is stored or shown. The
    // maximum is half the count, rounded down: 5 gives 2.
    QTest::newRow("count below") << 0 << -3 << 0 << 5 << QStringList{"select count 0", "stop", "draw", "max 2", "start"};
    QTest::newRow("count above") << 0 << 99 << 15 << 500 << QStringList{"select count 15", "stop", "draw", "max 250", "start"};
    QTest::newRow("count 100") << 0 << 9 << 9 << 100 << QStringList{"select count 9", "stop", "draw", "max 50", "start"};
    // Only a size change has the "scale" step, and only a count change sets the counter's maximum.
    QTest::newRow("size above") << 1 << 16 << 15 << 50 << QStringList{"select size 15", "stop", "scale", "draw", "start"};
    QTest::newRow("speed above") << 2 << 11 << 10 << 40 << QStringList{"select speed 10", "stop", "draw", "start"};
    QTest::newRow("speed below") << 2 << -1 << 0 << 1 << QStringList{"select speed 0", "stop", "draw", "start"};
}

void TestPopulation::indexOperations()
{
    QFETCH(int, which);
    QFETCH(int, index);
    QFETCH(int, stored);
    QFETCH(int, value);
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    switch (which) {
    case 0:
        SetNbIndex(index);
        QCOMPARE(NbMolecsIndex, stored);
        QCOMPARE(NbMolecs, value);
        QCOMPARE(ImpactMax, FWindow.CounterMax);  // the "max" step of the table
        break;
    case 1:
        SetSizeIndex(index);
        QCOMPARE(SizeMolecsIndex, stored);
        QCOMPARE(MolecRadius, value);
        QCOMPARE(MinX, 20 + value);
        break;
    default:
        SetSpeedIndex(index);
        QCOMPARE(SpeedMolecsIndex, stored);
        QCOMPARE(double(MolecSpeed), double(value));
    }
    // The whole log is compared, so a missing, extra or misplaced step fails, and so would any
    // step logged by LayOutBox.
    QTEST(FWindow.Log, "steps");
}

void TestPopulation::countChangeKeepsSurvivors()
{
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    SetNbIndex(15);
    QCOMPARE(NbMolecs, 500);
    TMolec first[6];
    std::copy(Molecs + 1, Molecs + 6, first + 1);
    // Molecules go from the high numbers down, so 1 to 5 must survive both the cut to 5 and the
    // growth to 10 untouched.
    SetNbIndex(0);
    QCOMPARE(NbMolecs, 5);
    QCOMPARE(NbAzote, 4);
    SetNbIndex(1);
    QCOMPARE(NbMolecs, 10);
    QCOMPARE(NbAzote, 8);  // molecule 5 is nitrogen now
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(Molecs[i].X.Bytes(), first[i].X.Bytes());
        QCOMPARE(Molecs[i].Y.Bytes(), first[i].Y.Bytes());
        QCOMPARE(Molecs[i].VX.Bytes(), first[i].VX.Bytes());
        QCOMPARE(Molecs[i].VY.Bytes(), first[i].VY.Bytes());
        QCOMPARE(Molecs[i].Phase, first[i].Phase);
    }
}

void TestPopulation::sameCountStillRedraws()
{
    LayOutBox(563, 389, 12);
    SetNbIndex(7);
    FWindow.Log.clear();
    // Installed only after the first SetNbIndex, so that the script's log would show draws made by
    // the second call alone.
    SetRandomSource(&FScript);
    SetNbIndex(7);
    QVERIFY(FScript.Log.isEmpty());
    QCOMPARE(FWindow.Log, QStringList({"select count 7", "stop", "draw", "max 25", "start"}));
}

void TestPopulation::speedChangeRescalesVelocities()
{
    LayOutBox(563, 389, 12);
    MolecSpeed = 5;
    SetNbIndex(3);
    Real48 vx[21], vy[21];
    for (int i = 1; i <= 20; ++i) {
        vx[i] = Molecs[i].VX;
        vy[i] = Molecs[i].VY;
    }
    SetSpeedIndex(10);  // 5 -> 40: times 8, exact
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(double(Molecs[i].VX), double(vx[i]) * 8);
        QCOMPARE(double(Molecs[i].VY), double(vy[i]) * 8);
    }
    SetSpeedIndex(4);  // 40 -> 5: times 0.125
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(Molecs[i].VX.Bytes(), vx[i].Bytes());
        QCOMPARE(Molecs[i].VY.Bytes(), vy[i].Bytes());
    }
    // 5 -> 7 uses the ratio rounded to a 6-byte real first.
    SetSpeedIndex(5);
    const Extended ratio = Real48(Extended(7) / 5).Load();
    QCOMPARE(Molecs[1].VX.Bytes(), Real48(vx[1] * ratio).Bytes());
}

void TestPopulation::slowerSpeedStrandsNoMolecule()
{
    // Piston at its highest: MinY = MaxY = 32. At 40 px a tick a molecule
    // turned round at the top bound stands a whole step above it.
    LayOutBox(563, 389, 12, 5);
    MolecSpeed = 40;
    SetNbIndex(0);
    // Replaces the first of the five drawn molecules. The step to 32 - 40 = -8 passes the top
    // bound, so it is taken the other way, to 72.
    PlaceMolec(1, 100, 32, 0, -40);
    StepMolecs();
    QCOMPARE(double(Molecs[1].Y), 72.0);
    // From 72 it would need at least 40 ticks at 1 px to get back to the bound, so the speed
    // change itself must put it there.
    SetSpeedIndex(0);  // 1 px a tick
    QCOMPARE(double(Molecs[1].Y), 32.0);
    QCOMPARE(double(Molecs[1].VY), 1.0);
    for (int i = 0; i < 10; ++i) {
        StepMolecs();
        QVERIFY(std::fabs(double(Molecs[1].Y) - 32.0) <= 1.0 + 1e-9);
    }
}

void TestPopulation::sizeChangeMayInvertTheRange()
{
    LayOutBox(563, 389, 10, 5);
    SetNbIndex(3);
    // 369 * 5 div 100 = 18 would leave no room for a molecule, so the piston is held at 20 + 2 *
    // 10 = 40.
    QCOMPARE(PistonY, 40);
    SetSizeIndex(15);  // radius 50 with the piston at its highest
    // The size change leaves the piston at 40, so the bounds cross: 20 + 50 = 70 and 40 - 50 =
    // -10.
    QCOMPARE(MinY, 70);
    QCOMPARE(MaxY, -10);
    QVERIFY(MaxY < MinY);
    for (int i = 1; i <= NbMolecs; ++i)
        QCOMPARE(double(Molecs[i].Y), 70.0);  // below the minimum: the minimum wins
    // 20 percent alone gives 73 and a MaxY of 23, still below 70, so the repair depends on the
    // piston being held lower than the percentage asks.
    PCPiston = 20;
    ApplyPiston();  // moving the piston repairs it
    QVERIFY(MaxY >= MinY);
}

FLUXAR_TEST(TestPopulation)
#include "TestPopulation.moc"
