// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "BrowserStorage.h"
#include "BuiltInTexts.h"
#include "Collisions.h"
#include "GasState.h"
#include "SettingValues.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

// Keeps the user's choices in globals and carries them to and from the settings medium.
// LoadSettings takes the whole group as one map and parses each entry with its own default;
// SaveSettings builds one ordered list of texts, hands it over in a single call and turns the
// outcome into a bool and, on failure, a message. Both directions ask SettingsFile where to go, so
// SetSettingsFile must be called before the load or save it is meant to affect. Saving without
// having loaded writes the initial values below over the stored ones.
bool SplashFlag = true;
bool AttachFlag = true;
bool WheelFlag = true;
bool HintFlag = true;

TWinPlace MainPlace = DefaultPlace;
TWinPlace DisplayPlace = DefaultPlace;
TWinPlace ControlPlace = DefaultPlace;
TWinPlace MesuresPlace = MesuresDesignPlace;
// This 2 and the 100 of MesuresZoom stand again in LoadSettings as the defaults for missing
// values; change them together, or the value before loading will differ from the one an empty
// store gives.
std::int32_t MesuresDureeIndex = 2;
bool MesuresPlaced = false;
std::int32_t MesuresZoom = 100;

namespace {

QString FileOverride;
// An empty function means no reporter is set; Report then chooses its own way out.
SettingsReporter Reporter;

// Must give the same "subkey/name" form as the keys of the loaded map, otherwise every lookup
// misses and silently yields its default.
QString Key(const QString &subKey, const char *name) { return subKey + QLatin1Char('/') + QLatin1String(name); }

void Append(QList<StoredValue> &store, const QString &subKey, const char *name, const QString &text)
{
    store.append({subKey, QLatin1String(name), text});
}

// A message box needs a QApplication. With only a QCoreApplication, or no application object, the
// cast gives null and the message goes to the log instead.
void Report(const QString &message)
{
    if (Reporter) {
        Reporter(message);
    } else if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
    } else {
        qWarning("%s", qUtf8Printable(message));
    }
}

// Has to run before LoadStore or SaveStore, since TitleText names the group they use. A title that
// is already set is left alone.
void EnsureTitle()
{
    if (TitleText.isEmpty())
        InitBuiltInTexts();
}

QSettings::SettingsMap LoadStore()
{
    const QString file = SettingsFile();
#ifdef Q_OS_WIN
    // An empty path is the sign for the registry. SaveStore makes the same test, so settings are
    // read back from where they were written.
    if (file.isEmpty())
        return LoadRegistryGroup(TitleText);
#endif
    return LoadConfGroup(file, TitleText);
}

SaveOutcome SaveStore(const QList<StoredValue> &values)
{
    const QString file = SettingsFile();
#ifdef Q_OS_WIN
    if (file.isEmpty())
        return SaveRegistryGroup(TitleText, values);
#endif
    return SaveConfGroup(file, TitleText, values);
}

} // namespace

void ReadPlace(const QSettings::SettingsMap &store, const QString &keyName, TWinPlace &place, const TWinPlace &defaults)
{
    // Each field falls back alone: with X stored as "20" and W as "abc", X becomes 20 and W takes
    // its default.
    place.X = ReadIntegerValue(store.value(Key(keyName, "X")), defaults.X);
    place.Y = ReadIntegerValue(store.value(Key(keyName, "Y")), defaults.Y);
    place.W = ReadIntegerValue(store.value(Key(keyName, "W")), defaults.W);
    place.H = ReadIntegerValue(store.value(Key(keyName, "H")), defaults.H);
    place.Maxis = ReadBoolValue(store.value(Key(keyName, "Maxis")), defaults.Maxis);
}

void WritePlace(QList<StoredValue> &store, const QString &keyName, TWinPlace place)
{
    // place is a copy, so the caller's variable keeps its real bounds; only the stored texts
    // change.
    if (place.Maxis)
        place = {0, 0, -1, -1, true};
    Append(store, keyName, "X", IntegerText(place.X));
    Append(store, keyName, "Y", IntegerText(place.Y));
    Append(store, keyName, "W", IntegerText(place.W));
    Append(store, keyName, "H", IntegerText(place.H));
    Append(store, keyName, "Maxis", BoolText(place.Maxis));
}

