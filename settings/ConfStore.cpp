// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfFormat.h"
#include "SettingsMedium.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileW; ours is the store's own
#endif

namespace {

std::filesystem::path NativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Anything at the path, a dangling link included.
bool Exists(const QString &path)
{
    std::error_code error;
    return std::filesystem::symlink_status(NativePath(path), error).type() != std::filesystem::file_type::not_found
        && !error;
}

// A rename cannot put a folder over a file or a file over a folder: the
// earlier unread file (or empty folder) goes first.
void RemoveEarlierUnread(const QString &unreadPath)
{
    std::error_code error;
    std::filesystem::remove(NativePath(unreadPath), error);
}

// The fresh file of a save is "Fluxar.conf.fluxar-tmp-Ab3dEf"; while
// QSettings writes it, its lock ("...Ab3dEf.lock", and "...lock.rmlock" when
// it takes over a stale lock) and its own temporary ("...Ab3dEf.Gh5jKl")
// stand beside it. A save killed half-way leaves them behind. Only names of
// that making go, and only once older than a minute (no save still running
// owns them): any other name beside the file may be the user's own copy
// ("Fluxar.conf.backup", "Fluxar.conf.copie1"), and stays.
const QLatin1String TemporaryInfix(".fluxar-tmp-");

void RemoveStaleTemporaries(const QFileInfo &settings)
{
    static const QRegularExpression naming(
        QStringLiteral("^[A-Za-z0-9]{6}(\\.lock(\\.rmlock)?|\\.[A-Za-z0-9]{6})?$"));
    const QString prefix = settings.fileName() + TemporaryInfix;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    QDir folder = settings.absoluteDir();
    // No name filter: its wildcards would also act on the file's own name.
    const QFileInfoList candidates = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : candidates) {
        if (file.fileName().startsWith(prefix) && naming.match(file.fileName().mid(prefix.size())).hasMatch()
            && file.lastModified() < before)
            folder.remove(file.fileName());
    }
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

bool ReplaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    // MinGW's std::filesystem::rename will not replace an existing file:
    // Windows' own call does, in one step.
    return MoveFileExW(NativePath(from).c_str(), NativePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code error;
    std::filesystem::rename(NativePath(from), NativePath(to), error);
    return !error;
#endif
}

QString BackupPathOf(const QString &path) { return path + QLatin1String(".bak"); }

QString UnreadPathOf(const QString &path) { return path + QLatin1String(".unread"); }

QSettings::SettingsMap LoadConfGroup(const QString &path, const QString &group)
{
    const ConfContents conf = ReadConfFile(path);
    return GroupOf(conf.Readable ? conf.Values : ReadConfFile(BackupPathOf(path)).Values, group);
}

SaveOutcome SaveConfGroup(const QString &path, const QString &group, const QList<StoredValue> &values)
{
    const QString firstSubKey = values.isEmpty() ? group : values.first().SubKey;
    const QString firstName = values.isEmpty() ? group : values.first().Name;
    const QFileInfo info(path);

    // The folder must take a new file, or nothing can be saved.
    QTemporaryFile fresh(info.absolutePath() + QLatin1Char('/') + info.fileName() + TemporaryInfix
                         + QLatin1String("XXXXXX"));
    if (!QDir().mkpath(info.absolutePath()) || !fresh.open())
        return {SaveOutcome::KeyNotCreated, firstSubKey};
    fresh.close();

    // Start from the contents loading would use, so that other groups survive.
    const QString backupPath = BackupPathOf(path);
    const ConfContents current = ReadConfFile(path);
    const QSettings::SettingsMap wanted =
        WithOurValues(current.Readable ? current.Values : ReadConfFile(backupPath).Values, group, values);

#ifdef Q_OS_WASM
    // In a web page every tab has its own copy of the folder in memory, so
    // QSettings' lock file guards nothing there; and on that file system
    // (Qt 6.4, emscripten 3.1.6) the lock is never had, and QSettings waits
    // for it with the page frozen. The text QSettings would write (it writes
    // with FormatConf) goes into the file directly.
    {
        QFile file(fresh.fileName());
        const QByteArray bytes = FormatConf(wanted);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return {SaveOutcome::DataNotSet, firstName};
    }
#else
    {
        QSettings settings(fresh.fileName(), ConfFormat());
        settings.setAtomicSyncRequired(true);
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
    }
#endif
    const QString difference = FirstDifference(ReadConfFile(fresh.fileName()), wanted, group, values);
    if (!difference.isEmpty())
        return {SaveOutcome::DataNotSet, difference};

    // The replaced file becomes the backup. Whatever stood at the path without
    // being readable was not used, and the user may still want it: it goes to
    // "<file>.unread" (the latest only) and the older backup stays. Between
    // the two renames the file is missing for a moment, and loading would then
    // take the backup.
    const QString asidePath = current.Readable ? backupPath : UnreadPathOf(path);
    const bool present = Exists(path);
    if (present && !current.Readable)
        RemoveEarlierUnread(asidePath);
    if (present && !ReplaceFile(path, asidePath))
        return {SaveOutcome::DataNotSet, firstName};
    if (!ReplaceFile(fresh.fileName(), path)) {
        if (present)
            ReplaceFile(asidePath, path);
        return {SaveOutcome::DataNotSet, firstName};
    }
    RemoveStaleTemporaries(info);
    return {};
}
