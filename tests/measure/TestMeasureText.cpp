// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fits.h"
#include "RateGraph.h"
#include "Figures.h"
#include "TableText.h"

#include "TestRegistry.h"

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

namespace {
MeasureRow Row(double volume, int count, int speed, int radius, double rate, double sigma, double prediction)
{
    MeasureRow r;
    r.Volume = volume;
    r.Count = count;
    r.Speed = speed;
    r.Radius = radius;
    r.Rate = rate;
    r.Sigma = sigma;
    r.Prediction = prediction;
    return r;
}
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A fast sweep as the program measured it (500 molecules of radius 50 at
// 5 px/c, 30 s a row, width 523: the excluded volume should be near 52 300),
// each rate moved further by a fixed number of its sigmas.
std::vector<FitPoint> NoisySweep()
{
    const int pistons[] = {369, 346, 328, 306, 284, 261, 243, 221};
    const double rates[] = {62.43, 70.83, 76.87, 85.90, 97.77, 114.13, 130.83, 159.23};
    const double sigmas[] = {0.53, 0.50, 0.36, 0.37, 0.38, 0.43, 0.52, 0.49};
    const double noise[] = {1.0, -1.5, 0.5, 2.0, -1.0, 1.5, -2.0, 0.8};
    std::vector<FitPoint> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({523.0 * (pistons[i] - 20), rates[i] + noise[i] * sigmas[i], sigmas[i]});
    return points;
}

// Ten molecules, 5 s a row: rates in steps of 0.2 / s, two rows with no
// impact at all.
std::vector<FitPoint> FewImpacts()
{
    const double rates[] = {0.6, 0.4, 0.0, 0.6, 0.2, 0.4, 0.0, 0.2};
    std::vector<FitPoint> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({100000.0 + 11000.0 * i, rates[i], 0.25});
    return points;
}

// The least squares of y = k / (x - b) found another way: once b is fixed,
// k is linear (k = sum w g y / sum w g^2, g = 1 / (x - b)), so the best b
// minimises that profile. A scan of 4000 values of b from -3 min x up to
// min x, then golden sections around the best. (A Python run of the same
// search gave k = 8 292 017.8, b = 53 186.6 for NoisySweep, and
// k = 18 245.3, b = 67 123.7 for FewImpacts.)
struct Profiled {
    double K, B;
};
Profiled ProfileFit(const std::vector<FitPoint> &points)
{
    double minX = points[0].X;
    for (const FitPoint &p : points)
        minX = std::min(minX, p.X);
    auto fitAt = [&](double b, double &k) {
        double sgy = 0, sgg = 0;
        for (const FitPoint &p : points) {
            const double g = 1 / (p.X - b), w = 1 / (p.Sigma * p.Sigma);
            sgy += w * g * p.Y;
            sgg += w * g * g;
        }
        k = sgy / sgg;
        double sum = 0;
        for (const FitPoint &p : points) {
            const double r = (p.Y - k / (p.X - b)) / p.Sigma;
            sum += r * r;
        }
        return sum;
    };
    const double lo = -3 * minX, hi = minX * (1 - 1e-9);
    constexpr int steps = 4000;
    int best = 0;
    double bestSum = 0, k = 0;
    for (int i = 0; i <= steps; ++i) {
        const double sum = fitAt(lo + (hi - lo) * i / steps, k);
        if (i == 0 || sum < bestSum) {
            bestSum = sum;
            best = i;
        }
    }
    double a = lo + (hi - lo) * std::max(best - 1, 0) / steps, c = lo + (hi - lo) * std::min(best + 1, steps) / steps;
    const double golden = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double b1 = c - golden * (c - a), b2 = a + golden * (c - a);
        double k1, k2;
        if (fitAt(b1, k1) < fitAt(b2, k2))
            c = b2;
        else
            a = b1;
    }
    const double b = (a + c) / 2;
    fitAt(b, k);
    return {k, b};
}
} // namespace

class TestMeasureText : public QObject {
    Q_OBJECT
private slots:
    void decimalComma_data();
    void decimalComma();
    void clipboardAndCsvTexts();
    void failedWriteSaysSoAndLeavesNothing();
    void writeReplacesWhole();
    void fitsOnKnownData();
    void fitsNeedEnoughPoints();
    void excludedFitPinned_data();
    void excludedFitPinned();
    void excludedUncertaintiesByHand();
    void graphPrintsWhatTheFitsCanClaim();
    void shownWithUncertainty_data();
    void shownWithUncertainty();
};

