#include "ConfFormat.h"
#include "SettingsMedium.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path NativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Replaces to (when it exists) in one step, needing no free space.
bool ReplaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    return !error;
}

// The group's values, keyed "MainF/X".
QSettings::SettingsMap GroupOf(const QSettings::SettingsMap &values, const QString &group)
{
    const QString prefix = group + QLatin1Char('/');
    QSettings::SettingsMap result;
    for (auto it = values.lowerBound(prefix); it != values.cend() && it.key().startsWith(prefix); ++it)
        result.insert(it.key().mid(prefix.size()), it.value());
    return result;
}

QString FullKey(const QString &group, const StoredValue &value)
{
    return group + QLatin1Char('/') + value.SubKey + QLatin1Char('/') + value.Name;
}

// The first value that did not come back as it was meant: ours in write
// order first, then anything else in the file.
QString FirstDifference(const ConfContents &written, const QSettings::SettingsMap &wanted, const QString &group,
                        const QList<StoredValue> &values)
{
    for (const StoredValue &value : values) {
        if (written.Values.value(FullKey(group, value)) != value.Text)
            return value.Name;
    }
    if (written.Values != wanted) {
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            if (written.Values.value(it.key()) != it.value())
                return it.key().section(QLatin1Char('/'), -1);
        }
        for (auto it = written.Values.cbegin(); it != written.Values.cend(); ++it) {
            if (!wanted.contains(it.key()))
                return it.key().section(QLatin1Char('/'), -1);
        }
    }
    if (!written.Sound)
        return values.isEmpty() ? QString() : values.first().Name;
    return QString();
}

// Ours over the earlier contents. What a damaged file held beyond our limits
// is dropped rather than written into a file that could not be read back.
QSettings::SettingsMap WithOurValues(const QSettings::SettingsMap &earlier, const QString &group,
                                     const QList<StoredValue> &values)
{
    QSettings::SettingsMap ours;
    for (const StoredValue &value : values)
        ours.insert(FullKey(group, value), value.Text);
    QSettings::SettingsMap all = ours;
    for (auto it = earlier.cbegin(); it != earlier.cend() && all.size() < MaxConfValues; ++it) {
        if (!all.contains(it.key()))
            all.insert(it.key(), it.value());
    }
    return FormatConf(all).size() <= MaxConfBytes ? all : ours;
}

} // namespace

QString BackupPathOf(const QString &path) { return path + QLatin1String(".bak"); }

QSettings::SettingsMap LoadConfGroup(const QString &path, const QString &group)
{
    ConfContents conf = ReadConfFile(path);
    if (!conf.Sound) {
        ConfContents backup = ReadConfFile(BackupPathOf(path));
        if (backup.Sound)
            conf = std::move(backup);
    }
    return GroupOf(conf.Values, group);
}

SaveOutcome SaveConfGroup(const QString &path, const QString &group, const QList<StoredValue> &values)
{
    const QString firstSubKey = values.isEmpty() ? group : values.first().SubKey;
    const QString firstName = values.isEmpty() ? group : values.first().Name;
    const QFileInfo info(path);

    // The folder must take a new file, or nothing can be saved.
    QTemporaryFile fresh(info.absolutePath() + QLatin1Char('/') + info.fileName() + QLatin1String(".XXXXXX"));
    if (!QDir().mkpath(info.absolutePath()) || !fresh.open())
        return {SaveOutcome::KeyNotCreated, firstSubKey};
    fresh.close();

    // Start from the last good contents, so that other groups survive.
    const QString backupPath = BackupPathOf(path);
    const ConfContents current = ReadConfFile(path);
    const ConfContents backup = current.Sound ? ConfContents() : ReadConfFile(backupPath);
    const QSettings::SettingsMap wanted =
        WithOurValues(backup.Sound ? backup.Values : current.Values, group, values);

    {
        QSettings settings(fresh.fileName(), ConfFormat());
        settings.setAtomicSyncRequired(true);
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
    }
    const QString difference = FirstDifference(ReadConfFile(fresh.fileName()), wanted, group, values);
    if (!difference.isEmpty())
        return {SaveOutcome::DataNotSet, difference};

    // The replaced file becomes the backup; a damaged one is dropped and the
    // older backup kept. Between the two renames the file is missing for a
    // moment, and loading would then take the backup.
    if (current.Sound && !ReplaceFile(path, backupPath))
        return {SaveOutcome::DataNotSet, firstName};
    if (!ReplaceFile(fresh.fileName(), path)) {
        if (current.Sound)
            ReplaceFile(backupPath, path);
        return {SaveOutcome::DataNotSet, firstName};
    }
    return {};
}
