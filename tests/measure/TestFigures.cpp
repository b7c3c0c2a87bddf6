// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"
#include "RateGraph.h"
#include "TableText.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QGraphicsTextItem>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QString Group = QString(QChar(0x202F));  // the French thousands separator in Qt 6

MeasureRow Row(double volume, int count, int speed, double rate, double sigma)
{
    MeasureRow r;
    r.Volume = volume;
    r.Width = 523;
    r.Count = count;
    r.Speed = speed;
    r.Radius = 2;
    r.Rate = rate;
    r.Sigma = sigma;
    r.Prediction = rate;
    r.Seconds = 30;
    return r;
}

// Every text the chart draws: tick labels, axis titles, legend.
QStringList ChartTexts(QChartView &view)
{
    QStringList texts;
    for (QGraphicsItem *item : view.scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    return texts;
}
} // namespace

class TestFigures : public QObject {
    Q_OBJECT
private slots:
    void rateReadings_data();
    void rateReadings();
    void roundedToUncertainty_data();
    void roundedToUncertainty();
    void axisTicks_data();
    void axisTicks();
    void graphAxisLabels_data();
    void graphAxisLabels();
    void fitTextCarriesUnits();
    void fitFiguresPasteAsNumbers();
    void keptTogether();
    void suffixAdded_data();
    void suffixAdded();
    void printImage();
    void meanVerticalSpeedOfTheHelp();
    void anisotropyOfTheHelp();
};

void TestFigures::rateReadings_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shownSigma");
    QTest::addColumn<int>("decimals");
    // sigma 0,6234: two digits 0,62, so hundredths: 12,4833 → 12,48.
    QTest::newRow("ordinary") << 12.4833 << 0.6234 << 30.0 << "12,48" << "0,62" << 2;
    // 0,0996 to two digits would be 0,100 (three): one decimal less.
    QTest::newRow("sigma rounds up a digit") << 5.04321 << 0.0996 << 30.0 << "5,04" << "0,10" << 2;
    // sigma 160,4 → 160, tens: 1 243,7 → 1 240.
    QTest::newRow("tens") << 1243.7 << 160.4 << 1.0 << QStringLiteral("1") + Group + "240" << "160" << -1;
    // sigma 0: every start counts the same 1 873 impacts in 30 s; the step
    // of the count is 1/30 = 0,0333 → 0,033, thousandths: 1873/30 = 62,4333.
    QTest::newRow("sigma 0") << 1873.0 / 30 << 0.0 << 30.0 << "62,433" << "0,033" << 3;
    // No impact in 1 s, none either from any other start: 1/1 s = 1,0.
    QTest::newRow("no impact, 1 s") << 0.0 << 0.0 << 1.0 << "0,0" << "1,0" << 1;
    // No impact in 5 s, but other starts would have had some.
    QTest::newRow("no impact, spread") << 0.0 << 0.18 << 5.0 << "0,00" << "0,18" << 2;
    QTest::newRow("nothing measured") << NaN << NaN << 0.0 << "—" << "—" << 1;
}

void TestFigures::rateReadings()
{
    QFETCH(double, rate);
    QFETCH(double, sigma);
    QFETCH(double, seconds);
    const Reading r = RateReading(rate, sigma, seconds);
    QTEST(r.Value, "value");
    QTEST(r.Sigma, "shownSigma");
    QTEST(r.Decimals, "decimals");
}

void TestFigures::roundedToUncertainty_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<QString>("text");
    // Chocs/s × V of 37,9 ± 0,4 chocs/s at V = 182 527 px²: 6 917 773 ±
    // 73 011, in 10⁶: 6,917773 ± 0,073011 → (6,918 ± 0,073) × 10⁶.
    QTest::newRow("rate times volume") << 37.9 * 182527 << 0.4 * 182527 << QStringLiteral("(6,918 ± 0,073) × 10⁶");
    // sigma 0,0996 → 0,10, not 0,100.
    QTest::newRow("sigma rounds up a digit") << 0.5127 << 0.0996 << QStringLiteral("0,51 ± 0,10");
    // b = 52 345 ± 1 234 px² → hundreds.
    QTest::newRow("hundreds") << 52345.0 << 1234.0 << QStringLiteral("52") + Group + "300 ± 1" + Group + "200";
    // A b of almost nothing: its sigma sets the place, not its own 10⁻¹¹.
    QTest::newRow("almost zero") << -3e-11 << 1234.0 << QStringLiteral("0 ± 1") + Group + "200";
}

