// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file format: INI-style UTF-8 text that QSettings writes
// through ConfFormat() and the store reads back with ParseConf.
//
//   [Fluxar - Gaz - 1.0/MainF]
//   X=1
//   W=510
//
// A section line names a group path, a "name=value" line one value under it;
// keys before any section have no group. Nothing is trimmed, so a value is
// exactly the text that was stored (" 12" and "12 " stay different). In keys
// and section names, control characters and % = [ ] ; # are written as %XX
// (UTF-8 bytes); in values, control characters other than tab and "\" are
// written as \xHH. Lines starting with ";" or "#" are comments. A CR before
// the line end is ignored. Every value reads back as a string.

#include <QByteArray>
#include <QSettings>
#include <QString>

// A file larger than this is not read at all (a settings file is about a
// kilobyte); a file with more values keeps only the first ones. Both keep a
// damaged file from using unbounded memory or time.
constexpr qint64 MaxConfBytes = 16 * 1024 * 1024;
constexpr int MaxConfValues = 10000;

struct ConfContents {
    // Full keys ("Fluxar - Gaz - 1.0/MainF/X", empty path parts dropped as
    // QSettings does) to QString values. A key given twice keeps its last value.
    QSettings::SettingsMap Values;
    // The file could be read and gave at least one value. Only then are its
    // values used, however damaged; otherwise the store turns to the backup.
    // A file that is empty or holds only blank lines, comments, section lines
    // or garbage gives none: taking it as the settings would lose them all,
    // and its next save would push the last good backup out.
    bool Readable = false;
    // The file is what our writer produces: not empty, not cut short (ends
    // with a line end), valid UTF-8, no binary bytes, every line well formed,
    // within both limits. A file that is not sound still gives the values it
    // could read; soundness only tells whether a save reached the disk whole.
    bool Sound = false;
};

ConfContents ParseConf(const QByteArray &bytes);
QByteArray FormatConf(const QSettings::SettingsMap &values);
// Only a regular file (a link to one included) is read; opening never blocks,
// so a named pipe or a device at the path cannot hang the start. A missing
// file, another kind of file, one that cannot be opened or read, or one over
// MaxConfBytes is not readable: no values, neither readable nor sound.
// Otherwise the contents are those of ParseConf.
ConfContents ReadConfFile(const QString &path);

// The format registered with QSettings (once, on first use).
QSettings::Format ConfFormat();
