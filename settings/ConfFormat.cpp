// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfFormat.h"

#include <QFile>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace {

// Converts between settings maps and INI-style bytes, for QSettings through the two device
// functions and for direct reading through ReadConfFile. Both reading paths end in ParseConf, and
// writing goes through FormatConf. Each escape function has an inverse that must change with it,
// or saved text would not read back the same. Parsing does not stop at damage: it keeps what it
// can and records in the result whether the bytes were usable and whether they were intact.
const char HexDigits[] = "0123456789ABCDEF";

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Works on UTF-8 bytes, so "a=b" becomes "a%3Db", while the bytes of an accented letter, all above
// 0x7F, pass unchanged. A "/" is not escaped, since it separates the parts of a group path.
QByteArray EscapeKey(const QString &key)
{
    QByteArray out;
    for (const char c : key.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (IsControl(u) || QByteArrayView("%=[];#").contains(c)) {
            out += '%';
            out += HexDigits[u >> 4];
            out += HexDigits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

QString UnescapeKey(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs two hex digits after the "%"; otherwise, as in "%4" at the end or "%zz", the "%"
        // is kept as plain text.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return QString::fromUtf8(out);
}

QByteArray EscapeValue(const QString &value)
{
    QByteArray out;
    for (const char c : value.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        // The backslash is escaped so that text which looks like an escape survives: a stored \x41
        // is written \x5Cx41 and reads back as \x41, not as "A".
        if (c == '\\' || (IsControl(u) && c != '\t')) {
            out += "\\x";
            out += HexDigits[u >> 4];
            out += HexDigits[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

QString UnescapeValue(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexValue(text[i + 2]) >= 0
            && HexValue(text[i + 3]) >= 0) {
            // Skipping the whole escape means that a backslash just decoded is not taken as the
            // start of another one.
            out += static_cast<char>(HexValue(text[i + 2]) * 16 + HexValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return QString::fromUtf8(out);
}

// "a//b/" -> "a/b", as QSettings normalises the keys it is given.
QString NormalisedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

bool HasBinaryBytes(QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (IsControl(u) && c != '\t' && c != '\n' && c != '\r')
            return true;
    }
    return false;
}

bool IsValidUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);  // decoding is what sets the error flag
    return !decoder.hasError();
}

bool ReadConfDevice(QIODevice &device, QSettings::SettingsMap &map)
{
    // Asking for one byte more than the limit tells a file of exactly the limit from a larger one
    // without relying on the device's size.
    const QByteArray bytes = device.read(MaxConfBytes + 1);
    if (bytes.size() > MaxConfBytes)
        return false;
    map = ParseConf(bytes).Values;
    return true;
}

bool WriteConfDevice(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = FormatConf(map);
    // A short write counts as a failure, so QSettings learns that the file is incomplete.
    return device.write(bytes) == bytes.size();
}

} // namespace

ConfContents ParseConf(const QByteArray &bytes)
{
    ConfContents conf;
    bool wellFormed = true;
    QString section;
    // A byte-order mark, as some editors add, is not part of the first line.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // A last line without a line end is still parsed; start then passes the size and the loop
        // ends.
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // Replaces the earlier section rather than nesting in it. "[]" gives an empty section,
            // so the keys after it have no group.
            section = NormalisedKey(UnescapeKey(line.sliced(1, line.size() - 2)));
            continue;
        }
        // Only the first "=" splits the line: "a=b=c" gives the value "b=c". That is unambiguous
        // because an "=" inside a key is written as %3D.
        const qsizetype equals = line.indexOf('=');
        const QString name = equals < 0 ? QString() : NormalisedKey(UnescapeKey(line.first(equals)));
        // Covers a line without "=" and a name with nothing left after normalising, such as "/=1".
        // The line is dropped and the contents are no longer sound, but reading goes on.
        if (name.isEmpty()) {
            wellFormed = false;
            continue;
        }
        const QString key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        // At the limit new keys are refused, while a key already held can still take a later
        // value.
        if (conf.Values.size() >= MaxConfValues && !conf.Values.contains(key)) {
            wellFormed = false;
            continue;
        }
        conf.Values.insert(key, UnescapeValue(line.sliced(equals + 1)));
    }
    conf.Readable = !conf.Values.isEmpty();
    conf.Sound = wellFormed && !bytes.isEmpty() && bytes.size() <= MaxConfBytes && bytes.endsWith('\n')
        && !HasBinaryBytes(bytes) && IsValidUtf8(bytes);
    return conf;
}

QByteArray FormatConf(const QSettings::SettingsMap &values)
{
    // Keys grouped by section, the section-less ones first as the reader needs.
    QMap<QString, QByteArray> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The last slash separates the name from its section: "A/B/X" goes under "[A/B]" as "X".
        const qsizetype slash = it.key().lastIndexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : it.key().left(slash);
        QByteArray &lines = sections[section];
        lines += EscapeKey(it.key().mid(slash + 1));
        lines += '=';
        lines += EscapeValue(it.value().toString());
        lines += '\n';
    }
    QByteArray out;
    // QMap iterates in key order and the empty string sorts first, so keys without a section come
    // before the first section line. Written later, they would read back as part of the section
    // above them.
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!it.key().isEmpty()) {
            if (!out.isEmpty())
                out += '\n';
            out += '[' + EscapeKey(it.key()) + "]\n";
        }
        out += it.value();
    }
    return out;
}

ConfContents ReadConfFile(const QString &path)
{
    QFile file;
#ifdef Q_OS_UNIX
    // QFile would wait on a named pipe for a writer that never comes; opened
    // without blocking, the kind of file is checked on what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status {};
    // The type is checked on the open descriptor, so the path cannot come to mean another file
    // between check and read. Once open succeeds, AutoCloseHandle makes file close the descriptor.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
#endif
    const QByteArray bytes = file.read(MaxConfBytes + 1);
    // A read error discards the bytes already received, so a partial read is not mistaken for the
    // whole file.
    if (bytes.size() > MaxConfBytes || file.error() != QFileDevice::NoError)
        return {};
    return ParseConf(bytes);
}

QSettings::Format ConfFormat()
{
    // The static keeps registration to a single call; registering again would add another format
    // to QSettings.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), ReadConfDevice, WriteConfDevice);
    return format;
}