void LoadSettings()
{
    EnsureTitle();
    const QSettings::SettingsMap store = LoadStore();
    ReadPlace(store, QStringLiteral("MainF"), MainPlace);
    ReadPlace(store, QStringLiteral("DisplayF"), DisplayPlace);
    ReadPlace(store, QStringLiteral("ControlF"), ControlPlace);

    const QString animation = QStringLiteral("Animation");
    NbMolecsIndex = ReadIntegerValue(store.value(Key(animation, "NbMolecsIndex")), 7);
    SizeMolecsIndex = ReadIntegerValue(store.value(Key(animation, "SizeMolecsIndex")), 8);
    SpeedMolecsIndex = ReadIntegerValue(store.value(Key(animation, "SpeedMolecsIndex")), 4);
    PCPiston = ReadIntegerValue(store.value(Key(animation, "PCPiston")), 100);

    const QString options = QStringLiteral("Options");
    SplashFlag = ReadBoolValue(store.value(Key(options, "SplashFlag")), true);
    AttachFlag = ReadBoolValue(store.value(Key(options, "AttachFlag")), true);
    CounterFlag = ReadBoolValue(store.value(Key(options, "CounterFlag")), true);
    WheelFlag = ReadBoolValue(store.value(Key(options, "WheelFlag")), true);
    HintFlag = ReadBoolValue(store.value(Key(options, "HintFlag")), true);

    // The design place is passed explicitly; without it, missing fields would take those of
    // DefaultPlace.
    ReadPlace(store, QStringLiteral("MesuresF"), MesuresPlace, MesuresDesignPlace);
    MesuresDureeIndex = ReadIntegerValue(store.value(QStringLiteral("Mesures/DureeIndex")), 2);
    // A place stored before this flag existed is one the teacher chose.
    MesuresPlaced = ReadBoolValue(store.value(QStringLiteral("Mesures/Placed")), store.contains(QStringLiteral("MesuresF/X")));
    MesuresZoom = ReadIntegerValue(store.value(QStringLiteral("Mesures/Zoom")), 100);

    CollisionsFlag = ReadBoolValue(store.value(QStringLiteral("Chocs/CollisionsFlag")), false);
}

bool SaveSettings()
{
    EnsureTitle();
    QList<StoredValue> store;
    WritePlace(store, QStringLiteral("MainF"), MainPlace);
    WritePlace(store, QStringLiteral("DisplayF"), DisplayPlace);
    WritePlace(store, QStringLiteral("ControlF"), ControlPlace);

    const QString infos = QStringLiteral("Infos");
    Append(store, infos, "Auteur", QStringLiteral("P.Quenor"));
    Append(store, infos, "Version", VersionText);

    const QString animation = QStringLiteral("Animation");
    Append(store, animation, "NbMolecsIndex", IntegerText(NbMolecsIndex));
    Append(store, animation, "SizeMolecsIndex", IntegerText(SizeMolecsIndex));
    Append(store, animation, "SpeedMolecsIndex", IntegerText(SpeedMolecsIndex));
    Append(store, animation, "PCPiston", IntegerText(PCPiston));

    const QString options = QStringLiteral("Options");
    Append(store, options, "SplashFlag", BoolText(SplashFlag));
    Append(store, options, "AttachFlag", BoolText(AttachFlag));
    Append(store, options, "CounterFlag", BoolText(CounterFlag));
    Append(store, options, "WheelFlag", BoolText(WheelFlag));
    Append(store, options, "HintFlag", BoolText(HintFlag));

    WritePlace(store, QStringLiteral("MesuresF"), MesuresPlace);
    Append(store, QStringLiteral("Mesures"), "DureeIndex", IntegerText(MesuresDureeIndex));
    Append(store, QStringLiteral("Mesures"), "Placed", BoolText(MesuresPlaced));
    Append(store, QStringLiteral("Mesures"), "Zoom", IntegerText(MesuresZoom));

    Append(store, QStringLiteral("Chocs"), "CollisionsFlag", BoolText(CollisionsFlag));

    const SaveOutcome outcome = SaveStore(store);
    switch (outcome.Result) {
    case SaveOutcome::Saved:
        KeepSettingsInBrowser();
        return true;
    case SaveOutcome::KeyNotCreated:
        Report(QStringLiteral("Erreur de création de la clé %1").arg(outcome.Name));
        return false;
    case SaveOutcome::DataNotSet:
        Report(QStringLiteral("Erreur à définition des données pour '%1'").arg(outcome.Name));
        return false;
    }
    return false;
}

QString DefaultSettingsFile()
{
#ifdef Q_OS_WIN
    // The empty path sends LoadStore and SaveStore to the registry.
    return QString();
#else
    // The XDG rules say a relative XDG_CONFIG_HOME is to be ignored; Qt 6.4
    // would take it from the current folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (QDir::isRelativePath(folder))
        folder = QDir::homePath() + QLatin1String("/.config");
    return folder + QLatin1String("/P.Quenor/Fluxar.conf");
#endif
}

// Worked out anew at each call, so a changed override applies from the next load or save.
QString SettingsFile() { return FileOverride.isEmpty() ? DefaultSettingsFile() : FileOverride; }

void SetSettingsFile(const QString &path) { FileOverride = path; }

// Passing nullptr leaves Reporter empty, which brings back the message box or log of Report.
void SetSettingsReporter(SettingsReporter reporter) { Reporter = std::move(reporter); }
