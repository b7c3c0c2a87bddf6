// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextRoutines.h"

// Catches a negative count before Qt sees it, because QString's left and right return the whole
// text for one.
QString LeftChars(const QString &s, int n)
{
    return n <= 0 ? QString() : s.left(n);
}

QString RightChars(const QString &s, int n)
{
    return n <= 0 ? QString() : s.right(n);
}
