// SPDX-License-Identifier: GPL-3.0-or-later
#include "Glyph.h"

#include "BitmapResource.h"

#include <QImage>

// Turns a named program bitmap into a pixmap, clearing every pixel that has the key colour.
QPixmap GlyphPixmap(const QString &name, QColor transparent)
{
    QImage image = LoadBitmapResource(name).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The pixel's alpha is forced to opaque first, as in key; zero is fully transparent.
            if ((line[x] | 0xff000000u) == key)
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(image);
}