void TestFigures::roundedToUncertainty()
{
    QFETCH(double, value);
    QFETCH(double, sigma);
    QTEST(WithUncertainty(value, sigma), "text");
}

void TestFigures::axisTicks_data()
{
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<int>("intervals");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("exponent");
    // 0..105 in 6: 105/6 = 17,5; a step of 10 takes 11, 20 takes 6 → 0..120.
    QTest::newRow("rates") << 0.0 << 105.0 << 6 << 0.0 << 120.0 << 20.0 << 0 << 0;
    // 114 000..189 000 px²: in 10³, 114..189; 10 takes 19 - 11 = 8, 20 takes
    // 10 - 5 = 5 → 100..200.
    QTest::newRow("volume") << 114000.0 << 189000.0 << 6 << 100.0 << 200.0 << 20.0 << 0 << 3;
    // 1/V up to 1,05 × 10⁻⁵: log10 = -4,98, down to a multiple of 3: 10⁻⁶;
    // 0..10,5: 1 takes 11, 2 takes 6 → 0..12.
    QTest::newRow("inverse volume") << 0.0 << 1.05e-5 << 6 << 0.0 << 12.0 << 2.0 << 0 << -6;
    // Full screen, 1,0..1,9 × 10⁶ px²: 0,1 takes 9, 0,2 takes 10 - 5 = 5.
    QTest::newRow("large volume") << 1.0e6 << 1.9e6 << 6 << 1.0 << 2.0 << 0.2 << 1 << 6;
    // The strip at 12,5 chocs/s: top 12,5 × 1,15 = 14,4 in 5; 1 takes 15,
    // 2 takes 8, 5 takes 3 → 0..15.
    QTest::newRow("strip, 12,5 chocs/s") << 0.0 << 14.375 << 5 << 0.0 << 15.0 << 5.0 << 0 << 0;
    // A slow gas: 0..1,15 in 5: 0,1 takes 12, 0,2 takes 6 > 5, 0,5 takes 3
    // → 0..1,5, one decimal.
    QTest::newRow("strip, slow gas") << 0.0 << 1.15 << 5 << 0.0 << 1.5 << 0.5 << 1 << 0;
    // Speeds 1 and 2: 0..2,1 in 6: 0,2 takes 11, 0,5 takes 5 → 0..2,5.
    QTest::newRow("speeds") << 0.0 << 2.1 << 6 << 0.0 << 2.5 << 0.5 << 1 << 0;
    // Counts up to 500: 0..525; 50 takes 11, 100 takes 6 → 0..600.
    QTest::newRow("counts") << 0.0 << 525.0 << 6 << 0.0 << 600.0 << 100.0 << 0 << 0;
}

void TestFigures::axisTicks()
{
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(int, intervals);
    const AxisScale s = NiceScale(lo, hi, intervals);
    QFETCH(double, first);
    QFETCH(double, last);
    QFETCH(double, step);
    QVERIFY2(std::abs(s.Lo - first) < 1e-9 && std::abs(s.Hi - last) < 1e-9 && std::abs(s.Step - step) < 1e-12,
             qPrintable(QStringLiteral("%1..%2 by %3").arg(s.Lo).arg(s.Hi).arg(s.Step)));
    QTEST(s.Decimals, "decimals");
    QTEST(s.Exponent, "exponent");
    QCOMPARE(s.Ticks(), int(std::lround((last - first) / step)) + 1);
}

