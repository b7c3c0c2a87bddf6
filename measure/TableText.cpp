// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableText.h"

#include "Figures.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <cmath>

namespace {

// Turns measurement rows and fit figures into delimited text, and saves bytes to disk whole. Join
// writes one header line and then one line per row. The tab text and the CSV both go through it,
// so they differ only in separator, line end and byte-order mark. Header and Cells are matched by
// position alone: a column added to one needs its counterpart at the same place in the other.
// WriteWholeFile and WriteFailureText know nothing of the table and work for other content too.
QStringList Header()
{
    return {QStringLiteral("Volume (px²)"),      QStringLiteral("Molécules"),
            QStringLiteral("Vitesse (px/c)"),    QStringLiteral("Rayon (px)"),
            QStringLiteral("Largeur (px)"),      QStringLiteral("Largeur × 2 × rayon (px²)"),
            QStringLiteral("Durée (s)"),         QStringLiteral("Chocs comptés"),
            QStringLiteral("Chocs par seconde"), QStringLiteral("Incertitude (chocs/s)"),
            QStringLiteral("Théorie (chocs/s)"), QStringLiteral("Chocs/s × volume (px²/s)"),
            QStringLiteral("Remarque"),
            QStringLiteral("Pression (u/s²)"),   QStringLiteral("Incertitude (u/s²)"),
            QStringLiteral("Gaz parfait N·k·T/A (u/s²)"), QStringLiteral("Température (K)"),
            QStringLiteral("P·A/(N·k·T)"),       QStringLiteral("Incertitude de P·A/(N·k·T)"),
            QStringLiteral("Quantité de mouvement reçue (u·px/c)"), QStringLiteral("Chocs entre molécules")};
}

// Gives one cell per title of Header, in that order, 21 in all. The excluded volume is worked out
// here from width and radius: a width of 400 and a radius of 3 give 2400.
QStringList Cells(const MeasureRow &row)
{
    return {PlainFixed(row.Volume, 0), QString::number(row.Count), QString::number(row.Speed),
            QString::number(row.Radius), PlainFixed(row.Width, 0), PlainFixed(row.Width * 2 * row.Radius, 0),
            PlainFixed(row.Seconds, 2), QString::number(row.Impacts), PlainFixed(row.Rate, 2), PlainFixed(row.Sigma, 2),
            PlainFixed(row.Prediction, 2), PlainFixed(row.RateTimesVolume(), 0), RowNote(row),
            PlainSignificant(row.Pressure, 6), PlainSignificant(row.PressureSigma, 6), PlainSignificant(row.PressureTheory, 6),
            PlainFixed(row.Temperature, 2), PlainFixed(row.Z, 4), PlainFixed(row.ZSigma, 4), PlainFixed(row.Momentum, 2),
            row.Collisions ? QStringLiteral("oui") : QStringLiteral("non")};
}

// Nothing is quoted or escaped, so a separator or line end inside a cell would shift the columns.
// No rows still give the header line.
QString Join(const std::vector<MeasureRow> &rows, QChar separator, const QString &end)
{
    QString text = Header().join(separator) + end;
    for (const MeasureRow &row : rows)
        text += Cells(row).join(separator) + end;
    return text;
}

} // namespace

QString RowNote(const MeasureRow &row)
{
    // Tested before the duration, so a row that is both unspread and cut short carries only this
    // mark.
    if (!row.Spread)
        return QStringLiteral("gaz non réparti");
    if (row.Seconds < row.Asked)
        return QStringLiteral("%1 s sur %2 s").arg(PlainFixed(row.Seconds, 1), PlainFixed(row.Asked, 0));
    return QString();
}

QString FitsTabText(const std::vector<FitFigure> &figures)
{
    if (figures.empty())
        return QString();
    QString text = QStringLiteral("Ajustement\tGrandeur\tValeur\tIncertitude\tUnité\n");
    for (const FitFigure &f : figures) {
        // An uncertainty that is NaN, infinite, zero or negative gives no place to round to. The
        // value then gets four significant digits and its uncertainty cell stays empty, which
        // keeps the unit in the fifth column.
        const bool sigma = std::isfinite(f.Sigma) && f.Sigma > 0;
        const QString value = sigma ? PlainFixed(f.Value, PlaceOf(f.Sigma)) : PlainSignificant(f.Value, 4);
        const QString error = sigma ? PlainFixed(f.Sigma, PlaceOf(f.Sigma)) : QString();
        text += QStringList{f.Fit, f.Name, value, error, f.Unit}.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString WithSuffix(const QString &path, const QString &suffix)
{
    // An empty path stays empty instead of becoming a bare ".csv". The dot is part of the test and
    // case is not: "a.CSV" is kept, while "acsv" becomes "acsv.csv".
    if (path.isEmpty() || path.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString TableTabText(const std::vector<MeasureRow> &rows) { return Join(rows, QLatin1Char('\t'), QStringLiteral("\n")); }

QByteArray TableCsv(const std::vector<MeasureRow> &rows)
{
    // Semicolons separate the cells because the numbers already contain decimal commas.
    return QByteArray("\xEF\xBB\xBF") + Join(rows, QLatin1Char(';'), QStringLiteral("\r\n")).toUtf8();
}

QString WriteFailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Impossible d'enregistrer le fichier « %1 » : %2").arg(QDir::toNativeSeparators(path), reason);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString &message)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        message = WriteFailureText(path, file.errorString());
        return false;
    }
    // The file at path changes only in commit(). After a short write commit() is skipped, and the
    // temporary file is discarded when file goes out of scope.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        message = WriteFailureText(path, file.errorString());
        return false;
    }
    return true;
}
