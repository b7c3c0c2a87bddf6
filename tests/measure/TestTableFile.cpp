// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFile.h"

#include "SettingsMedium.h"
#include "TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>

namespace {
MeasureRow Row(double volume, int count, double rate, double prediction)
{
    MeasureRow row;
    row.Volume = volume;
    row.Width = 523;
    row.Count = count;
    row.Speed = 5;
    row.Radius = 12;
    row.Rate = rate;
    row.Sigma = rate / 7.0;
    row.Prediction = prediction;
    row.Seconds = 10;
    row.Impacts = std::llround(rate * 10);
    // The pressure's figures, none of them short in decimal.
    row.Pressure = rate * 7.3;
    row.PressureSigma = rate / 3.0;
    row.PressureTheory = rate * 5.1;
    row.Temperature = 3001.0 / 11.0;
    row.Z = row.Pressure / row.PressureTheory;
    row.ZSigma = row.PressureSigma / row.PressureTheory;
    row.Momentum = rate * 1234.567;
    return row;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool SameRows(const std::vector<MeasureRow> &a, const std::vector<MeasureRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const MeasureRow &x = a[i], &y = b[i];
        if (!SameBits(x.Volume, y.Volume) || !SameBits(x.Width, y.Width) || x.Count != y.Count || x.Speed != y.Speed
            || x.Radius != y.Radius || !SameBits(x.Rate, y.Rate) || !SameBits(x.Sigma, y.Sigma)
            || !SameBits(x.Prediction, y.Prediction) || !SameBits(x.Seconds, y.Seconds) || !SameBits(x.Asked, y.Asked)
            || x.Spread != y.Spread || x.InFit != y.InFit || x.Impacts != y.Impacts)
            return false;
        if (!SameBits(x.Pressure, y.Pressure) || !SameBits(x.PressureSigma, y.PressureSigma)
            || !SameBits(x.PressureTheory, y.PressureTheory) || !SameBits(x.Temperature, y.Temperature) || !SameBits(x.Z, y.Z)
            || !SameBits(x.ZSigma, y.ZSigma) || !SameBits(x.Momentum, y.Momentum) || x.Collisions != y.Collisions)
            return false;
    }
    return true;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    void rowsComeBackToTheBit();
    void earlierTableStaysAsBackup();
    void fileCutShortKeepsItsWholeRows();
    void olderFileGivesImpactsFromRateAndSeconds();
    void fileWrittenBeforeThePressureReads();
};

void TestTableFile::rowsComeBackToTheBit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/Fluxar-mesures.conf"));  // folder made on demand
    // Thirds and a seventh have no short decimal form; NaN is a row without
    // a prediction (a box with no height).
    std::vector<MeasureRow> rows = {Row(186727.0 / 3.0, 500, 29.0 / 3.0, 9.7), Row(1e-7, 5, 0.0, std::nan(""))};
    // The second taken early: its marks and the teacher's choice come back.
    rows[1].Asked = 30;
    rows[1].Spread = false;
    rows[1].InFit = false;
    // More impacts than a 32-bit count holds: kept whole.
    rows[0].Impacts = 5000000007;
    // Measured with collisions; the second without a pressure at all.
    rows[0].Collisions = true;
    rows[1].Pressure = rows[1].PressureSigma = rows[1].Z = rows[1].ZSigma = rows[1].Momentum = std::nan("");
    QString message;
    QVERIFY2(SaveTable(path, rows, message), qPrintable(message));
    QVERIFY(SameRows(LoadTable(path), rows));
    // An emptied table stays empty: the backup is not taken for it.
    QVERIFY(SaveTable(path, {}, message));
    QVERIFY(LoadTable(path).empty());
    QVERIFY(LoadTable(dir.filePath(QStringLiteral("none.conf"))).empty());
}

void TestTableFile::earlierTableStaysAsBackup()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fluxar-mesures.conf"));
    const std::vector<MeasureRow> first = {Row(1000, 50, 3, 3.1)}, second = {Row(2000, 50, 1.5, 1.6), Row(1000, 50, 3, 3.1)};
    QString message;
    QVERIFY(SaveTable(path, first, message));
    QVERIFY(SaveTable(path, second, message));
    QVERIFY(SameRows(LoadTable(BackupPathOf(path)), first));
    QVERIFY(QFile::remove(path));
    QVERIFY(SameRows(LoadTable(path), first));  // the file lost: the backup

    // A file from which nothing can be read: the backup is loaded, and the
    // next save puts the file aside without touching the backup.
    WriteBytes(path, QByteArray("\x00\x01 garbage without a value\n", 27));
    QVERIFY(SameRows(LoadTable(path), first));
    QVERIFY(SaveTable(path, second, message));
    QVERIFY(SameRows(LoadTable(path), second));
    QVERIFY(SameRows(LoadTable(BackupPathOf(path)), first));
    QVERIFY(QFile::exists(UnreadPathOf(path)));
    QVERIFY(!QFile::exists(path + QLatin1String(".fluxar-tmp")));
}

