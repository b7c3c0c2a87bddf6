// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapResource.h"

#include "TestRegistry.h"

#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QtEndian>

namespace {

// Raw bytes of a picture in the Qt resources, bypassing the loader under test. A file that does
// not open gives an empty array, which storedForm() stops at with its size check.
QByteArray Stored(const QString &file)
{
    QFile f(QStringLiteral(":/bitmaps/") + file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads an unsigned little-endian header field at a byte offset: two bytes when asked for 2, four
// bytes otherwise. The offset is not checked against the size, so the caller must first make sure
// the header is there.
quint32 Field(const QByteArray &b, int at, int bytes)
{
    return bytes == 2 ? qFromLittleEndian<quint16>(b.constData() + at) : qFromLittleEndian<quint32>(b.constData() + at);
}

// The mask drops the alpha byte, so just the three colour channels decide.
bool IsWhite(QRgb c) { return (c & 0xffffff) == 0xffffff; }

// The picture turned a quarter turn counter-clockwise on screen.
QImage TurnedLeft(const QImage &img)
{
    // In Qt's coordinates y grows downward and a positive angle turns clockwise, hence -90.
    // Converting to RGB32 first lets the result be compared with another RGB32 image by colour
    // instead of by palette index.
    return img.convertToFormat(QImage::Format_RGB32).transformed(QTransform().rotate(-90));
}

} // namespace

// Checks the pictures at two levels: the stored bytes, read with Stored() and Field(), and the
// images, icons and cursors the loaders make of them. The malformed rows go straight to
// DecodeBitmap(), so they need no broken files among the resources.
class TestBitmapResource : public QObject {
    Q_OBJECT
private slots:
    void storedForm_data();
    void storedForm();
    void logoHoldsNoKeyColour();
    void moleculePalettes_data();
    void moleculePalettes();
    void masksMatchFrames();
    void framesTurnByQuarterTurns();
    void frameOneIsLitFromTheUpperRight();
    void namesIgnoreCase();
    void missingResources();
    void controlIconHasFrameAndSign();
    void cursorTipIsTheHotSpot();
    void iconHoldsTheUsualSizes();
    void malformedBitmaps_data();
    void malformedBitmaps();
};

void TestBitmapResource::storedForm_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bpp");
    QTest::addColumn<int>("bytes");  // 0: not fixed
    QTest::addColumn<QRgb>("corner"); // top-right pixel: the key colour made transparent or swapped
    // A corner of 0 skips the corner check. It cannot be mistaken for black, because qRgb() sets
    // the alpha byte and gives 0xff000000.
    const QRgb white = qRgb(255, 255, 255), olive = qRgb(128, 128, 0), none = 0;
    // 5304 = 40 header + 16 * 4 palette + 100 rows of 52 bytes; a row is 400 bits, padded to 416.
    for (const char *name : {"Oxy1", "Oxy2", "Oxy3", "Oxy4", "Azote1", "Azote2", "Azote3", "Azote4"})
        QTest::newRow(name) << name << 100 << 100 << 4 << 5304 << white;
    // 1648 = 40 header + 2 * 4 palette + 100 rows of 16 bytes; a row is 100 bits, padded to 128.
    for (const char *name : {"Oxy1M", "Oxy2M", "Oxy3M", "Oxy4M"})
        QTest::newRow(name) << name << 100 << 100 << 1 << 1648 << qRgb(0, 0, 0);
    for (const char *name : {"PuceR", "PuceG", "PuceB"})
        QTest::newRow(name) << name << 13 << 9 << 4 << 0 << olive;
    QTest::newRow("Motif") << "Motif" << 190 << 190 << 1 << 0 << none;
    QTest::newRow("Logo") << "Logo" << 190 << 103 << 8 << 0 << none;
    QTest::newRow("Control") << "Control" << 25 << 25 << 1 << 0 << white;
    QTest::newRow("BoostBout") << "BoostBout" << 40 << 15 << 4 << 0 << olive;
    QTest::newRow("CounterBout") << "CounterBout" << 16 << 16 << 4 << 0 << olive;
    QTest::newRow("FScreenBout") << "FScreenBout" << 16 << 16 << 4 << 0 << olive;
    QTest::newRow("AideBout") << "AideBout" << 12 << 12 << 4 << 0 << olive;
    QTest::newRow("CloseBout") << "CloseBout" << 11 << 7 << 4 << 0 << olive;
    QTest::newRow("CloseWinBout") << "CloseWinBout" << 12 << 12 << 4 << 0 << olive;
    QTest::newRow("SpinUp") << "SpinUp" << 6 << 6 << 1 << 0 << white;
    QTest::newRow("SpinDown") << "SpinDown" << 8 << 2 << 1 << 0 << white;
}

// The stored bytes are a bitmap resource: header, palette, bottom-up rows,
// nothing else; and the loader gives the picture in the matching format.
void TestBitmapResource::storedForm()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bpp);
    QFETCH(int, bytes);
    const QByteArray b = Stored(name + QStringLiteral(".dib"));
    // Must come before the Field() calls, which read up to offset 35 unchecked.
    QVERIFY(b.size() >= 40);
    QCOMPARE(Field(b, 0, 4), 40u);
    QCOMPARE(int(Field(b, 4, 4)), width);
    QCOMPARE(int(Field(b, 8, 4)), height);  // positive: bottom-up
    QCOMPARE(Field(b, 12, 2), 1u);
    QCOMPARE(int(Field(b, 14, 2)), bpp);
    QCOMPARE(Field(b, 16, 4), 0u);  // no compression
    // A colour count of 0 in the header stands for the full palette of the depth, for example 1 <<
    // 4 = 16 entries.
    const int colours = int(Field(b, 32, 4)) ? int(Field(b, 32, 4)) : 1 << bpp;
    // Rows are padded to whole 32-bit words: 13 pixels at 4 bits are 52 bits, (52 + 31) / 32 = 2
    // words, so 8 bytes.
    const int rowBytes = (width * bpp + 31) / 32 * 4;
    QCOMPARE(b.size(), 40 + 4 * colours + rowBytes * height);  // no file header, nothing after the rows
    if (bytes)
        QCOMPARE(b.size(), bytes);

    const QImage img = LoadBitmapResource(name);
    QCOMPARE(img.size(), QSize(width, height));
    // QImage has no format with 4 bits per pixel, so those pictures are expected with one byte per
    // pixel, like the 8-bit ones.
    QCOMPARE(img.format(), bpp == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
    QCOMPARE(img.colorCount(), colours);
    QFETCH(QRgb, corner);
    if (corner)
        QCOMPARE(img.pixel(width - 1, 0), corner);
}