void TestFigures::graphAxisLabels_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QStringList>("yLabels");
    QTest::addColumn<int>("value");
    // The rows: V = 120 000..180 000 px², 100..500 molecules or speeds 1..2.
    // V: 0,95 × 120 000 = 114 000 to 1,05 × 180 000 = 189 000 → 100..200 in
    // 10³ (see axisTicks). Rates 40..60 ± 0,5: top 60,5 × 1,1 = 66,55;
    // 10 takes 7 > 6, 20 takes 4 → 0..80.
    const QStringList rates = {"0", "20", "40", "60", "80"};
    QTest::newRow("volume") << int(GraphAxis::Volume) << QStringLiteral("volume V (10³ px²)")
                            << QStringList{"100", "120", "140", "160", "180", "200"} << rates << int(GraphValue::Rate);
    // 1/V: 0 to 1,05 / 120 000 = 8,75 × 10⁻⁶: in 10⁻⁶, 1 takes 9, 2 takes 5
    // → 0..10.
    QTest::newRow("1/V") << int(GraphAxis::InverseVolume) << QStringLiteral("1/V (10⁻⁶ px⁻²)")
                         << QStringList{"0", "2", "4", "6", "8", "10"} << rates << int(GraphValue::Rate);
    // Counts 100..500 → 0..600 by 100 (see axisTicks).
    QTest::newRow("count") << int(GraphAxis::Count) << QStringLiteral("nombre de molécules")
                           << QStringList{"0", "100", "200", "300", "400", "500", "600"} << rates << int(GraphValue::Rate);
    // Speeds 1 and 2 at under one impact a second (0,3 and 0,6 ± 0,1): x
    // 0..2,5 by 0,5 (see axisTicks); y the floor of 1, × 1,1 = 1,1: 0,2
    // takes 6 → 0..1,2.
    QTest::newRow("speed") << int(GraphAxis::Speed) << QStringLiteral("vitesse (px/c)")
                           << QStringList{"0,0", "0,5", "1,0", "1,5", "2,0", "2,5"}
                           << QStringList{"0,0", "0,2", "0,4", "0,6", "0,8", "1,0", "1,2"} << int(GraphValue::Rate);
    // Temperatures 300 and 1 200 K: 0 to 1,05 × 1 200 = 1 260, 100 takes
    // 13 > 6, 200 takes 7, 500 takes 3 → 0..1 500.
    QTest::newRow("temperature") << int(GraphAxis::Temperature) << QStringLiteral("température T (K)")
                                 << QStringList{"0", "500", "1000", "1500"} << rates << int(GraphValue::Rate);
    // Pressures 300..450 ± 5 against V: top 455 × 1,1 = 500,5, 50 takes
    // 11 > 6, 100 takes 6 → 0..600; the ordinate's title says the unit.
    QTest::newRow("pressure against V") << int(GraphAxis::Volume) << QStringLiteral("P (u/s²)")
                                        << QStringList{"100", "120", "140", "160", "180", "200"}
                                        << QStringList{"0", "100", "200", "300", "400", "500", "600"} << int(GraphValue::Pressure);
}

