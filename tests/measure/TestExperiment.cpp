// SPDX-License-Identifier: GPL-3.0-or-later
#include "Experiment.h"

#include "GasState.h"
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
    void cleanup() { MesuresDureeIndex = 2; }
    void readingsCountOnlyTheSpreadGas();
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
    return row;
}
} // namespace

Q_DECLARE_METATYPE(GraphAxis)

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

void TestExperiment::sweepStopsOnAnotherGas_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<int>("stop");
    QTest::newRow("count") << 0 << int(SweepStop::Count);
    QTest::newRow("size") << 1 << int(SweepStop::Radius);
    QTest::newRow("speed") << 2 << int(SweepStop::Speed);
    QTest::newRow("drawn anew") << 3 << int(SweepStop::Box);
    QTest::newRow("another scene") << 4 << int(SweepStop::Box);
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
    // A sweep of 500 molecules, then of 300 after the count changed.
    const std::vector<MeasureRow> twoGases = {Row(500, 2, 5, 523, 349), Row(500, 2, 5, 523, 300), Row(500, 2, 5, 523, 250),
                                              Row(300, 2, 5, 523, 349), Row(300, 2, 5, 523, 300)};
    QTest::newRow("against V: the last gas") << twoGases << GraphAxis::Volume << std::vector<int>{3, 4};
    QTest::newRow("against 1/V: the same") << twoGases << GraphAxis::InverseVolume << std::vector<int>{3, 4};
    // Against the count, the same volume: rows 0 and 3 (h 349) are not the
    // last; rows 1 and 4 (h 300) are.
    QTest::newRow("against the count: same volume") << twoGases << GraphAxis::Count << std::vector<int>{1, 4};
    std::vector<MeasureRow> out = twoGases;
    out[4].InFit = false;  // the last row left out: the gas of row 3 leads
    QTest::newRow("a row left out does not lead") << out << GraphAxis::Count << std::vector<int>{0, 3};
    QTest::newRow("nor is fitted") << out << GraphAxis::Volume << std::vector<int>{3};
    // Speeds at one volume and count; a larger radius is another gas.
    const std::vector<MeasureRow> speeds = {Row(500, 2, 3, 523, 349), Row(500, 2, 5, 523, 349), Row(500, 5, 7, 523, 349),
                                            Row(500, 2, 7, 523, 349), Row(400, 2, 10, 523, 349)};
    QTest::newRow("against the speed: same count") << speeds << GraphAxis::Speed << std::vector<int>{4};
    std::vector<MeasureRow> speeds4(speeds.begin(), speeds.end() - 1);
    QTest::newRow("against the speed: same radius") << speeds4 << GraphAxis::Speed << std::vector<int>{0, 1, 3};
    // Another window width: another gas against V (its b differs).
    const std::vector<MeasureRow> widths = {Row(500, 2, 5, 523, 349), Row(500, 2, 5, 600, 349), Row(500, 2, 5, 600, 300)};
    QTest::newRow("another width") << widths << GraphAxis::Volume << std::vector<int>{1, 2};
    MeasureRow none = Row(500, 2, 5, 523, 349);
    none.Rate = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("no rate") << std::vector<MeasureRow>{Row(500, 2, 5, 523, 300), none} << GraphAxis::Volume << std::vector<int>{0};
    QTest::newRow("all left out") << std::vector<MeasureRow>{Row(500, 2, 5, 523, 300, false)} << GraphAxis::Volume << std::vector<int>{};
}

void TestExperiment::fitRowsOfOneGas()
{
    QFETCH(std::vector<MeasureRow>, rows);
    QFETCH(GraphAxis, axis);
    QFETCH(std::vector<int>, used);
    QCOMPARE(FitRows(rows, axis), used);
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