void TestMeasureText::shownWithUncertainty_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<QString>("text");
    // French digits: a narrow no-break space groups thousands.
    const QString g = QLocale(QLocale::French).groupSeparator();
    QTest::newRow("large") << 9.334e6 << 67107.0 << QStringLiteral("(9,334 ± 0,067) × 10⁶");
    QTest::newRow("hundreds") << 3085.0 << 1584.0 << QStringLiteral("3") + g + QStringLiteral("100 ± 1") + g + QStringLiteral("600");
    QTest::newRow("small") << 0.99872 << 0.00123 << QStringLiteral("0,9987 ± 0,0012");
    QTest::newRow("negative") << -52.37 << 4.1 << QStringLiteral("-52,4 ± 4,1");
    QTest::newRow("no sigma") << 42.0 << 0.0 << QStringLiteral("42,00");
}

void TestMeasureText::shownWithUncertainty()
{
    QFETCH(double, value);
    QFETCH(double, sigma);
    QTEST(WithUncertainty(value, sigma), "text");
}

void TestMeasureText::decimalComma_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << -3.5 << 2 << "-3,50";
    QTest::newRow("large") << 12345678.9 << 1 << "12345678,9";
    QTest::newRow("billion, no separator") << 1e9 << 0 << "1000000000";
    QTest::newRow("rounded away") << 37.987 << 2 << "37,99";
    QTest::newRow("tiny negative is zero") << -0.001 << 2 << "0,00";
    QTest::newRow("no value") << NaN << 2 << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 2 << "";
}

void TestMeasureText::decimalComma()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(PlainFixed(value, decimals), "text");
}

void TestMeasureText::clipboardAndCsvTexts()
{
    std::vector<MeasureRow> rows = {
        Row(182527, 500, 5, 2, 37.9, 1.12345, 38.0),
        Row(52300.4, 5, 40, 50, 0, 0, NaN),
        Row(182527, 500, 5, 2, 40, 2, 38.0),
        Row(182527, 500, 5, 2, 44, 9.38, 29.0),
    };
    // The raw measurement beside each rate: width, duration, impacts
    // (rate x seconds: 37.9 x 30 = 1137, 40 x 15 = 600, 44 x 30 = 1320),
    // and width x 2 x radius: 523 x 2 x 2 = 2092, 523 x 2 x 50 = 52300.
    for (MeasureRow &r : rows) {
        r.Width = 523;
        r.Seconds = 30;
    }
    rows[0].Impacts = 1137;
    rows[1].Seconds = 5;
    // Half of the 30 s asked; then a gas that had not spread.
    rows[2].Seconds = 15;
    rows[2].Impacts = 600;
    rows[2].Asked = 30;
    rows[3].Impacts = 1320;
    rows[3].Spread = false;
    // After the rate's columns, the pressure's: six significant digits
    // (313,412; 2,10340; 234,568), T to 0,01 K, Z and its sigma to 4
    // decimals, the momentum to 0,01, collisions yes or no. The other rows,
    // kept before the pressure was measured, leave those cells empty.
    rows[0].Pressure = 313.41234;
    rows[0].PressureSigma = 2.1034;
    rows[0].PressureTheory = 234.5678;
    rows[0].Temperature = 300.216;
    rows[0].Z = 1.33612;
    rows[0].ZSigma = 0.00897;
    rows[0].Momentum = 1234567.891;
    rows[0].Collisions = true;
    // 37.9 x 182527 = 6917773.3
    const QString tab = TableTabText(rows);
    QCOMPARE(tab, QStringLiteral(
        "Volume (px²)\tMolécules\tVitesse (px/c)\tRayon (px)\tLargeur (px)\tLargeur × 2 × rayon (px²)\tDurée (s)\tChocs comptés\t"
        "Chocs par seconde\tIncertitude (chocs/s)\tThéorie (chocs/s)\tChocs/s × volume (px²/s)\tRemarque\t"
        "Pression (u/s²)\tIncertitude (u/s²)\tGaz parfait N·k·T/A (u/s²)\tTempérature (K)\tP·A/(N·k·T)\t"
        "Incertitude de P·A/(N·k·T)\tQuantité de mouvement reçue (u·px/c)\tChocs entre molécules\n"
        "182527\t500\t5\t2\t523\t2092\t30,00\t1137\t37,90\t1,12\t38,00\t6917773\t\t313,412\t2,10340\t234,568\t300,22\t1,3361\t0,0090\t1234567,89\toui\n"
        "52300\t5\t40\t50\t523\t52300\t5,00\t0\t0,00\t0,00\t\t0\t\t\t\t\t\t\t\t\tnon\n"
        "182527\t500\t5\t2\t523\t2092\t15,00\t600\t40,00\t2,00\t38,00\t7301080\t15,0 s sur 30 s\t\t\t\t\t\t\t\tnon\n"
        "182527\t500\t5\t2\t523\t2092\t30,00\t1320\t44,00\t9,38\t29,00\t8031188\tgaz non réparti\t\t\t\t\t\t\t\tnon\n"));
    const QByteArray csv = TableCsv(rows);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(csv.mid(3)), QStringLiteral(
        "Volume (px²);Molécules;Vitesse (px/c);Rayon (px);Largeur (px);Largeur × 2 × rayon (px²);Durée (s);Chocs comptés;"
        "Chocs par seconde;Incertitude (chocs/s);Théorie (chocs/s);Chocs/s × volume (px²/s);Remarque;"
        "Pression (u/s²);Incertitude (u/s²);Gaz parfait N·k·T/A (u/s²);Température (K);P·A/(N·k·T);"
        "Incertitude de P·A/(N·k·T);Quantité de mouvement reçue (u·px/c);Chocs entre molécules\r\n"
        "182527;500;5;2;523;2092;30,00;1137;37,90;1,12;38,00;6917773;;313,412;2,10340;234,568;300,22;1,3361;0,0090;1234567,89;oui\r\n"
        "52300;5;40;50;523;52300;5,00;0;0,00;0,00;;0;;;;;;;;;non\r\n"
        "182527;500;5;2;523;2092;15,00;600;40,00;2,00;38,00;7301080;15,0 s sur 30 s;;;;;;;;non\r\n"
        "182527;500;5;2;523;2092;30,00;1320;44,00;9,38;29,00;8031188;gaz non réparti;;;;;;;;non\r\n"));
    QCOMPARE(TableTabText({}).count(QLatin1Char('\n')), 1);
}

