// The Windows registry as the settings medium. The registry has no full-disk
// surprise to guard against, so values are written as they are and only
// QSettings' own status is checked.

#include "SettingsMedium.h"

#ifdef Q_OS_WIN

namespace {
const QString RegistryPath = QStringLiteral("HKEY_CURRENT_USER\\Software\\P.Quenor\\Fluxar");
}

QSettings::SettingsMap LoadRegistryGroup(const QString &group)
{
    QSettings settings(RegistryPath, QSettings::NativeFormat);
    settings.beginGroup(group);
    QSettings::SettingsMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

SaveOutcome SaveRegistryGroup(const QString &group, const QList<StoredValue> &values)
{
    QSettings settings(RegistryPath, QSettings::NativeFormat);
    settings.beginGroup(group);
    for (const StoredValue &value : values)
        settings.setValue(value.SubKey + QLatin1Char('/') + value.Name, value.Text);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return {SaveOutcome::KeyNotCreated, values.isEmpty() ? group : values.first().SubKey};
    return {};
}

#endif