void TestFigures::graphAxisLabels()
{
    QFETCH(int, axis);
    QFETCH(int, value);
    std::vector<MeasureRow> rows;
    if (GraphAxis(axis) == GraphAxis::Temperature) {
        rows = {Row(150000, 500, 5, 40, 0.5), Row(150000, 500, 10, 60, 0.5)};
        rows[0].Temperature = 300;
        rows[1].Temperature = 1200;
    } else if (GraphValue(value) == GraphValue::Pressure) {
        rows = {Row(180000, 500, 5, 40, 0.5), Row(150000, 500, 5, 48, 0.5), Row(120000, 500, 5, 60, 0.5)};
        for (int i = 0; i < 3; ++i) {
            rows[std::size_t(i)].Pressure = 300 + 75 * i;
            rows[std::size_t(i)].PressureSigma = 5;
        }
    } else if (GraphAxis(axis) == GraphAxis::Speed) {
        rows = {Row(150000, 500, 1, 0.3, 0.1), Row(150000, 500, 2, 0.6, 0.1)};
    } else if (GraphAxis(axis) == GraphAxis::Count) {
        for (int n : {100, 300, 500})
            rows.push_back(Row(150000, n, 5, 40 + 10 * (n - 100) / 200.0, 0.5));
    } else {
        rows = {Row(180000, 500, 5, 40, 0.5), Row(150000, 500, 5, 48, 0.5), Row(120000, 500, 5, 60, 0.5)};
    }
    std::vector<int> used(rows.size());
    for (std::size_t i = 0; i < used.size(); ++i)
        used[i] = int(i);
    RateGraph graph;
    graph.resize(700, 450);
    graph.Show(rows, used, GraphAxis(axis), GraphValue(value));
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    QCoreApplication::processEvents();
    const QStringList texts = ChartTexts(graph);
    QFETCH(QString, title);
    QVERIFY2(texts.contains(title), qPrintable(texts.join(QStringLiteral(" | "))));
    QFETCH(QStringList, xLabels);
    QFETCH(QStringList, yLabels);
    for (const QString &label : xLabels + yLabels)
        QVERIFY2(texts.contains(label), qPrintable(label + QStringLiteral(" not in ") + texts.join(QStringLiteral(" | "))));
    // Nothing printf-like left: no decimal point, no exponent.
    for (const QString &t : texts)
        QVERIFY2(!t.contains(QRegularExpression(QStringLiteral("\\d\\.\\d|\\de[+-]"))), qPrintable(t));
}

void TestFigures::fitTextCarriesUnits()
{
    RateGraph graph;
    // k/V and k/(V − b) on three exact points of 6 × 10⁶ / V.
    std::vector<MeasureRow> rows;
    for (double v : {180000.0, 150000.0, 120000.0})
        rows.push_back(Row(v, 500, 5, 6e6 / v, 0.5));
    const QString byVolume = graph.Show(rows, {0, 1, 2}, GraphAxis::Volume);
    QVERIFY2(byVolume.startsWith(QStringLiteral("k/V : k = (6,000 ± ")) && byVolume.contains(QStringLiteral(") × 10⁶ px²/s ; R² = ")),
             qPrintable(byVolume));
    QVERIFY2(byVolume.contains(QRegularExpression(QStringLiteral("; b = [-0-9 ,\u202F]+ ± [0-9 ,\u202F]+ px² \\("))), qPrintable(byVolume));
    // Against the count, chocs/s per molecule; against the speed, per px/c.
    const QString byCount = graph.Show({Row(150000, 100, 5, 10, 0.5), Row(150000, 200, 5, 20, 0.5), Row(150000, 300, 5, 30, 0.5)},
                                       {0, 1, 2}, GraphAxis::Count);
    QVERIFY2(byCount.startsWith(QStringLiteral("droite par l'origine : pente = 0,1000 ± ")) && byCount.contains(QStringLiteral(" chocs/s par molécule ; R² = ")),
             qPrintable(byCount));
    const QString bySpeed = graph.Show({Row(150000, 500, 1, 10, 0.5), Row(150000, 500, 2, 20, 0.5), Row(150000, 500, 3, 30, 0.5)},
                                       {0, 1, 2}, GraphAxis::Speed);
    QVERIFY2(bySpeed.contains(QStringLiteral(" chocs/s par px/c ; R² = ")), qPrintable(bySpeed));

    // The pressure goes as the square of the speed: 3 v² exactly at 1, 2
    // and 3 px/c, ± 0,5. k = sum w v² P / sum w v⁴ = 3, sigma
    // 1 / sqrt(sum w v⁴) = 1 / sqrt(4 × 98) = 0,0505.
    std::vector<MeasureRow> squares;
    for (int v : {1, 2, 3}) {
        squares.push_back(Row(150000, 500, v, 10, 0.5));
        squares.back().Pressure = 3.0 * v * v;
        squares.back().PressureSigma = 0.5;
    }
    const QString pressureBySpeed = graph.Show(squares, {0, 1, 2}, GraphAxis::Speed, GraphValue::Pressure);
    QCOMPARE(pressureBySpeed, QStringLiteral("k × v² : k = 3,000 ± 0,051 u/s² par (px/c)² ; R² = 1,000"));
    // The rate as the square root of T: 2 sqrt T at 100, 400 and 900 K;
    // sigma 1 / sqrt(4 × 1 400) = 0,0134.
    std::vector<MeasureRow> roots;
    for (int t : {100, 400, 900}) {
        roots.push_back(Row(150000, 500, 5, 2 * std::sqrt(double(t)), 0.5));
        roots.back().Temperature = t;
    }
    const QString rateByTemperature = graph.Show(roots, {0, 1, 2}, GraphAxis::Temperature);
    QCOMPARE(rateByTemperature, QStringLiteral("k × √T : k = 2,000 ± 0,013 chocs/s par √K ; R² = 1,000"));
    // The pressure against T is a line; against V, k in u·px²/s².
    for (std::size_t i = 0; i < 3; ++i) {
        roots[i].Pressure = 0.5 * roots[i].Temperature;
        roots[i].PressureSigma = 1;
    }
    const QString pressureByTemperature = graph.Show(roots, {0, 1, 2}, GraphAxis::Temperature, GraphValue::Pressure);
    QVERIFY2(pressureByTemperature.startsWith(QStringLiteral("droite par l'origine : pente = 0,5000 ± "))
                 && pressureByTemperature.contains(QStringLiteral(" u/s² par K ; R² = ")),
             qPrintable(pressureByTemperature));
    for (std::size_t i = 0; i < 3; ++i) {
        rows[i].Pressure = 2e7 / rows[i].Volume;
        rows[i].PressureSigma = 1;
    }
    const QString pressureByVolume = graph.Show(rows, {0, 1, 2}, GraphAxis::Volume, GraphValue::Pressure);
    QVERIFY2(pressureByVolume.startsWith(QStringLiteral("k/V : k = (2,000")) && pressureByVolume.contains(QStringLiteral(" u·px²/s² ; R² = ")),
             qPrintable(pressureByVolume));
}

