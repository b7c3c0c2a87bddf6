// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two places the settings can live, behind LoadSettings/SaveSettings:
// a file, or on Windows the registry.
//
// The file (Linux, and wherever SetSettingsFile points) is kept safe: a save
// replaces it whole or not at all, and the file it replaces stays beside it
// as "<file>.bak". QSettings writes the new contents into a fresh file next
// to it; that file is read back from the disk and compared with what was
// meant to be written before it takes the old file's place. This check is
// not optional: Qt 6.4 was seen to report success on a full disk while
// leaving the file empty or cut short.
//
// Loading falls back to the backup only when the file is missing, cannot be
// read at all (see ReadConfFile) or gives no value (empty, garbage); a file
// that gives at least one value is used value by value, however damaged,
// since it may be the user's own edit. A file that
// was not used is never destroyed: the next save moves it to
// "<file>.unread", replacing an earlier one. The same save removes what
// killed saves left behind: files named "<file>.fluxar-tmp-" and six letters
// or digits (with QSettings' ".lock" or its own six-letter temporary after
// it), older than a minute. No other name beside the file is ever removed,
// so copies a user keeps there ("<file>.backup", "<file>.copie1") are safe.
//
// The file is read with ParseConf directly rather than through QSettings:
// QSettings keeps the files it has opened in a per-process cache and does not
// always see a file that changed behind it (replaced by a rename, rewritten
// by a test), so only a direct read shows what is on the disk.

#include <QList>
#include <QSettings>
#include <QString>

// One value as SaveSettings writes it, in write order.
struct StoredValue {
    QString SubKey;  // "MainF"
    QString Name;    // "X"
    QString Text;    // "510"
};

struct SaveOutcome {
    enum Kind { Saved, KeyNotCreated, DataNotSet };
    Kind Result = Saved;
    // The subkey that could not be created, or the first value that did not
    // reach the disk.
    QString Name;
};

// The values of one group, keyed "MainF/X".
QSettings::SettingsMap LoadConfGroup(const QString &path, const QString &group);
// Writes the values into the group; the rest of the file (other title texts,
// values we do not know) is kept.
SaveOutcome SaveConfGroup(const QString &path, const QString &group, const QList<StoredValue> &values);
QString BackupPathOf(const QString &path);
// Renames from over to (when it exists) in one step, needing no free space.
bool ReplaceFile(const QString &from, const QString &to);
QString UnreadPathOf(const QString &path);

#ifdef Q_OS_WIN
// HKEY_CURRENT_USER\Software\P.Quenor\Fluxar\<group>, every value a
// string (REG_SZ). Loading creates the key when it is missing. A save is
// whole or nothing, as for the file: on a failure the registry keeps the
// values it held before (see WinRegistry.h).
QSettings::SettingsMap LoadRegistryGroup(const QString &group);
SaveOutcome SaveRegistryGroup(const QString &group, const QList<StoredValue> &values);
#endif