void TestMeasureText::failedWriteSaysSoAndLeavesNothing()
{
    QTemporaryDir dir;
    // A folder where the file should be: nothing can replace it.
    const QString path = dir.filePath(QStringLiteral("mesures.csv"));
    QVERIFY(QDir().mkdir(path));
    QString message;
    QVERIFY(!WriteWholeFile(path, "abc", message));
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer le fichier « ")) && message.contains(path), qPrintable(message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"mesures.csv"});
    // A folder that does not exist.
    message.clear();
    QVERIFY(!WriteWholeFile(dir.filePath(QStringLiteral("absent/m.csv")), "abc", message));
    QVERIFY(!message.isEmpty());
}

void TestMeasureText::writeReplacesWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.csv"));
    QString message;
    QVERIFY(WriteWholeFile(path, "a much longer first version", message));
    QVERIFY(WriteWholeFile(path, "short", message));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("short"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"m.csv"});
}

void TestMeasureText::fitsOnKnownData()
{
    // Exact data of y = k / (V - b), k = 5e6, b = 52300 (a width of 523 and
    // a radius of 50), sigma 2 % of y.
    const double k = 5e6, b = 52300;
    std::vector<FitPoint> exact;
    for (double v = 104600; v <= 182600; v += 11143)
        exact.push_back({v, k / (v - b), 0.02 * k / (v - b)});
    const FitResult excluded = FitExcluded(exact);
    QVERIFY(excluded.Valid);
    QVERIFY2(std::abs(excluded.K / k - 1) < 1e-9, qPrintable(QString::number(excluded.K)));
    QVERIFY2(std::abs(excluded.B - b) < 1e-4, qPrintable(QString::number(excluded.B)));
    QVERIFY(std::abs(excluded.R2 - 1) < 1e-12);
    QVERIFY(excluded.SigmaK > 0 && excluded.SigmaB > 0);
    QVERIFY(std::abs(excluded.At(150000) - k / (150000 - b)) < 1e-6);
    // k / V cannot follow it.
    const FitResult boyle = FitInverse(exact);
    QVERIFY(boyle.Valid);
    QVERIFY2(boyle.R2 < 0.99, qPrintable(QString::number(boyle.R2)));

    // Through the origin, by hand: k = sum xy / sum x^2 = 28.5 / 14,
    // sigma_k = 0.1 / sqrt(14), R^2 = 1 - 0.042143 / 8.446667.
    const std::vector<FitPoint> line = {{1, 2.1, 0.1}, {2, 3.9, 0.1}, {3, 6.2, 0.1}};
    const FitResult origin = FitThroughOrigin(line);
    QVERIFY(origin.Valid);
    QVERIFY(std::abs(origin.K - 2.0357142857142856) < 1e-12);
    QVERIFY(std::abs(origin.SigmaK - 0.02672612419124244) < 1e-12);
    QVERIFY(std::abs(origin.R2 - 0.9950107114669072) < 1e-12);
    QVERIFY(std::abs(origin.At(2) - 2 * origin.K) < 1e-12);
    // k / x on the same points: k = sum y/x / sum 1/x^2 = 4.49388.
    QVERIFY(std::abs(FitInverse(line).K - 4.493877551020408) < 1e-12);

    // Noise: 8 points scattered by +-1 sigma around k / (V - b) still give b
    // within a few of its sigmas.
    std::vector<FitPoint> noisy = exact;
    for (std::size_t i = 0; i < noisy.size(); ++i)
        noisy[i].Y += (i % 2 ? 1 : -1) * noisy[i].Sigma;
    const FitResult fit = FitExcluded(noisy);
    QVERIFY(fit.Valid);
    QVERIFY2(std::abs(fit.B - b) < 3 * fit.SigmaB, qPrintable(QStringLiteral("%1 +- %2").arg(fit.B).arg(fit.SigmaB)));
    QVERIFY(fit.R2 < 1 && fit.R2 > 0.9);
}