// Pure red in the logo is replaced by the colour of its pixel (1, 1) when
// the program loads it: the picture must not use it.
void TestBitmapResource::logoHoldsNoKeyColour()
{
    const QImage logo = LoadBitmapResource(QStringLiteral("Logo"));
    // Looks at the palette, not the pixels, so even an entry that no pixel uses would fail.
    QVERIFY(!logo.colorTable().contains(qRgb(255, 0, 0)));
    QCOMPARE(logo.pixel(1, 1), logo.pixel(100, 1));  // the ground
}

void TestBitmapResource::moleculePalettes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("darkest");
    QTest::addColumn<QRgb>("brightest");
    QTest::newRow("oxygen") << "Oxy1" << qRgb(148, 0, 0) << qRgb(247, 0, 0);
    QTest::newRow("nitrogen") << "Azote3" << qRgb(0, 18, 150) << qRgb(0, 30, 252);
}

void TestBitmapResource::moleculePalettes()
{
    QFETCH(QString, name);
    // Expected layout: index 0 is the white ground, 1 to 13 run from dark to bright, 14 and 15 are
    // white filler. frameOneIsLitFromTheUpperRight() relies on this order when it compares indices
    // as brightness.
    const QList<QRgb> palette = LoadBitmapResource(name).colorTable();
    QCOMPARE(palette.size(), 16);
    QCOMPARE(palette[0], qRgb(255, 255, 255));
    QTEST(palette[1], "darkest");
    QTEST(palette[13], "brightest");
    // Equal greys are accepted as long as the colours differ: qGray() gives blue a weight of 5/32,
    // so a small step in blue can leave the grey value unchanged.
    for (int i = 2; i <= 13; ++i)
        QVERIFY2(qGray(palette[i]) >= qGray(palette[i - 1]) && palette[i] != palette[i - 1], qPrintable(QString::number(i)));
    QCOMPARE(palette[14], qRgb(255, 255, 255));
    QCOMPARE(palette[15], qRgb(255, 255, 255));
}

