// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends of a text, with counts that may run past either end.

#include <QString>

// The first n characters of s: all of s when n >= its length, empty when n <= 0.
QString LeftChars(const QString &s, int n);
// The last n characters of s: all of s when n >= its length, empty when n <= 0.
QString RightChars(const QString &s, int n);
