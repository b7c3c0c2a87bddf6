// SPDX-License-Identifier: GPL-3.0-or-later
#include "Experiment.h"

#include "Collisions.h"
#include "GasState.h"
#include "KineticTheory.h"
#include "Parameters.h"
#include "SettingsStore.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QTest>
#include <limits>

// The experiment alone, without a window: what a reading may count, which
// rows are marked, when a sweep stops, which rows a fit uses and how the
// window names them.
class TestExperiment : public QObject {
    Q_OBJECT
private slots:
    void init() { MesuresDureeIndex = 0; }  // 1 s
    void cleanup()
    {
        MesuresDureeIndex = 2;
        CollisionsFlag = false;
    }
    void readingsCountOnlyTheSpreadGas();
    void pressureAndIdealCheck_data();
    void pressureAndIdealCheck();
    void sweepStopsOnAnotherGas_data();
    void sweepStopsOnAnotherGas();
    void fitRowsOfOneGas_data();
    void fitRowsOfOneGas();
    void rowsText_data();
    void rowsText();
};

namespace {
// A row of count molecules of radius r at speed s in a box w px wide and
// h px high, in the fits or not.
MeasureRow Row(int count, int r, int s, double w, double h, bool in = true)
{
    MeasureRow row;
    row.Count = count;
    row.Radius = r;
    row.Speed = s;
    row.Width = w;
    row.Volume = w * h;
    row.Rate = 10;
    row.InFit = in;
    row.Pressure = 300;
    row.Temperature = 300.0 * s * s / 25;
    return row;
}
} // namespace

Q_DECLARE_METATYPE(GraphAxis)
Q_DECLARE_METATYPE(GraphValue)

void TestExperiment::readingsCountOnlyTheSpreadGas()
{
    MakeGas(2, 5, 500, 100, 61);
    Experiment e;
    QCOMPARE(TickMeter(), &e.Meter());
    QCOMPARE(TickWatch(), &e.Watch());
    for (int i = 0; i < 200; ++i)
        StepMolecs();
    // The piston moved: no reading until the gas has spread, and a row
    // taken then is marked and out of the fits.
    PCPiston = 60;
    ApplyPiston();
    LiveReading live = e.Live();
    QVERIFY(!live.Spread && live.WaitTicks == SettleWatch::SpreadTicks());
    for (int i = 0; i < 6; ++i)
        StepMolecs();
    live = e.Live();
    QCOMPARE(live.Measure.Ticks, std::int64_t(0));
    QVERIFY(e.Record());
    QVERIFY(!e.Rows()[0].Spread && e.Rows()[0].Seconds == 0.3 && e.Rows()[0].Marked() && !e.Rows()[0].InFit);
    // A time jump spreads it like 50 s of animation; then 10 ticks counted.
    QVERIFY(live.WaitTicks < TimeJumpTicks);
    TimeJump();
    live = e.Live();
    QVERIFY(live.Spread);
    QCOMPARE(live.Measure.Ticks, std::int64_t(20));  // the whole second: the jump ran past the spread
    PCPiston = 50;
    ApplyPiston();
    QVERIFY(!e.Live().Spread);
    for (std::int64_t t = e.Watch().TicksLeft() + 10; t > 0; --t)
        StepMolecs();
    live = e.Live();
    QVERIFY(live.Spread && !live.Complete());
    QCOMPARE(live.Measure.Ticks, std::int64_t(10));
    QVERIFY(e.Record());
    QVERIFY(e.Rows()[1].Spread && e.Rows()[1].Seconds == 0.5 && e.Rows()[1].Asked == 1.0 && !e.Rows()[1].InFit);
    // Molecules added do not unsettle the gas: the measurement restarts,
    // the wait does not.
    SetMolecCount(400);
    StepMolecs();
    live = e.Live();
    QVERIFY(live.Spread);
    QCOMPARE(live.Measure.Ticks, std::int64_t(1));
}

void TestExperiment::pressureAndIdealCheck_data()
{
    QTest::addColumn<bool>("collisions");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("allowance");
    // 500 molecules of radius 2 at 5 px/c. Without collisions each keeps
    // its velocity and hits every 2 (L - |vy|) / |vy| ticks on average (the
    // step's early turn), giving 2 m |vy| each time: P A / (N k T) is
    // sum m vy^2 L / (L - |vy|) over sum 1/2 m v^2, about 1,4 for the
    // drawn gas, worked out below from the molecules themselves; the
    // orbits' whole ticks leave it a few thousandths off.
    QTest::newRow("no collisions") << false << 563 << 389 << 0.003;
    // With collisions, full screen: 1, and a hair more, (pi / 2) n d^2 =
    // 0.0065 for hard disks and the early turn, |vy| / L = 0.3 %.
    QTest::newRow("collisions, full screen") << true << 1920 << 1080 << 0.012;
}

