// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows registry as the settings medium, over WinRegistry.

#include "SettingsMedium.h"

#ifdef Q_OS_WIN

#include "WinRegistry.h"

namespace {

// Loading and saving both build their path here, so they address the same key. A backslash inside
// group would open a further key level.
std::wstring KeyPath(const QString &group)
{
    return (QStringLiteral("Software\\P.Quenor\\Fluxar\\") + group).toStdWString();
}

} // namespace

QSettings::SettingsMap LoadRegistryGroup(const QString &group)
{
    QSettings::SettingsMap values;
    // ReadSubKeyTexts gives each name as a pair, subkey then value name. Joined with "/", "MainF"
    // and "X" become "MainF/X", the form LoadSettings looks up.
    for (const auto &[name, text] : WinRegistry::ReadSubKeyTexts(KeyPath(group))) {
        values.insert(QString::fromStdWString(name.first) + QLatin1Char('/') + QString::fromStdWString(name.second),
                      QString::fromStdWString(text));
    }
    return values;
}

SaveOutcome SaveRegistryGroup(const QString &group, const QList<StoredValue> &values)
{
    std::vector<WinRegistry::Write> writes;
    writes.reserve(values.size());
    for (const StoredValue &value : values)
        writes.push_back({value.SubKey.toStdWString(), value.Name.toStdWString(), value.Text.toStdWString()});
    const WinRegistry::WriteResult result = WinRegistry::WriteTexts(KeyPath(group), writes);
    switch (result.Result) {
    // The empty braces rely on the default of SaveOutcome::Result, which is Saved.
    case WinRegistry::WriteResult::Written:
        return {};
    case WinRegistry::WriteResult::KeyNotCreated:
        return {SaveOutcome::KeyNotCreated, QString::fromStdWString(result.Name)};
    case WinRegistry::WriteResult::DataNotSet:
        return {SaveOutcome::DataNotSet, QString::fromStdWString(result.Name)};
    }
    // Reached only if Result holds none of the listed values; it counts as a failure, so
    // SaveSettings cannot return true for it.
    return {SaveOutcome::DataNotSet, QString::fromStdWString(result.Name)};
}

#endif