void TestMeasureText::fitsNeedEnoughPoints()
{
    QVERIFY(!FitThroughOrigin({}).Valid);
    QVERIFY(!FitExcluded({{1e5, 30, 1}, {1.2e5, 25, 1}}).Valid);
    // Two points: a curve, but neither uncertainty nor R^2.
    const FitResult two = FitInverse({{1e5, 30, 1}, {1.2e5, 24, 1}});
    QVERIFY(two.Valid && !two.Assessed);
    QVERIFY(std::isnan(two.SigmaK) && std::isnan(two.R2));
    // k = sum w y/x / sum w / x^2 = (30e-5 + 20e-5) / (1e-10 + 0.694444e-10).
    QVERIFY(std::abs(two.K - 50e-5 / 1.6944444444444444e-10) < 1e-6);
    const FitResult one = FitThroughOrigin({{1, 0, 0}});
    QVERIFY(one.Valid && !one.Assessed && std::isnan(one.R2));
    // Three points of nothing at all: k = 0, but no R^2 (nothing to explain).
    const FitResult none = FitInverse({{1e5, 0, 0.2}, {1.2e5, 0, 0.2}, {1.4e5, 0, 0.2}});
    QVERIFY(none.Valid && none.Assessed);
    QCOMPARE(none.K, 0.0);
    QVERIFY(none.SigmaK > 0 && std::isnan(none.R2));
    // A rate of 0 no longer stops the excluded-volume fit.
    const FitResult zero = FitExcluded({{1e5, 30, 1}, {1.2e5, 0, 1}, {1.4e5, 20, 1}});
    QVERIFY(zero.Valid && zero.Assessed && std::isfinite(zero.K) && zero.B < 1e5);
    // No uncertainty on a point: unweighted, and still exact on exact data.
    const FitResult f = FitThroughOrigin({{1, 3, 0}, {2, 6, 0}, {3, 9, 0}});
    QVERIFY(f.Valid && f.Assessed);
    QCOMPARE(f.K, 3.0);
    QCOMPARE(f.R2, 1.0);
}

void TestMeasureText::excludedFitPinned_data()
{
    QTest::addColumn<bool>("fewImpacts");
    QTest::newRow("noisy sweep, radius 50") << false;
    QTest::newRow("few impacts, two zero counts") << true;
}

void TestMeasureText::excludedFitPinned()
{
    QFETCH(bool, fewImpacts);
    const std::vector<FitPoint> points = fewImpacts ? FewImpacts() : NoisySweep();
    const FitResult fit = FitExcluded(points);
    const Profiled truth = ProfileFit(points);
    qInfo("Gauss-Newton k = %.6g +- %.3g, b = %.6g +- %.3g; profile k = %.6g, b = %.6g", fit.K, fit.SigmaK, fit.B,
          fit.SigmaB, truth.K, truth.B);
    QVERIFY(fit.Valid && fit.Assessed);
    QVERIFY2(std::abs(fit.K - truth.K) < 1e-3 * fit.SigmaK, qPrintable(QString::number(fit.K - truth.K)));
    QVERIFY2(std::abs(fit.B - truth.B) < 1e-3 * fit.SigmaB, qPrintable(QString::number(fit.B - truth.B)));
}