void TestBitmapResource::masksMatchFrames()
{
    for (int frame = 1; frame <= 4; ++frame) {
        const QImage mask = LoadBitmapResource(QStringLiteral("Oxy%1M").arg(frame));
        // Both species are held against the same mask, so their outlines must agree pixel for
        // pixel. Every white pixel counts as outside: a white highlight within a molecule would
        // fail here.
        for (const char *species : {"Oxy%1", "Azote%1"}) {
            const QImage colour = LoadBitmapResource(QString::fromLatin1(species).arg(frame));
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    QVERIFY2(mask.pixelIndex(x, y) == (IsWhite(colour.pixel(x, y)) ? 0 : 1),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(QString::fromLatin1(species).arg(frame)).arg(x).arg(y)));
        }
        QCOMPARE(mask.color(0), qRgb(0, 0, 0));
        QCOMPARE(mask.color(1), qRgb(255, 255, 255));
    }
}

// Frames 3 and 4 are frames 1 and 2 turned by 90 degrees, shading included.
void TestBitmapResource::framesTurnByQuarterTurns()
{
    // The masks have to turn together with the colour frames, or frames 3 and 4 would be cut out
    // with the wrong outline.
    for (const char *species : {"Oxy%1", "Azote%1", "Oxy%1M"}) {
        const auto frame = [&](int n) { return LoadBitmapResource(QString::fromLatin1(species).arg(n)); };
        QCOMPARE(TurnedLeft(frame(1)), frame(3).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(TurnedLeft(frame(2)), frame(4).convertToFormat(QImage::Format_RGB32));
    }
}

void TestBitmapResource::frameOneIsLitFromTheUpperRight()
{
    const QImage img = LoadBitmapResource(QStringLiteral("Oxy1"));
    QRect outline;
    QPoint brightest;
    int best = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int index = img.pixelIndex(x, y);
            if (index == 0)
                continue;
            // Uniting with a null QRect gives the other rectangle, so the first molecule pixel
            // starts the outline.
            outline |= QRect(x, y, 1, 1);
            // The strict comparison keeps the first pixel of the highest index in reading order,
            // that is the topmost row and its leftmost such pixel.
            if (index > best)
                best = index, brightest = QPoint(x, y);
        }
    // Two spheres about 71 px across, centres 28 px apart, centred.
    QVERIFY2(qAbs(outline.width() - 99) <= 1 && qAbs(outline.height() - 71) <= 1, qPrintable(QStringLiteral("%1 x %2").arg(outline.width()).arg(outline.height())));
    // QRect::center() is in whole pixels: columns 0 to 99 give 49, not 49.5, which the tolerance
    // of 1 absorbs.
    QVERIFY(qAbs(outline.center().x() - 49.5) <= 1 && qAbs(outline.center().y() - 49.5) <= 1);
    QCOMPARE(best, 13);
    QVERIFY2(brightest.x() > 50 && brightest.y() < 50, qPrintable(QStringLiteral("%1,%2").arg(brightest.x()).arg(brightest.y())));
    // Darkest toward the lower left: that quarter is darker than the upper right.
    auto meanIndex = [&](int x0, int y0) {
        // Averages the palette indices over one 50 x 50 quarter. Index 0 is left out of both sum
        // and count, so the amount of ground in a quarter does not pull its mean down.
        int sum = 0, n = 0;
        for (int y = y0; y < y0 + 50; ++y)
            for (int x = x0; x < x0 + 50; ++x)
                if (const int i = img.pixelIndex(x, y))
                    sum += i, ++n;
        return double(sum) / n;
    };
    QVERIFY(meanIndex(0, 50) < meanIndex(50, 0));
}

void TestBitmapResource::namesIgnoreCase()
{
    const QImage img = LoadBitmapResource(QStringLiteral("Oxy1M"));
    QVERIFY(!img.isNull());
    QCOMPARE(LoadBitmapResource(QStringLiteral("oxy1m")), img);
    QCOMPARE(LoadBitmapResource(QStringLiteral("OXY1M")), img);
}

void TestBitmapResource::missingResources()
{
    QVERIFY(LoadBitmapResource(QStringLiteral("NoSuchPicture")).isNull());
    QVERIFY(LoadBitmapResource(QString()).isNull());
    QVERIFY(LoadBitmapResource(QStringLiteral("MAINICON")).isNull());  // an icon, not a bitmap
    QVERIFY(LoadIconResource(QStringLiteral("NoSuchIcon")).isNull());
    // A missing cursor falls back to the ordinary arrow, whereas missing bitmaps and icons come
    // back null.
    QCOMPARE(LoadCursorResource(QStringLiteral("NoSuchCursor")).shape(), Qt::ArrowCursor);
}