// Rows of 30 s back to back: their pressure, temperature and Z against
// kinetic theory worked out here, independently of the meter.
void TestExperiment::pressureAndIdealCheck()
{
    QFETCH(bool, collisions);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, allowance);
    const std::uint64_t seed = 9090;
    MakeGas(2, 5, 0, 100, seed);
    SceneW = w;
    SceneH = h;
    BoxRight = w - WallThickness;
    PistonY = h - WallThickness;
    ComputeBounds();
    for (int i = 0; i < 500; ++i)
        AddMolec();
    CollisionsFlag = collisions;
    MesuresDureeIndex = 3;  // 30 s
    Experiment e;
    const double reach = MaxX - MinX, height = MaxY - MinY;
    Extended energy = 0, wall = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        const Extended vx = Molecs[i].VX, vy = ext::Fabs(Molecs[i].VY), m = i <= NbAzote ? 28 : 32;
        energy += m * (vx * vx + vy * vy) / 2;
        wall += m * vy * vy * height / (height - vy);
    }
    // 1/2 m v^2 per molecule in K: times 20^2 / 280.
    const double kelvin = double(energy / NbMolecs * 400 / 280);
    const double expected = collisions ? 1.0 : double(wall / energy);
    for (int t = 0; t < 3000; ++t)
        StepMolecs();
    QVERIFY(e.Live().Spread);
    constexpr int rows = 12;
    for (int k = 0; k < rows; ++k) {
        for (int t = 0; t < 600; ++t)
            StepMolecs();
        QVERIFY(e.Record());
    }
    double z = 0, sigma = 0;
    for (const MeasureRow &row : e.Rows()) {
        QCOMPARE(row.Collisions, collisions);
        QCOMPARE(row.Seconds, 30.0);
        QVERIFY2(std::abs(row.Temperature - kelvin) < 1e-9 * kelvin, qPrintable(QString::number(row.Temperature)));
        // N k T / A, with A the area the centres reach.
        QVERIFY(std::abs(row.PressureTheory - 500 * 280 * kelvin / (reach * height)) < 1e-9 * row.PressureTheory);
        QVERIFY(std::abs(row.Pressure - row.Momentum * 400 / (600 * reach)) < 1e-9 * row.Pressure);
        QVERIFY(std::abs(row.ZSigma * row.PressureTheory - row.PressureSigma) < 1e-9 * row.PressureSigma);
        z += row.Z / rows;
        sigma += row.ZSigma / rows;
    }
    const double error = sigma / std::sqrt(double(rows));
    qInfo("P A / (N k T) over %d rows of 30 s: %.4f +- %.4f (one row +- %.4f); expected %.4f", rows, z, error, sigma, expected);
    QVERIFY2(std::abs(z - expected) < allowance + 4 * error, qPrintable(QStringLiteral("%1 vs %2").arg(z).arg(expected)));
}

void TestExperiment::sweepStopsOnAnotherGas_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("stop");
    QTest::newRow("count") << 0 << int(SweepStop::Count);
    QTest::newRow("size") << 1 << int(SweepStop::Radius);
    QTest::newRow("speed") << 2 << int(SweepStop::Speed);
    QTest::newRow("drawn anew") << 3 << int(SweepStop::Box);
    QTest::newRow("another scene") << 4 << int(SweepStop::Box);
    QTest::newRow("collisions switched") << 5 << int(SweepStop::Collisions);
}

void TestExperiment::sweepStopsOnAnotherGas()
{
    QFETCH(int, change);
    QFETCH(int, stop);
    MakeGas(2, 10, 200, 80, 62);
    Experiment e;
    QVERIFY(e.StartSweep());
    QVERIFY(!e.StartSweep());  // one at a time
    int ticks = 0;
    while (e.Rows().size() < 3 && ticks++ < 100000) {
        StepMolecs();
        e.Update();
    }
    switch (change) {
    case 0: SetMolecCount(250); break;
    case 1: SetMolecSize(3); break;
    case 2: SetMolecSpeed(15); break;
    case 3: RegenerateMolecs(); break;
    case 4: SceneH = 420; ApplyPiston(); break;
    case 5: CollisionsFlag = true; break;
    }
    StepMolecs();
    QVERIFY(!e.Update());
    QVERIFY(!e.Sweeping());
    QCOMPARE(int(e.LastStop()), stop);
    QCOMPARE(PCPiston, 80);
    QCOMPARE(int(e.Rows().size()), 3);
    QVERIFY(!Experiment::StopText(e.LastStop()).isEmpty());
}