void TestMeasureText::excludedUncertaintiesByHand()
{
    // y = 6 / (x - 1) exactly at x = 2, 3, 4 (y = 6, 3, 2), sigma 1, 0.5, 2:
    // weights 1, 4, 1/4. At the fit the residuals are 0 and the Jacobian
    // rows (1/d, k/d^2), d = x - b = 1, 2, 3, are (1, 6), (1/2, 3/2),
    // (1/3, 2/3). The normal matrix sum w J J^T:
    //   a11 = 1 + 4/4 + (1/4)(1/9)          = 73/36
    //   a12 = 6 + 4 (3/4) + (1/4)(2/9)      = 326/36
    //   a22 = 36 + 4 (9/4) + (1/4)(4/9)     = 1624/36
    //   det = (73 * 1624 - 326^2) / 36^2    = 12276 / 1296
    // Its inverse holds the variances: sigma_k^2 = a22 / det = 58464 / 12276,
    // sigma_b^2 = a11 / det = 2628 / 12276.
    const FitResult fit = FitExcluded({{2, 6, 1}, {3, 3, 0.5}, {4, 2, 2}});
    QVERIFY(fit.Valid && fit.Assessed);
    QVERIFY(std::abs(fit.K - 6) < 1e-9 && std::abs(fit.B - 1) < 1e-9);
    QVERIFY2(std::abs(fit.SigmaK - std::sqrt(58464.0 / 12276)) < 1e-9, qPrintable(QString::number(fit.SigmaK)));
    QVERIFY2(std::abs(fit.SigmaB - std::sqrt(2628.0 / 12276)) < 1e-9, qPrintable(QString::number(fit.SigmaB)));
    QVERIFY(std::abs(fit.R2 - 1) < 1e-12);
    // k / x on the same points: sigma_k = 1 / sqrt(sum w / x^2)
    // = 1 / sqrt(1/4 + 4/9 + 1/64).
    const FitResult boyle = FitInverse({{2, 6, 1}, {3, 3, 0.5}, {4, 2, 2}});
    QVERIFY(std::abs(boyle.SigmaK - 1 / std::sqrt(0.25 + 4.0 / 9 + 1.0 / 64)) < 1e-12);
}

void TestMeasureText::graphPrintsWhatTheFitsCanClaim()
{
    RateGraph graph;
    auto row = [](double volume, double rate) { return Row(volume, 500, 5, 2, rate, 0.5, rate); };
    // Two rows: curves, and k with no uncertainty and no R^2.
    const QString two = graph.Show({row(1.8e5, 40), row(1.2e5, 60)}, {0, 1}, GraphAxis::Volume);
    QVERIFY2(two.startsWith(QStringLiteral("k/V : k ≈ ")) && !two.contains(QStringLiteral("±")) && !two.contains(QStringLiteral("R²")),
             qPrintable(two));
    // Three: both fits with their uncertainties and R^2.
    const std::vector<MeasureRow> three = {row(1.8e5, 40), row(1.5e5, 48), row(1.2e5, 60)};
    const QString text = graph.Show(three, {0, 1, 2}, GraphAxis::Volume);
    QVERIFY2(text.count(QStringLiteral("±")) == 3 && text.count(QStringLiteral("R²")) == 2, qPrintable(text));
    // A row left out of the fits: k that of the other three alone.
    std::vector<MeasureRow> four = three;
    four.push_back(row(1.35e5, 10));
    const QString kept = graph.Show(four, {0, 1, 2}, GraphAxis::Volume);
    QCOMPARE(kept, text);
    QVERIFY(graph.Show(four, {0, 1, 2, 3}, GraphAxis::Volume) != text);
    // The theory column fitted alike gives the b the model itself makes:
    // here exactly 5e6 / (V - 50 000), whatever the measured rates.
    std::vector<MeasureRow> model;
    for (double v : {1.8e5, 1.5e5, 1.2e5, 1.0e5})
        model.push_back(Row(v, 500, 5, 50, 5e6 / (v - 4e4), 0.5, 5e6 / (v - 5e4)));
    const QString b = graph.Show(model, {0, 1, 2, 3}, GraphAxis::Volume);
    QVERIFY2(b.contains(QStringLiteral("(théorie : ") + QLocale(QLocale::French).toString(50000) + QStringLiteral(" px² ; ")), qPrintable(b));
}

FLUXAR_TEST(TestMeasureText)
#include "TestMeasureText.moc"