void TestTableFile::fileCutShortKeepsItsWholeRows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fluxar-mesures.conf"));
    WriteBytes(path, "[Tableau]\nLignes=3\n[Ligne1]\nVolume=1000\nNombre=50\nChocs=2,5\n[Ligne2]\nVolume=900\nChocs=4\n[Ligne3]\nNombre=7\n");
    const std::vector<MeasureRow> rows = LoadTable(path);
    QCOMPARE(int(rows.size()), 2);  // the third has no volume: cut there
    QCOMPARE(rows[0].Volume, 1000.0);
    QCOMPARE(rows[0].Count, 50);
    QCOMPARE(rows[0].Rate, 0.0);  // "2,5" is not a number of this file: the default
    QCOMPARE(rows[1].Rate, 4.0);
    QCOMPARE(rows[1].Count, 0);
}

void TestTableFile::olderFileGivesImpactsFromRateAndSeconds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fluxar-mesures.conf"));
    // Written before the impacts were kept: 37.9 impacts/s over 30 s were
    // 37.9 x 30 = 1137 impacts; 0.2 / s over 5 s, 1. A row without seconds
    // gives none. The next row has its count, which is taken as it is.
    WriteBytes(path, "[Tableau]\nLignes=4\n[Ligne1]\nVolume=182527\nLargeur=523\nChocs=37.9\nSecondes=30\n"
                     "[Ligne2]\nVolume=100000\nChocs=0.2\nSecondes=5\n[Ligne3]\nVolume=100000\nChocs=3\n"
                     "[Ligne4]\nVolume=100000\nChocs=3\nSecondes=1\nChocsComptes=4\n");
    const std::vector<MeasureRow> rows = LoadTable(path);
    QCOMPARE(int(rows.size()), 4);
    QCOMPARE(rows[0].Impacts, std::int64_t(1137));
    QCOMPARE(rows[0].Width, 523.0);
    QCOMPARE(rows[1].Impacts, std::int64_t(1));
    QCOMPARE(rows[2].Impacts, std::int64_t(0));
    QCOMPARE(rows[3].Impacts, std::int64_t(4));
}

// A table as the program kept it before the pressure was measured, every
// field it wrote: the rows come back as they were, without a pressure, a
// temperature or Z (NaN: empty cells, no point on a graph of them), and
// measured without collisions, which did not exist then.
void TestTableFile::fileWrittenBeforeThePressureReads()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fluxar-mesures.conf"));
    WriteBytes(path, "[Ligne1]\nAjustee=1\nChocs=37.899999999999999\nChocsComptes=1137\nDemandees=30\nLargeur=523\n"
                     "Nombre=500\nRayon=2\nRepartie=1\nSecondes=30\nSigma=0.41999999999999998\nTheorie=38.012345678901234\n"
                     "Vitesse=5\nVolume=182527\n"
                     "[Ligne2]\nAjustee=0\nChocs=12.5\nChocsComptes=25\nDemandees=5\nLargeur=523\nNombre=50\nRayon=12\n"
                     "Repartie=0\nSecondes=2\nSigma=1.5\nTheorie=\nVitesse=10\nVolume=100000\n"
                     "[Tableau]\nLignes=2\n");
    const std::vector<MeasureRow> rows = LoadTable(path);
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].Rate, 37.9);
    QCOMPARE(rows[0].Sigma, 0.42);
    QCOMPARE(rows[0].Prediction, 38.012345678901234);
    QCOMPARE(rows[0].Impacts, std::int64_t(1137));
    QCOMPARE(rows[0].Volume, 182527.0);
    QCOMPARE(rows[0].Count, 500);
    QVERIFY(rows[0].Spread && rows[0].InFit && !rows[1].Spread && !rows[1].InFit);
    QVERIFY(std::isnan(rows[1].Prediction));
    QCOMPARE(rows[1].Speed, 10);
    QCOMPARE(rows[1].Asked, 5.0);
    for (const MeasureRow &r : rows) {
        QVERIFY(!r.Collisions);
        for (double v : {r.Pressure, r.PressureSigma, r.PressureTheory, r.Temperature, r.Z, r.ZSigma, r.Momentum})
            QVERIFY(std::isnan(v));
    }
    // Kept again, then read: the same rows.
    QString message;
    QVERIFY2(SaveTable(path, rows, message), qPrintable(message));
    QVERIFY(SameRows(LoadTable(path), rows));
}

FLUXAR_TEST(TestTableFile)
#include "TestTableFile.moc"
