// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFile.h"

#include "BrowserStorage.h"
#include "ConfFormat.h"
#include "SettingsMedium.h"
#include "SettingsStore.h"
#include "TableText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cmath>

namespace {

// One field of a row: its name in the file and where it lives.
struct RealField {
    // The key as written in the file: with another name, values already saved would no longer be
    // found and would load as if absent.
    const char *Name;
    // A pointer to member lets TableValues and LoadTable walk the same list, so a field added to
    // it is both saved and loaded.
    double MeasureRow::*Member;
};
struct WholeField {
    const char *Name;
    int MeasureRow::*Member;
};
// "Volume" must stay in this list: LoadTable takes a row without that key for the end of the
// table.
const RealField RealFields[] = {
    {"Volume", &MeasureRow::Volume}, {"Largeur", &MeasureRow::Width}, {"Chocs", &MeasureRow::Rate},
    {"Sigma", &MeasureRow::Sigma},   {"Theorie", &MeasureRow::Prediction}, {"Secondes", &MeasureRow::Seconds},
    {"Demandees", &MeasureRow::Asked},
    {"Pression", &MeasureRow::Pressure}, {"PressionSigma", &MeasureRow::PressureSigma},
    {"GazParfait", &MeasureRow::PressureTheory}, {"Temperature", &MeasureRow::Temperature},
    {"Compressibilite", &MeasureRow::Z}, {"CompressibiliteSigma", &MeasureRow::ZSigma},
    {"QuantiteMouvement", &MeasureRow::Momentum},
};
struct FlagField {
    const char *Name;
    bool MeasureRow::*Member;
};
const FlagField FlagFields[] = {
    {"Repartie", &MeasureRow::Spread}, {"Ajustee", &MeasureRow::InFit}, {"ChocsMolecules", &MeasureRow::Collisions}};
const WholeField WholeFields[] = {
    {"Nombre", &MeasureRow::Count}, {"Vitesse", &MeasureRow::Speed}, {"Rayon", &MeasureRow::Radius}};

// 17 significant digits are enough to get the same double back. NaN and infinities become an empty
// text, which RealValue reads as NaN.
QString RealText(double v) { return std::isfinite(v) ? QString::number(v, 'g', 17) : QString(); }

// Tells a missing key, which gives the fallback, from a key present but empty, which means a value
// not known and gives NaN. Text that is no finite number also gives the fallback.
double RealValue(const QVariant &value, double fallback)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return value.isValid() ? std::nan("") : fallback;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : fallback;
}

// Impacts counted: a file written before they were kept has the rate and
// the seconds, whose product gives them back.
const char ImpactsName[] = "ChocsComptes";

// Rows count from 0 in memory and from 1 in the file: row 0 is "Ligne1/".
QString RowGroup(int i) { return QStringLiteral("Ligne%1/").arg(i + 1); }

// Numbers the groups from first, so that the file starts at Ligne1 whatever was dropped: with
// first = 3, rows[3] is Ligne1. first must not exceed rows.size(), or the unsigned difference
// would wrap.
QSettings::SettingsMap TableValues(const std::vector<MeasureRow> &rows, std::size_t first)
{
    QSettings::SettingsMap values;
    // Everything goes in as text, since SaveTable compares this map whole with the one read back
    // from the file.
    values.insert(QStringLiteral("Tableau/Lignes"), QString::number(rows.size() - first));
    for (std::size_t r = first; r < rows.size(); ++r) {
        const QString group = RowGroup(int(r - first));
        for (const RealField &f : RealFields)
            values.insert(group + QLatin1String(f.Name), RealText(rows[r].*f.Member));
        for (const WholeField &f : WholeFields)
            values.insert(group + QLatin1String(f.Name), QString::number(rows[r].*f.Member));
        for (const FlagField &f : FlagFields)
            values.insert(group + QLatin1String(f.Name), rows[r].*f.Member ? QStringLiteral("1") : QStringLiteral("0"));
        values.insert(group + QLatin1String(ImpactsName), QString::number(rows[r].Impacts));
    }
    return values;
}

} // namespace

