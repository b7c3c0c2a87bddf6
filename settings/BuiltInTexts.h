// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two texts the program is built with. They are kept in the executable
// only in scrambled form, so that a hex editor does not show them and a
// patched wording is easy to spot; this is a guard against casual editing,
// not a protection: nothing secret is kept with it. tools/scramble_texts.cpp
// produces the scrambled forms (settings/ScrambledTexts.cpp).
//
// The texts are Latin-1: the scrambling works on 8-bit codes, and every
// French character the program needs fits in Latin-1.

#include <QByteArray>
#include <QString>

// The key of the scrambling, 110 8-bit codes. Key positions count from 1.
constexpr int UnscrambleKeyLength = 110;
extern const unsigned char UnscrambleKey[UnscrambleKeyLength];

// The version line of the captions, 35 characters, and the title that names
// the settings group and the mail subject, 18 characters. Empty until
// InitBuiltInTexts has run.
constexpr int VersionTextLength = 35;
constexpr int TitleTextLength = 18;
extern QString VersionText;
extern QString TitleText;

// Builds VersionText and TitleText from their scrambled forms. The program
// calls it first thing in main(), before any window exists; calling it again
// does no harm.
void InitBuiltInTexts();

// Stored: first byte the starting key position (1..110), then one scrambled
// byte per plain byte. Each plain byte is the stored byte minus the key byte
// at the current position, modulo 256; the position goes 1, 2, ... 110, 1 ...
// A first byte outside 1..110 is taken modulo 110 (0 stands for 110), so no
// stored text reads outside the key. Fewer than two bytes give an empty text.
QByteArray Unscramble(const QByteArray &stored);

// The inverse, for the generator: start is the key position (1..110) of the
// first byte.
QByteArray Scramble(const QByteArray &plain, int start);
