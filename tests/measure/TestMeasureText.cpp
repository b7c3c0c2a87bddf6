#include "Fits.h"
#include "RateGraph.h"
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
    QTEST(DecimalComma(value, decimals), "text");
}

void TestMeasureText::clipboardAndCsvTexts()
{
    std::vector<MeasureRow> rows = {
        Row(182527, 500, 5, 2, 37.9, 1.12345, 38.0),
        Row(52300.4, 5, 40, 50, 0, 0, NaN),
        Row(182527, 500, 5, 2, 40, 2, 38.0),
        Row(182527, 500, 5, 2, 44, 9.38, 29.0),
    };
    // Half of the 30 s asked; then a gas that had not spread.
    rows[2].Seconds = 15;
    rows[2].Asked = 30;
    rows[3].Spread = false;
    // 37.9 x 182527 = 6917773.3
    const QString tab = TableTabText(rows);
    QCOMPARE(tab, QStringLiteral(
        "Volume (px²)\tMolécules\tVitesse (px/c)\tRayon (px)\tChocs par seconde\tIncertitude (chocs/s)\tThéorie (chocs/s)\tChocs/s × volume\tRemarque\n"
        "182527\t500\t5\t2\t37,90\t1,12\t38,00\t6917773\t\n"
        "52300\t5\t40\t50\t0,00\t0,00\t\t0\t\n"
        "182527\t500\t5\t2\t40,00\t2,00\t38,00\t7301080\t15,0 s sur 30 s\n"
        "182527\t500\t5\t2\t44,00\t9,38\t29,00\t8031188\tgaz non réparti\n"));
    const QByteArray csv = TableCsv(rows);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(csv.mid(3)), QStringLiteral(
        "Volume (px²);Molécules;Vitesse (px/c);Rayon (px);Chocs par seconde;Incertitude (chocs/s);Théorie (chocs/s);Chocs/s × volume;Remarque\r\n"
        "182527;500;5;2;37,90;1,12;38,00;6917773;\r\n"
        "52300;5;40;50;0,00;0,00;;0;\r\n"
        "182527;500;5;2;40,00;2,00;38,00;7301080;15,0 s sur 30 s\r\n"
        "182527;500;5;2;44,00;9,38;29,00;8031188;gaz non réparti\r\n"));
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
    QVERIFY(!FitExcluded({{1e5, 30, 1}, {1.2e5, 0, 1}, {1.4e5, 20, 1}}).Valid);  // a rate of 0
    // No uncertainty on a point: unweighted, and still exact on exact data.
    const FitResult f = FitThroughOrigin({{1, 3, 0}, {2, 6, 0}});
    QVERIFY(f.Valid);
    QCOMPARE(f.K, 3.0);
    QCOMPARE(f.R2, 1.0);
}

FLUXAR_TEST(TestMeasureText)
#include "TestMeasureText.moc"