QString TableFilePath()
{
    // The table lives in the settings file's folder when there is such a file, otherwise in the
    // user's data folder.
    const QString settings = SettingsFile();
    if (!settings.isEmpty())
        return QFileInfo(settings).absolutePath() + QLatin1String("/Fluxar-mesures.conf");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QLatin1String("/P.Quenor/Fluxar-mesures.conf");
}

bool SaveTable(const QString &path, const std::vector<MeasureRow> &rows, QString &message)
{
    const std::size_t first = rows.size() > std::size_t(MaxKeptRows) ? rows.size() - MaxKeptRows : 0;
    const QSettings::SettingsMap values = TableValues(rows, first);
    const QByteArray bytes = FormatConf(values);
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        message = WriteFailureText(path, QStringLiteral("dossier impossible à créer"));
        return false;
    }
    const QString fresh = path + QLatin1String(".fluxar-tmp");
    if (!WriteWholeFile(fresh, bytes, message))
        return false;
    if (ReadConfFile(fresh).Values != values) {
        QFile::remove(fresh);
        message = WriteFailureText(path, QStringLiteral("le fichier relu ne correspond pas"));
        return false;
    }
    // The table replaced becomes the backup; a file from which nothing could
    // be read goes aside instead, and the older backup stays. Between the
    // two steps the file is missing for a moment, and loading would then
    // take the backup.
    if (QFileInfo::exists(path))
        ReplaceFile(path, ReadConfFile(path).Readable ? BackupPathOf(path) : UnreadPathOf(path));
    if (!ReplaceFile(fresh, path)) {
        message = WriteFailureText(path, QStringLiteral("renommage impossible"));
        return false;
    }
    KeepSettingsInBrowser();  // the table lives in the settings folder
    return true;
}

std::vector<MeasureRow> LoadTable(const QString &path)
{
    ConfContents conf = ReadConfFile(path);
    // The backup serves only when the main file cannot be read; a readable file without rows gives
    // an empty table.
    if (!conf.Readable)
        conf = ReadConfFile(BackupPathOf(path));
    const QSettings::SettingsMap &values = conf.Values;
    bool ok = false;
    const int count = values.value(QStringLiteral("Tableau/Lignes")).toString().toInt(&ok);
    std::vector<MeasureRow> rows;
    if (!ok || count <= 0)
        return rows;
    const MeasureRow defaults;
    // The limit also bounds the loop when the count in the file is far too large.
    for (int i = 0; i < std::min(count, MaxKeptRows); ++i) {
        const QString group = RowGroup(i);
        if (!values.contains(group + QLatin1String("Volume")))
            break;  // a file cut short keeps the rows before the cut
        MeasureRow row;
        for (const RealField &f : RealFields)
            row.*f.Member = RealValue(values.value(group + QLatin1String(f.Name)), defaults.*f.Member);
        // A missing or malformed whole number loads as 0, not as the row's default.
        for (const WholeField &f : WholeFields)
            row.*f.Member = values.value(group + QLatin1String(f.Name)).toString().toInt();
        for (const FlagField &f : FlagFields) {
            const QString text = values.value(group + QLatin1String(f.Name)).toString();
            // Any text but "0" counts as true; a missing or empty one keeps the default.
            row.*f.Member = text.isEmpty() ? defaults.*f.Member : text != QLatin1String("0");
        }
        bool counted = false;
        row.Impacts = values.value(group + QLatin1String(ImpactsName)).toString().toLongLong(&counted);
        // A rate of 12.5 over 8 s gives back 100 impacts. The product is tested first because
        // llround has no defined result for NaN or infinity; such a row gets 0.
        if (!counted)
            row.Impacts = std::isfinite(row.Rate * row.Seconds) ? std::llround(row.Rate * row.Seconds) : 0;
        rows.push_back(row);
    }
    return rows;
}