void TestBitmapResource::controlIconHasFrameAndSign()
{
    const QImage img = LoadBitmapResource(QStringLiteral("Control"));
    QCOMPARE(img.size(), QSize(25, 25));
    int inside = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            // The outer ring of pixels must be set and the next ring clear. What remains is 21 x
            // 21 pixels, where adding the 1-bit indices counts the set ones.
            const bool edge = x == 0 || y == 0 || x == 24 || y == 24;
            const bool margin = !edge && (x == 1 || y == 1 || x == 23 || y == 23);
            if (edge)
                QVERIFY(img.pixelIndex(x, y) == 1);
            else if (margin)
                QVERIFY(img.pixelIndex(x, y) == 0);
            else
                inside += img.pixelIndex(x, y);
        }
    QVERIFY(inside > 30);  // the question mark
}

void TestBitmapResource::cursorTipIsTheHotSpot()
{
    const QCursor cursor = LoadCursorResource(QStringLiteral("c_main"));
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
    // ARGB32 gives pixel() a known layout with alpha, which the three pixel checks below need.
    const QImage img = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(img.size(), QSize(32, 32));
    QCOMPARE(img.pixel(0, 0), qRgba(0, 0, 0, 255));     // the fingertip's outline
    QCOMPARE(qAlpha(img.pixel(31, 0)), 0);             // around the hand: transparent
    QCOMPARE(img.pixel(2, 3), qRgba(255, 255, 255, 255)); // inside the finger
}

void TestBitmapResource::iconHoldsTheUsualSizes()
{
    const QIcon icon = LoadIconResource(QStringLiteral("MainIcon"));
    const QList<QSize> sizes = icon.availableSizes();
    // Further sizes in the icon do no harm; these five must be among them.
    for (int side : {16, 32, 48, 64, 128})
        QVERIFY2(sizes.contains(QSize(side, side)), qPrintable(QString::number(side)));
    const QImage small = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(qAlpha(small.pixel(8, 8)), 255);
}

void TestBitmapResource::malformedBitmaps_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each row but the first spoils one thing in this valid picture, so a rejection can be traced
    // to that one field or cut.
    const QByteArray good = Stored(QStringLiteral("Oxy1.dib"));
    // Overwrites a field in a copy, low byte first as the format stores it: 17 over 4 bytes
    // becomes 17, 0, 0, 0.
    auto patched = [&](int at, quint32 value, int bytes) {
        QByteArray b = good;
        for (int i = 0; i < bytes; ++i)
            b[at + i] = char(value >> (8 * i));
        return b;
    };
    QTest::newRow("empty") << QByteArray();
    // One byte short of the 40-byte header.
    QTest::newRow("header cut") << good.left(39);
    // Leaves 20 bytes of palette, 5 of the 16 entries.
    QTest::newRow("palette cut") << good.left(60);
    QTest::newRow("last row cut") << good.left(good.size() - 1);
    QTest::newRow("header size beyond the data") << patched(0, 0x10000, 4);
    QTest::newRow("width 0") << patched(4, 0, 4);
    QTest::newRow("negative width") << patched(4, quint32(-100), 4);
    // 2^30 pixels of 4 bits are 2^32 bits, a row length that does not fit in 32-bit arithmetic.
    QTest::newRow("huge width") << patched(4, 1u << 30, 4);
    QTest::newRow("height 0") << patched(8, 0, 4);
    QTest::newRow("two planes") << patched(12, 2, 2);
    QTest::newRow("3 bits per pixel") << patched(14, 3, 2);
    QTest::newRow("run-length compressed") << patched(16, 2, 4);
    // Four bits can address 16 colours, so a 17th entry contradicts the depth.
    QTest::newRow("17 colours at 4 bits") << patched(32, 17, 4);
    // 0x40000000 entries of 4 bytes make 2^32, which would wrap to 0 in 32 bits and look like an
    // empty palette.
    QTest::newRow("huge colour count") << patched(32, 0x40000000, 4);
}

void TestBitmapResource::malformedBitmaps()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodeBitmap(bytes).isNull());
}

FLUXAR_TEST(TestBitmapResource)
#include "TestBitmapResource.moc"
