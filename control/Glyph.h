// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// A button picture from the program's bitmaps, with its background colour
// made transparent (olive for the panel's buttons, white for the spin glyphs).
QPixmap GlyphPixmap(const QString &name, QColor transparent);
