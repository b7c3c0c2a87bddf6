// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayFixtures.h"
#include "BitmapResource.h"
#include "Population.h"

#include "TestRegistry.h"

#include <QTest>

namespace {

// Checks the two sprite tables, four frames by three columns (mask, oxygen, nitrogen): what
// loading puts in the sources, and how the scaled images are made from them. A scaled image is a
// square of side 2 * radius, so most tests set a radius, scale, then compare pixels or sizes. The
// radius, the bounds and both tables are globals, so a test that swaps in its own source must do
// so before scaling. Sources are loaded afresh before each test and released after it.
void Scale(int radius)
{
    MolecRadius = radius;
    ScaleSprites();
}

// A colour source: white but for one black pixel at (x, y).
QImage WhiteWithDot(int x, int y)
{
    // RGB32 has no palette, so setPixel takes a colour here and not an index.
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(WhitePx);
    img.setPixel(x, y, BlackPx);
    return img;
}

} // namespace

class TestSprites : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and each data row, so a source overwritten by
    // one is back for the next.
    void init()
    {
        LayOutScene(563, 389, 12);
        LoadSprites();
    }
    void cleanup() { ReleaseSprites(); }
    void loadFillsSourcesOnly();
    void radius50CopiesOneToOne();
    void radius2GivesFourByFour();
    void sourcePixelsLandByTheirPosition_data();
    void sourcePixelsLandByTheirPosition();
    void shrinkCombinesByAnd();
    void shrunkMaskStaysInsideItsFrame();
    void sameSizeKeepsTheImages();
    void boundsFollowTheRadius();
    void missingSourceScalesToNothingVisible();
    void releaseEmptiesBothTables();
};

void TestSprites::loadFillsSourcesOnly()
{
    for (int frame = 0; frame < 4; ++frame) {
        QCOMPARE(SourceSprites[frame][SpriteMask].format(), QImage::Format_Mono);
        QCOMPARE(SourceSprites[frame][SpriteOxygen].format(), QImage::Format_Indexed8);
        QCOMPARE(SourceSprites[frame][SpriteNitrogen].format(), QImage::Format_Indexed8);
        for (int column = 0; column < 3; ++column) {
            QCOMPARE(SourceSprites[frame][column].size(), QSize(100, 100));
            // Loading alone gives nothing to draw: the scaled table stays null until ScaleSprites
            // runs.
            QVERIFY(ScaledSprites[frame][column].isNull());
        }
    }
    // Row = Phase, so row 0 is the horizontal frame 1 and row 2 the upright frame 3.
    QCOMPARE(SourceSprites[0][SpriteNitrogen], LoadBitmapResource(QStringLiteral("Azote1")));
    QCOMPARE(SourceSprites[2][SpriteMask], LoadBitmapResource(QStringLiteral("Oxy3M")));
    QCOMPARE(SourceSprites[3][SpriteOxygen], LoadBitmapResource(QStringLiteral("Oxy4")));
}

void TestSprites::radius50CopiesOneToOne()
{
    // Side 100 equals the source side, so no pixels are combined and only the conversion to RGB32
    // is tested.
    Scale(50);
    for (int frame = 0; frame < 4; ++frame)
        for (int column = 0; column < 3; ++column) {
            const QImage &scaled = ScaledSprites[frame][column];
            const QImage &source = SourceSprites[frame][column];
            QCOMPARE(scaled.format(), QImage::Format_RGB32);
            QCOMPARE(scaled.size(), QSize(100, 100));
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    // The mask is judged by its bit, 1 for white and 0 for black, whatever its
                    // colour table says; the other columns go through their palette.
                    const QRgb want = column == SpriteMask ? (source.pixelIndex(x, y) ? WhitePx : BlackPx)
                                                           : source.pixel(x, y);
                    QCOMPARE(scaled.pixel(x, y), want);
                }
        }
}

void TestSprites::radius2GivesFourByFour()
{
    // Each target pixel gathers a block of 25 x 25 source pixels.
    Scale(2);
    for (int frame = 0; frame < 4; ++frame)
        for (int column = 0; column < 3; ++column)
            QCOMPARE(ScaledSprites[frame][column].size(), QSize(4, 4));
    // The horizontal molecule keeps a white core in its mask.
    QCOMPARE(ScaledSprites[0][SpriteMask].pixel(1, 2), WhitePx);
    QCOMPARE(ScaledSprites[0][SpriteMask].pixel(0, 0), BlackPx);
}

void TestSprites::sourcePixelsLandByTheirPosition_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("ty");
    // Source pixel x falls on target pixel x * side / 100, rounded down.
    QTest::newRow("halving") << 25 << 51 << 98 << 25 << 49;
    // 24 does not divide 100, so blocks differ in width: source 21 to 24 give target 5 (24 * 24 /
    // 100 = 5.76), source 25 to 29 give target 6.
    QTest::newRow("side 24, first of a block") << 12 << 25 << 0 << 6 << 0;
    QTest::newRow("side 24, last of a block") << 12 << 24 << 99 << 5 << 23;
    QTest::newRow("side 6") << 3 << 99 << 14 << 5 << 0;
    // Both sides of one block edge: 74 * 4 / 100 = 2.96 gives 2, and 75 * 4 / 100 gives exactly 3.
    QTest::newRow("side 4") << 2 << 74 << 75 << 2 << 3;
}