void TestExperiment::fitRowsOfOneGas_data()
{
    QTest::addColumn<std::vector<MeasureRow>>("rows");
    QTest::addColumn<GraphAxis>("axis");
    QTest::addColumn<std::vector<int>>("used");
    QTest::addColumn<GraphValue>("value");
    // A sweep of 500 molecules, then of 300 after the count changed.
    const std::vector<MeasureRow> twoGases = {Row(500, 2, 5, 523, 349), Row(500, 2, 5, 523, 300), Row(500, 2, 5, 523, 250),
                                              Row(300, 2, 5, 523, 349), Row(300, 2, 5, 523, 300)};
    QTest::newRow("against V: the last gas") << twoGases << GraphAxis::Volume << std::vector<int>{3, 4} << GraphValue::Rate;
    QTest::newRow("against 1/V: the same") << twoGases << GraphAxis::InverseVolume << std::vector<int>{3, 4} << GraphValue::Rate;
    // Against the count, the same volume: rows 0 and 3 (h 349) are not the
    // last; rows 1 and 4 (h 300) are.
    QTest::newRow("against the count: same volume") << twoGases << GraphAxis::Count << std::vector<int>{1, 4} << GraphValue::Rate;
    std::vector<MeasureRow> out = twoGases;
    out[4].InFit = false;  // the last row left out: the gas of row 3 leads
    QTest::newRow("a row left out does not lead") << out << GraphAxis::Count << std::vector<int>{0, 3} << GraphValue::Rate;
    QTest::newRow("nor is fitted") << out << GraphAxis::Volume << std::vector<int>{3} << GraphValue::Rate;
    // Speeds at one volume and count; a larger radius is another gas.
    const std::vector<MeasureRow> speeds = {Row(500, 2, 3, 523, 349), Row(500, 2, 5, 523, 349), Row(500, 5, 7, 523, 349),
                                            Row(500, 2, 7, 523, 349), Row(400, 2, 10, 523, 349)};
    QTest::newRow("against the speed: same count") << speeds << GraphAxis::Speed << std::vector<int>{4} << GraphValue::Rate;
    std::vector<MeasureRow> speeds4(speeds.begin(), speeds.end() - 1);
    QTest::newRow("against the speed: same radius") << speeds4 << GraphAxis::Speed << std::vector<int>{0, 1, 3} << GraphValue::Rate;
    // Another window width: another gas against V (its b differs).
    const std::vector<MeasureRow> widths = {Row(500, 2, 5, 523, 349), Row(500, 2, 5, 600, 349), Row(500, 2, 5, 600, 300)};
    QTest::newRow("another width") << widths << GraphAxis::Volume << std::vector<int>{1, 2} << GraphValue::Rate;
    MeasureRow none = Row(500, 2, 5, 523, 349);
    none.Rate = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no rate") << std::vector<MeasureRow>{Row(500, 2, 5, 523, 300), none} << GraphAxis::Volume << std::vector<int>{0} << GraphValue::Rate;
    QTest::newRow("all left out") << std::vector<MeasureRow>{Row(500, 2, 5, 523, 300, false)} << GraphAxis::Volume << std::vector<int>{} << GraphValue::Rate;
    // Collisions switched: another gas, whatever the axis.
    std::vector<MeasureRow> colliding = twoGases;
    colliding[4].Collisions = true;
    QTest::newRow("collisions: the last gas") << colliding << GraphAxis::Volume << std::vector<int>{4} << GraphValue::Rate;
    QTest::newRow("collisions, against the count") << colliding << GraphAxis::Count << std::vector<int>{4} << GraphValue::Rate;
    // A row kept before the pressure was measured has none: out of a fit
    // of the pressure, in one of the rate.
    std::vector<MeasureRow> older = twoGases;
    older[4].Pressure = older[4].Temperature = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("pressure: rows with one") << older << GraphAxis::Volume << std::vector<int>{3} << GraphValue::Pressure;
    QTest::newRow("rate: every row") << older << GraphAxis::Volume << std::vector<int>{3, 4} << GraphValue::Rate;
    // Against the temperature: the speeds of one volume, count and radius,
    // and only rows with a temperature.
    QTest::newRow("against T: same count") << speeds << GraphAxis::Temperature << std::vector<int>{4} << GraphValue::Pressure;
    std::vector<MeasureRow> noTemperature = speeds4;
    noTemperature[2].Temperature = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("against T: same radius, with T") << noTemperature << GraphAxis::Temperature << std::vector<int>{0, 1, 3}
                                                    << GraphValue::Rate;
    noTemperature[3].Temperature = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("against T: the last with T leads") << noTemperature << GraphAxis::Temperature << std::vector<int>{0, 1}
                                                      << GraphValue::Rate;
}

void TestExperiment::fitRowsOfOneGas()
{
    QFETCH(std::vector<MeasureRow>, rows);
    QFETCH(GraphAxis, axis);
    QFETCH(std::vector<int>, used);
    QFETCH(GraphValue, value);
    QCOMPARE(FitRows(rows, axis, value), used);
}

void TestExperiment::rowsText_data()
{
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << std::vector<int>{3} << QStringLiteral("ligne 4");
    QTest::newRow("a run") << std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9} << QStringLiteral("lignes 3 à 10");
    QTest::newRow("runs and single rows") << std::vector<int>{0, 2, 4, 5, 6, 7} << QStringLiteral("lignes 1, 3, 5 à 8");
    QTest::newRow("two in a row") << std::vector<int>{0, 1, 5} << QStringLiteral("lignes 1, 2, 6");
    QTest::newRow("none") << std::vector<int>{} << QString();
}

void TestExperiment::rowsText()
{
    QFETCH(std::vector<int>, rows);
    QTEST(RowsText(rows), "text");
}

FLUXAR_TEST(TestExperiment)
#include "TestExperiment.moc"