void TestFigures::fitFiguresPasteAsNumbers()
{
    // Hand-made figures: k = 6 917 773,3 ± 73 010,8 px²/s: sigma to two
    // digits is 73 000, thousands: 6 918 000. b = 52 345,6 ± 1 234,5:
    // hundreds, 52 300 ± 1 200. R² = 0,998712 to 4 digits: 0,9987. A slope
    // of 0,07604 ± 0,00123: 0,0760 ± 0,0012. A k of a 2-row fit, no sigma:
    // 4 digits, 6 918 000.
    const std::vector<FitFigure> figures = {
        {QStringLiteral("k/V"), QStringLiteral("k"), 6917773.3, 73010.8, QStringLiteral("px²/s")},
        {QStringLiteral("k/(V − b)"), QStringLiteral("b"), 52345.6, 1234.5, QStringLiteral("px²")},
        {QStringLiteral("k/(V − b)"), QStringLiteral("R²"), 0.998712, NaN, QString()},
        {QStringLiteral("droite"), QStringLiteral("pente"), 0.07604, 0.00123, QStringLiteral("chocs/s par molécule")},
        {QStringLiteral("k/V"), QStringLiteral("k"), 6917773.3, NaN, QStringLiteral("px²/s")},
    };
    QCOMPARE(FitsTabText(figures), QStringLiteral("Ajustement\tGrandeur\tValeur\tIncertitude\tUnité\n"
                                                  "k/V\tk\t6918000\t73000\tpx²/s\n"
                                                  "k/(V − b)\tb\t52300\t1200\tpx²\n"
                                                  "k/(V − b)\tR²\t0,9987\t\t\n"
                                                  "droite\tpente\t0,0760\t0,0012\tchocs/s par molécule\n"
                                                  "k/V\tk\t6918000\t\tpx²/s\n"));
    QCOMPARE(FitsTabText({}), QString());

    // The same from a graph: every value and uncertainty cell is a number a
    // spreadsheet reads (digits, a decimal comma), with no space of any kind.
    RateGraph graph;
    std::vector<MeasureRow> rows;
    const double noise[] = {0.3, -0.4, 0.2, -0.1};
    int i = 0;
    for (double v : {1.8e6, 1.5e6, 1.2e6, 1.0e6})
        rows.push_back(Row(v, 500, 5, 9e7 / (v - 5e4) + noise[i++], 0.5));
    graph.Show(rows, {0, 1, 2, 3}, GraphAxis::Volume);
    const QStringList lines = FitsTabText(graph.Figures()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 7);  // k, R²; k, b, b theory, width × 2 × radius, R²
    const QRegularExpression number(QStringLiteral("^-?[0-9]+(,[0-9]+)?$"));
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 5);
        QVERIFY2(number.match(cells[2]).hasMatch(), qPrintable(line));
        QVERIFY2(cells[3].isEmpty() || number.match(cells[3]).hasMatch(), qPrintable(line));
    }
}

