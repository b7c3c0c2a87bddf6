// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Repaints one colour of a picture: the start-up uses it to give the bullets
// the button-face colour and the logo its own background.

#include <QColor>
#include <QImage>

// Every pixel whose colour is exactly oldColor (alpha included) becomes
// newColor; every other pixel is left as it is. Indexed pictures keep their
// format: the matching entries of the colour table are changed instead.
void ReplaceColor(QImage &image, QColor oldColor, QColor newColor);