void TestSprites::sourcePixelsLandByTheirPosition()
{
    QFETCH(int, radius);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, tx);
    QFETCH(int, ty);
    SourceSprites[1][SpriteOxygen] = WhiteWithDot(x, y);
    Scale(radius);
    const QImage &img = ScaledSprites[1][SpriteOxygen];
    // The whole image is compared, so the dot must reach its target fully black and touch no
    // neighbour. An average over the block would give grey instead.
    for (int j = 0; j < img.height(); ++j)
        for (int i = 0; i < img.width(); ++i)
            QCOMPARE(img.pixel(i, j), i == tx && j == ty ? BlackPx : WhitePx);
}

void TestSprites::shrinkCombinesByAnd()
{
    // Each 2 x 2 block holds four colours that share only some bits.
    QImage src(100, 100, QImage::Format_RGB32);
    // ANDed in turn, the colour bits go f0f0f0, 3030f0, 303000, 000000: the result is black though
    // none of the four is, so neither a mean nor a picked pixel could pass.
    const QRgb block[4] = {0xfff0f0f0, 0xff3c3cff, 0xffffff0f, 0xffc3c3c3};
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            src.setPixel(x, y, block[(y % 2) * 2 + x % 2]);
    SourceSprites[0][SpriteNitrogen] = src;
    // Side 50 makes each target pixel cover exactly one 2 x 2 block of the pattern.
    Scale(25);
    const QRgb all = block[0] & block[1] & block[2] & block[3];
    const QImage &img = ScaledSprites[0][SpriteNitrogen];
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            QCOMPARE(img.pixel(x, y), all);
}

// Drawn with mask OR then frame AND, a white mask pixel over a white frame
// pixel would leave a white speck on the black gas.
void TestSprites::shrunkMaskStaysInsideItsFrame()
{
    for (int radius : SizeTable) {
        Scale(radius);
        for (int frame = 0; frame < 4; ++frame) {
            const QImage &mask = ScaledSprites[frame][SpriteMask];
            int white = 0;
            for (int y = 0; y < mask.height(); ++y)
                for (int x = 0; x < mask.width(); ++x) {
                    QVERIFY(mask.pixel(x, y) == WhitePx || mask.pixel(x, y) == BlackPx);
                    if (mask.pixel(x, y) != WhitePx)
                        continue;
                    ++white;
                    // Both gases share the one mask, so each must have a colour other than white
                    // wherever it is white. The alpha byte is left out of the comparison.
                    for (int column : {SpriteOxygen, SpriteNitrogen})
                        QVERIFY2((ScaledSprites[frame][column].pixel(x, y) & 0xffffff) != 0xffffff,
                                 qPrintable(QStringLiteral("radius %1 frame %2 at %3,%4").arg(radius).arg(frame).arg(x).arg(y)));
                }
            // Without this count an all-black mask would pass, since the loop above skips black
            // pixels.
            QVERIFY2(white > 0, qPrintable(QStringLiteral("radius %1: no footprint").arg(radius)));
        }
    }
}

void TestSprites::sameSizeKeepsTheImages()
{
    Scale(12);
    const QImage first = ScaledSprites[2][SpriteOxygen].copy();  // deep: the table keeps the only reference
    // constBits does not detach, so this is the address of the table's own pixels. With a shallow
    // copy in first, a write into the table's image would detach it and change the address even if
    // the image were reused.
    const uchar *bits = ScaledSprites[2][SpriteOxygen].constBits();
    Scale(12);
    QCOMPARE(ScaledSprites[2][SpriteOxygen].constBits(), bits);  // not re-created
    QCOMPARE(ScaledSprites[2][SpriteOxygen], first);              // same content
    // A new radius must still replace the images: side 2 * 14 = 28.
    Scale(14);
    QCOMPARE(ScaledSprites[2][SpriteOxygen].size(), QSize(28, 28));
}

void TestSprites::boundsFollowTheRadius()
{
    // ScaleSprites also recomputes the limits for molecule centres, one radius inside each wall.
    // The lower limit hangs on the piston, not on the bottom of the box.
    MolecRadius = 30;
    ScaleSprites();
    QCOMPARE(MinX, BoxLeft + 30);
    QCOMPARE(MaxX, BoxRight - 30);
    QCOMPARE(MinY, BoxTop + 30);
    QCOMPARE(MaxY, PistonY - 30);
}

void TestSprites::missingSourceScalesToNothingVisible()
{
    SourceSprites[1][SpriteMask] = QImage();
    SourceSprites[1][SpriteOxygen] = QImage();
    // Side 20, so (10, 10) lies at the middle, where a molecule would show.
    Scale(10);
    QCOMPARE(ScaledSprites[1][SpriteMask].pixel(10, 10), BlackPx);    // no footprint
    QCOMPARE(ScaledSprites[1][SpriteOxygen].pixel(10, 10), WhitePx);  // changes nothing
    // A side of 0 leaves a null image, even where the previous call had made one.
    Scale(0);
    QVERIFY(ScaledSprites[0][SpriteMask].isNull());
}

void TestSprites::releaseEmptiesBothTables()
{
    // Fills the scaled table first; otherwise its null check below would prove nothing.
    Scale(12);
    ReleaseSprites();
    for (int frame = 0; frame < 4; ++frame)
        for (int column = 0; column < 3; ++column)
            QVERIFY(SourceSprites[frame][column].isNull() && ScaledSprites[frame][column].isNull());
    // A new show loads again and rescales to the current radius.
    LoadSprites();
    // The radius is still 12, as before the release, so an unchanged radius must not be taken as
    // proof that the images exist.
    ScaleSprites();
    QCOMPARE(ScaledSprites[3][SpriteNitrogen].size(), QSize(24, 24));
}

FLUXAR_TEST(TestSprites)
#include "TestSprites.moc"