void TestFigures::keptTogether()
{
    // Every space inside the parenthesis, and those before ";" and ":",
    // become no-break spaces; the others stay.
    const QString nb = QString(QChar(0x00A0));
    QCOMPARE(KeepTogether(QStringLiteral("b = 52 300 px² (théorie : 53 900 px² ; largeur × 2 × rayon) ; R² = 1")),
             QStringLiteral("b = 52 300 px² (théorie") + nb + ":" + nb + "53" + nb + "900" + nb + "px²" + nb + ";" + nb + "largeur" + nb + "×"
                 + nb + "2" + nb + "×" + nb + "rayon)" + nb + "; R² = 1");
    QCOMPARE(KeepTogether(QStringLiteral("k/V : k = 3")), QStringLiteral("k/V") + nb + ": k = 3");
    // Nested, and a stray closing parenthesis does not turn the rest off.
    QCOMPARE(KeepTogether(QStringLiteral("a ) (b (c d) e) f")), QStringLiteral("a ) (b") + nb + "(c" + nb + "d)" + nb + "e) f");

    // Selected on the screen and copied by hand, it pastes as numbers: the
    // thousands (a narrow no-break space, or a no-break one inside the
    // parenthesis) run together, the other spaces are plain.
    const QString thin = QString(QChar(0x202F));
    const QString shown = KeepTogether(QStringLiteral("b = 52") + thin + "300 px² (théorie : 53 900 px² ; largeur × 2 × rayon) ; R² = 1");
    QCOMPARE(PlainText(shown), QStringLiteral("b = 52300 px² (théorie : 53900 px² ; largeur × 2 × rayon) ; R² = 1"));
}

void TestFigures::suffixAdded_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("result");
    QTest::newRow("none") << "/d/mesures" << "csv" << "/d/mesures.csv";
    QTest::newRow("already") << "/d/mesures.csv" << "csv" << "/d/mesures.csv";
    QTest::newRow("upper case") << "/d/MESURES.CSV" << "csv" << "/d/MESURES.CSV";
    QTest::newRow("another") << "/d/graphique.jpg" << "png" << "/d/graphique.jpg.png";
    QTest::newRow("dotted folder") << "/d/classe.2b/graphique" << "png" << "/d/classe.2b/graphique.png";
    QTest::newRow("empty") << "" << "csv" << "";
}

void TestFigures::suffixAdded()
{
    QFETCH(QString, path);
    QFETCH(QString, suffix);
    QTEST(WithSuffix(path, suffix), "result");
}

