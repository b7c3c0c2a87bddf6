// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceColor.h"

// Swaps one exact colour for another: through the colour table when the picture has one, which
// changes every entry equal to oldColor, duplicates included, otherwise by testing each pixel in
// turn.
void ReplaceColor(QImage &image, QColor oldColor, QColor newColor)
{
    const QRgb from = oldColor.rgba();
    const QRgb to = newColor.rgba();
    if (image.colorCount() > 0) {
        QList<QRgb> table = image.colorTable();
        for (QRgb &entry : table) {
            if (entry == from)
                entry = to;
        }
        image.setColorTable(table);
        return;
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == from)
                image.setPixel(x, y, to);
        }
    }
}
