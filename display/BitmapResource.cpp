// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapResource.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPixmap>

#include <algorithm>
#include <cstdint>

namespace {

// Decodes embedded bitmap, icon and cursor files into Qt images. The loaders at the end find a
// file by name without regard to case, read it whole and pass its bytes to a decoder. Bitmaps and
// the non-PNG images of icon files share one DIB decoder, which checks the header and sizes before
// touching pixels and reports where the rows lie, so that the icon code can go back for alpha and
// mask. Bad input gives a null image or an empty list.
constexpr int MaxSide = 4096;  // far beyond any picture of the program

// Reads a little-endian number of up to 4 bytes, last byte first: 28 00 (hex) gives 40. It does no
// bounds check, so callers test the size beforehand.
std::uint32_t Le(QByteArrayView b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// Embedded files by lower-case name, e.g. "oxy1.dib" -> ":/bitmaps/Oxy1.dib".
const QHash<QString, QString> &EmbeddedFiles()
{
    // The directory is walked once, on the first call; later calls share the same map.
    static const QHash<QString, QString> files = [] {
        QHash<QString, QString> map;
        for (QDirIterator it(QStringLiteral(":/bitmaps"), QDir::Files); it.hasNext();) {
            const QString path = it.next();
            map.insert(it.fileName().toLower(), path);
        }
        return map;
    }();
    return files;
}

QByteArray ReadResource(const QString &name, QLatin1StringView extension)
{
    // An unknown name yields an empty path and so empty bytes, which the decoders turn into a null
    // image or an empty list.
    const QString path = EmbeddedFiles().value(name.toLower() + extension);
    if (path.isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The device-independent bitmap at the start of bytes. height is the height
// of the picture to read (icons store twice the height: picture, then mask);
// 0 takes the one in the header. layout receives where the rows are.
struct DibLayout {
    qsizetype Rows = 0;      // offset of the first stored row
    qsizetype RowBytes = 0;  // stored row length, padded
    qsizetype End = 0;       // offset after the last row
};

QImage DecodeDib(QByteArrayView b, int height, DibLayout *layout)
{
    if (b.size() < 40)
        return {};
    const std::uint32_t headerSize = Le(b, 0, 4);
    const auto width = std::int32_t(Le(b, 4, 4));
    const auto storedHeight = std::int32_t(Le(b, 8, 4));
    const int bpp = int(Le(b, 14, 2));
    const std::uint32_t colours = Le(b, 32, 4);
    // Only uncompressed pictures with one plane and a header of at least 40 bytes pass; a longer
    // header is accepted because the offsets below start from headerSize.
    if (headerSize < 40 || headerSize > std::uint32_t(b.size()) || Le(b, 12, 2) != 1 || Le(b, 16, 4) != 0)
        return {};
    // The upper limit is doubled because an icon's stored height covers picture and mask. A
    // negative height means the rows are stored top row first.
    if (width <= 0 || width > MaxSide || storedHeight == 0 || storedHeight < -MaxSide || storedHeight > 2 * MaxSide)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return {};
    const bool bottomUp = storedHeight > 0;
    const int h = height ? height : (bottomUp ? storedHeight : -storedHeight);
    if (h <= 0 || h > MaxSide)
        return {};
    // Deeper pictures may carry a colour table too, which only moves the rows.
    const qsizetype paletteSize = bpp <= 8 && colours == 0 ? qsizetype(1) << bpp : qsizetype(colours);
    // Limiting the table before computing offsets keeps them small: at most 256 entries of 4
    // bytes.
    if ((bpp <= 8 && paletteSize > (qsizetype(1) << bpp)) || paletteSize > 256)
        return {};
    // Rows are padded to 4 bytes: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 = 2 words, so 8
    // bytes.
    const qsizetype rowBytes = ((qsizetype(width) * bpp + 31) / 32) * 4;
    const qsizetype rows = headerSize + paletteSize * 4;
    // From here on each row read below lies inside b.
    if (rows + rowBytes * h > b.size())
        return {};
    if (layout)
        *layout = {rows, rowBytes, rows + rowBytes * h};

    QList<QRgb> palette;
    for (qsizetype i = 0; bpp <= 8 && i < paletteSize; ++i) {
        const qsizetype at = headerSize + 4 * i;
        // Colour entries are stored blue, green, red, with a fourth byte that is skipped.
        palette << qRgb(std::uint8_t(b[at + 2]), std::uint8_t(b[at + 1]), std::uint8_t(b[at]));
    }
    const QImage::Format format =
        bpp == 1 ? QImage::Format_Mono : bpp <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32;
    QImage img(width, h, format);
    if (img.isNull())
        return {};
    // Highest colour index in use, tracked for 4 and 8 bits, to size the table: 16 stored colours
    // and an index of 20 give 21 entries. One-bit pictures are copied without tracking and get at
    // least 2.
    int highest = 0;
    for (int y = 0; y < h; ++y) {
        const auto *src = reinterpret_cast<const std::uint8_t *>(b.data()) + rows + rowBytes * (bottomUp ? h - 1 - y : y);
        uchar *dst = img.scanLine(y);
        switch (bpp) {
        case 1:
            std::copy_n(src, (width + 7) / 8, dst);
            break;
        case 4:
            for (int x = 0; x < width; ++x) {
                // The left pixel of each pair sits in the high four bits.
                dst[x] = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0x0f;
                highest = std::max(highest, int(dst[x]));
            }
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                highest = std::max(highest, int(dst[x] = src[x]));
            break;
        default:
            for (int x = 0; x < width; ++x) {
                const std::uint8_t *p = src + x * (bpp / 8);
                // At 32 bits the fourth byte is dropped here; the icon decoder reads it separately
                // as alpha.
                reinterpret_cast<QRgb *>(dst)[x] = qRgb(p[2], p[1], p[0]);
            }
        }
    }
    if (bpp <= 8) {
        // An index beyond the stored palette reads as black rather than as
        // whatever follows the colour table.
        while (palette.size() <= highest || palette.size() < (bpp == 1 ? 2 : 1))
            palette << qRgb(0, 0, 0);
        img.setColorTable(palette);
    }
    return img;
}

} // namespace

QImage DecodeBitmap(QByteArrayView bytes) { return DecodeDib(bytes, 0, nullptr); }

QList<QImage> DecodeIconFile(QByteArrayView b, QList<QPoint> *hotSpots)
{
    QList<QImage> images;
    // A 6-byte header comes first: zero, then type 1 for icons or 2 for cursors, then the number
    // of images.
    if (b.size() < 6 || Le(b, 0, 2) != 0 || (Le(b, 2, 2) != 1 && Le(b, 2, 2) != 2))
        return images;
    const bool cursor = Le(b, 2, 2) == 2;
    const int count = int(Le(b, 4, 2));
    // Directory entries take 16 bytes each; a count larger than the data holds stops at the last
    // complete entry.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= b.size(); ++i) {
        const qsizetype entry = 6 + 16 * i;
        const std::uint32_t size = Le(b, entry + 8, 4), offset = Le(b, entry + 12, 4);
        // Subtracting after the offset check avoids the wrap-around that offset + size could have
        // in 32 bits. A bad entry is skipped and the others still load.
        if (offset > std::uint32_t(b.size()) || size > std::uint32_t(b.size()) - offset)
            continue;
        const QByteArrayView data = b.sliced(offset, size);
        QImage img;
        if (data.startsWith("\x89PNG")) {
            img = QImage::fromData(data).convertToFormat(QImage::Format_ARGB32);
        } else if (data.size() >= 40) {
            // Stored height counts the picture and its transparency mask.
            const auto stored = std::int32_t(Le(data, 8, 4));
            const int h = stored / 2;
            DibLayout layout;
            const QImage picture = h > 0 ? DecodeDib(data, h, &layout) : QImage();
            if (picture.isNull())
                continue;
            const bool hasAlpha = Le(data, 14, 2) == 32;
            img = picture.convertToFormat(QImage::Format_ARGB32);
            if (hasAlpha) {  // the fourth byte of each pixel
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        // Counting from the bottom row is right here because h > 0 implies a
                        // positive stored height, hence bottom-up rows.
                        const auto a = std::uint8_t(data[layout.Rows + layout.RowBytes * (h - 1 - y) + 4 * x + 3]);
                        QRgb &p = reinterpret_cast<QRgb *>(img.scanLine(y))[x];
                        p = qRgba(qRed(p), qGreen(p), qBlue(p), a);
                    }
            }
            const qsizetype maskRow = ((qsizetype(img.width()) + 31) / 32) * 4;
            const qsizetype maskAt = layout.End;
            // The mask has one bit per pixel and follows the picture's rows. If the data ends
            // before it is complete, the picture stays as decoded.
            if (maskAt + maskRow * h <= data.size()) {
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        const auto bits = std::uint8_t(data[maskAt + maskRow * (h - 1 - y) + x / 8]);
                        // A set bit makes the pixel fully transparent, overriding any alpha taken
                        // from the picture; the leftmost pixel is the highest bit.
                        if (bits & (0x80 >> (x % 8)))
                            reinterpret_cast<QRgb *>(img.scanLine(y))[x] = qRgba(0, 0, 0, 0);
                    }
            }
        }
        if (img.isNull())
            continue;
        images << img;
        // One point is added per image kept, so both lists share their indexes; LoadCursorResource
        // relies on this for the first pair.
        if (hotSpots)
            *hotSpots << (cursor ? QPoint(int(Le(b, entry + 4, 2)), int(Le(b, entry + 6, 2))) : QPoint(0, 0));
    }
    return images;
}

QImage LoadBitmapResource(const QString &name)
{
    return DecodeBitmap(ReadResource(name, QLatin1StringView(".dib")));
}

QCursor LoadCursorResource(const QString &name)
{
    QList<QPoint> hotSpots;
    const QList<QImage> images = DecodeIconFile(ReadResource(name, QLatin1StringView(".cur")), &hotSpots);
    if (images.isEmpty())
        return QCursor();
    return QCursor(QPixmap::fromImage(images.first()), hotSpots.first().x(), hotSpots.first().y());
}

QIcon LoadIconResource(const QString &name)
{
    QIcon icon;
    // Every decoded image goes into the one icon, so Qt can choose among the sizes.
    for (const QImage &img : DecodeIconFile(ReadResource(name, QLatin1StringView(".ico"))))
        icon.addPixmap(QPixmap::fromImage(img));
    return icon;
}