void TestFigures::printImage()
{
    std::vector<MeasureRow> rows;
    for (double v : {180000.0, 150000.0, 120000.0})
        rows.push_back(Row(v, 500, 5, 6e6 / v, 0.5));
    const QImage image = GraphImage(rows, {0, 1, 2}, GraphAxis::Volume, QStringLiteral("Ajustement : lignes 1 à 3"));
    QVERIFY(image.width() >= 1600 && image.height() >= 1000);
    // The text under the graph: dark pixels in the bottom tenth, where the
    // last line (the conditions) is written.
    int dark = 0;
    for (int y = image.height() * 9 / 10; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    // The graph above it, with its blue measurement marks.
    int blue = 0;
    for (int y = 0; y < image.height() * 3 / 4; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 120 && c.red() < 60 && c.green() < 100;
        }
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
    // An empty table still gives a whole, blank-graphed image.
    const QImage empty = GraphImage({}, {}, GraphAxis::Volume, QString());
    QCOMPARE(empty.size(), QSize(1600, 1000));
}

void TestFigures::meanVerticalSpeedOfTheHelp()
{
    // The help says the mean |vy| is about 0,62 of the chosen speed. A
    // molecule draws k in 0,4..1 and u in -1..1, vx = s u k and
    // |vy| = k sqrt(s² − vx²) = s k sqrt(1 − u² k²). Over u,
    // mean sqrt(1 − u² k²) = (k sqrt(1 − k²) + asin k) / (2 k); times k and
    // averaged over k: (1 / 0,6) × ½ ∫ from 0,4 to 1 of (k sqrt(1 − k²) + asin k)
    // = (0,84^1,5 / 3 + π/2 − 0,4 asin 0,4 − sqrt(0,84)) / 1,2
    // = (0,25662 + 1,57080 − 0,16461 − 0,91652) / 1,2 = 0,6219.
    // 20 000 molecules drawn one at a time: the mean's own spread is about
    // 0,2 / sqrt(20 000) = 0,0014.
    const std::uint64_t seed = 20261216;
    MakeGas(2, 5, 0, 100, seed);
    double sum = 0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        AddMolec();
        sum += std::abs(double(Molecs[NbMolecs].VY));
        RemoveMolec();
    }
    const double mean = sum / draws / 5;
    qInfo("mean |vy| / speed = %.4f", mean);
    QVERIFY2(std::abs(mean - 0.6219) < 0.006, qPrintable(QString::number(mean)));
}

void TestFigures::anisotropyOfTheHelp()
{
    // The help says that without collisions P A / (N k T) is about 1,4: the
    // wall takes m vy^2 from each molecule, k T is 1/2 m v^2. With k in
    // 0,4..1 and u in -1..1 as above, vx = s u k and vy^2 = s^2 k^2 (1 -
    // u^2 k^2): <k^2> = (1 - 0,4^3) / (3 × 0,6) = 0,52, <k^4> = (1 - 0,4^5) /
    // (5 × 0,6) = 0,32992, <u^2> = 1/3; <vx^2> = 0,17333 s^2, <vy^2> =
    // 0,52 - 0,10997 = 0,41003 s^2, and 2 <vy^2> / <v^2> = 0,82006 /
    // 0,58336 = 1,4057, whatever the masses (the same for both species).
    // 20 000 molecules: the ratio's own spread is about 0,003.
    const std::uint64_t seed = 20261217;
    MakeGas(2, 5, 0, 100, seed);
    double vy2 = 0, v2 = 0;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        AddMolec();
        const double m = NbMolecs <= NbAzote ? 28 : 32, vx = double(Molecs[NbMolecs].VX), vy = double(Molecs[NbMolecs].VY);
        vy2 += m * vy * vy;
        v2 += m * (vx * vx + vy * vy);
        RemoveMolec();
    }
    const double ratio = 2 * vy2 / v2;
    qInfo("2 <m vy2> / <m v2> = %.4f", ratio);
    QVERIFY2(std::abs(ratio - 1.4057) < 0.012, qPrintable(QString::number(ratio)));
}

FLUXAR_TEST(TestFigures)
#include "TestFigures.moc"
