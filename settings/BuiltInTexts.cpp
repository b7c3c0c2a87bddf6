// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuiltInTexts.h"

#include "ScrambledTexts.h"

// Recovers the two built-in texts by subtracting a repeating key from their stored bytes, and
// offers the inverse for producing those bytes. Both directions step through the key alike, from
// the position held in the first stored byte, so they stay in step. Changing a key byte garbles
// the texts already stored until they are scrambled again.
const unsigned char UnscrambleKey[UnscrambleKeyLength] = {
    0x69, 0x91, 0x3C, 0xA7, 0x12, 0x67, 0x90, 0x51, 0xE7, 0xA8, 0xAE, 0x03, 0xBF, 0x6B,
    0xEC, 0x1F, 0x24, 0xF0, 0x45, 0xB6, 0x08, 0x3A, 0x75, 0xB3, 0x7E, 0x86, 0x75, 0x4F,
    0x59, 0xC9, 0x88, 0x7B, 0x4F, 0xFA, 0xA4, 0x1A, 0x52, 0x0E, 0x52, 0xD6, 0x2F, 0x87,
    0x57, 0x86, 0xF4, 0xC2, 0x2A, 0xC4, 0x98, 0x81, 0x45, 0x46, 0xFD, 0x59, 0x64, 0x9B,
    0x25, 0x7E, 0xC1, 0x34, 0x29, 0x6C, 0xE6, 0x15, 0xA1, 0x4F, 0x0A, 0x52, 0x52, 0xAD,
    0x6B, 0x6E, 0x19, 0x2A, 0x7B, 0xF8, 0x9E, 0xF4, 0x9D, 0x05, 0x8D, 0xB1, 0x4D, 0x31,
    0x7E, 0xAC, 0x86, 0x04, 0x67, 0x21, 0x21, 0xB1, 0x13, 0xA5, 0xFA, 0xFA, 0x3C, 0xBF,
    0x90, 0x9D, 0x22, 0x81, 0x78, 0xF9, 0x97, 0x60, 0x29, 0xF9, 0x1A, 0x69,
};

QString VersionText;
QString TitleText;

namespace {

// Maps 1 to 110 onto themselves and wraps the rest: 0 gives 110, 111 gives 1 and 255 gives 35.
int KeyPosition(unsigned char code) { return (code + UnscrambleKeyLength - 1) % UnscrambleKeyLength + 1; }

int NextPosition(int k) { return k == UnscrambleKeyLength ? 1 : k + 1; }

QByteArray FromStored(const unsigned char *bytes, int length)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), length);
}

} // namespace

QByteArray Unscramble(const QByteArray &stored)
{
    QByteArray plain;
    if (stored.size() < 2)
        return plain;
    plain.reserve(stored.size() - 1);
    int k = KeyPosition(static_cast<unsigned char>(stored[0]));
    for (qsizetype i = 1; i < stored.size(); ++i) {
        // Positions count from 1 and the array from 0, hence k - 1. The difference may be
        // negative; the cast to unsigned char wraps it: 16 - 105 = -89 becomes 167.
        const int code = static_cast<unsigned char>(stored[i]) - UnscrambleKey[k - 1];
        plain.append(static_cast<char>(static_cast<unsigned char>(code)));
        k = NextPosition(k);
    }
    return plain;
}

QByteArray Scramble(const QByteArray &plain, int start)
{
    int k = KeyPosition(static_cast<unsigned char>(start));
    // The reduced position is stored, not start itself, so the first byte is within 1 to 110.
    QByteArray stored(1, static_cast<char>(k));
    for (const char c : plain) {
        const int code = static_cast<unsigned char>(c) + UnscrambleKey[k - 1];
        stored.append(static_cast<char>(static_cast<unsigned char>(code)));
        k = NextPosition(k);
    }
    return stored;
}

void InitBuiltInTexts()
{
    VersionText = QString::fromLatin1(Unscramble(FromStored(StoredVersionText, StoredVersionLength)));
    TitleText = QString::fromLatin1(Unscramble(FromStored(StoredTitleText, StoredTitleLength)));
}
