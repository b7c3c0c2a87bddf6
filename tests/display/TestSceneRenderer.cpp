// SPDX-License-Identifier: GPL-3.0-or-later
#include "BitmapResource.h"
#include "DisplayFixtures.h"

#include "TestRegistry.h"

#include <QTest>

#include <vector>

namespace {

// SceneBitmap over a buffer with a guard band right of and below the
// picture, to see any write outside it.
constexpr std::uint32_t Canary = 0x5a5a5a5a;
constexpr int Guard = 8;

// Makes SceneBitmap a view of Buffer, which the QImage does not own. For 60 x 50 the buffer is 68
// x 58 pixels, and the stride of 68 * 4 = 272 bytes skips the band at the end of each row. The
// object must therefore live as long as the scene is drawn into or read.
struct GuardedScene {
    std::vector<std::uint32_t> Buffer;
    int W, H, Stride;
    GuardedScene(int w, int h) : Buffer(std::size_t(w + Guard) * (h + Guard), Canary), W(w), H(h), Stride(w + Guard)
    {
        SceneBitmap = QImage(reinterpret_cast<uchar *>(Buffer.data()), w, h, Stride * 4, QImage::Format_RGB32);
    }
    // Runs before Buffer is destroyed, so SceneBitmap is not left pointing at freed memory.
    ~GuardedScene() { SceneBitmap = QImage(); }
    bool GuardIntact() const
    {
        // Rows lie end to end, so a write left of the picture shows as well: column -1 of row 5 is
        // the last guard pixel of row 4.
        for (int y = 0; y < H + Guard; ++y)
            for (int x = 0; x < Stride; ++x)
                if ((x >= W || y >= H) && Buffer[std::size_t(y) * Stride + x] != Canary)
                    return false;
        return true;
    }
};

// Exact matches only, alpha included; pixel() returns an opaque value for an RGB32 image, as the
// colour constants are.
int CountColour(const QImage &img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) == c;
    return n;
}

} // namespace

// The renderer works on global state, so a typical test fills it in a fixed order: LayOutScene(),
// which starts by resetting the gas state, then sprites, counts and positions, then DrawScene().
// The result is read back as pixels of SceneBitmap.
class TestSceneRenderer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // With the panel shown the blinking icon stays out of the picture; tests about the icon
        // clear the flag themselves.
        ControlShown = true;
        BlinkCount = 0;
        ControlBitmap = LoadBitmapResource(QStringLiteral("Control"));
    }
    void cleanup()
    {
        // Scene and sprites are globals, so they are released here instead of being carried into
        // the next test.
        ReleaseSceneBitmap();
        ReleaseSprites();
    }
    void boxColours_data();
    void boxColours();
    void pistonAtItsLowestHidesTheFloor();
    void speciesFollowTheNumbering_data();
    void speciesFollowTheNumbering();
    void spriteRowIsThePhase();
    void laterMoleculeCoversEarlier();
    void roundHalfEven_data();
    void roundHalfEven();
    void placementRoundsHalvesToEven();
    void clipsAtEveryEdge_data();
    void clipsAtEveryEdge();
    void blinkSequence();
    void shownPanelStopsTheBlink();
    void emptySceneOrSpritesDrawNothing();
    void sizeSceneBitmap();
    void frameAllocatesNothing();
};

void TestSceneRenderer::boxColours_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("colour");
    // 120 x 100 scene, piston at 50 %: PistonY = 40.
    QTest::newRow("left wall, top") << QPoint(0, 0) << GreyPx;
    QTest::newRow("left wall, bottom") << QPoint(19, 99) << GreyPx;
    QTest::newRow("top wall") << QPoint(60, 19) << GreyPx;
    QTest::newRow("right wall") << QPoint(100, 50) << GreyPx;
    QTest::newRow("right wall, last column") << QPoint(119, 99) << GreyPx;
    QTest::newRow("gas, first pixel") << QPoint(20, 20) << BlackPx;
    QTest::newRow("gas, last pixel") << QPoint(99, 39) << BlackPx;
    // The piston is 20 rows high: at y = 40 it fills 40 to 59, and silver begins at 60.
    QTest::newRow("piston") << QPoint(20, 40) << GreyPx;
    QTest::newRow("piston, last row") << QPoint(99, 59) << GreyPx;
    QTest::newRow("below the piston") << QPoint(20, 60) << SilverPx;
    QTest::newRow("floor") << QPoint(99, 99) << SilverPx;
}

void TestSceneRenderer::boxColours()
{
    QFETCH(QPoint, at);
    LayOutScene(120, 100, 3, 50);
    // The positions in the table hold for this piston height alone, so it is checked first.
    QCOMPARE(PistonY, 40);
    DrawScene(nullptr);
    QTEST(SceneBitmap.pixel(at), "colour");
}

void TestSceneRenderer::pistonAtItsLowestHidesTheFloor()
{
    // At 50 % silver showed from y = 60 down; at 100 % the piston covers those rows to the bottom.
    LayOutScene(120, 100, 3, 100);
    DrawScene(nullptr);
    QCOMPARE(CountColour(SceneBitmap, SilverPx), 0);
    QCOMPARE(SceneBitmap.pixel(50, 95), GreyPx);
}

void TestSceneRenderer::speciesFollowTheNumbering_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("nitrogen");
    QTest::newRow("5 molecules") << 5 << 4;
    QTest::newRow("15 molecules") << 15 << 12;
}

void TestSceneRenderer::speciesFollowTheNumbering()
{
    QFETCH(int, count);
    QFETCH(int, nitrogen);
    LayOutScene(400, 100, 5);
    MakeTestSprites(5);
    NbMolecs = count;
    // Whole-number division: 15 * 80 / 100 = 12, so molecules 1 to 12 are nitrogen and 13 to 15
    // oxygen.
    NbAzote = count * 80 / 100;
    // Molecules are numbered from 1. At 20 px apart the 10 px sprites do not touch, so each centre
    // shows its own molecule.
    for (int i = 1; i <= count; ++i)
        PlaceAt(i, 20 + 20 * i, 50);
    DrawScene(nullptr);
    for (int i = 1; i <= count; ++i)
        QCOMPARE(SceneBitmap.pixel(20 + 20 * i, 50), TestColour(i <= nitrogen ? SpriteNitrogen : SpriteOxygen, 0));
}

void TestSceneRenderer::spriteRowIsThePhase()
{
    LayOutScene(200, 100, 5);
    MakeTestSprites(5);
    NbMolecs = 4;
    NbAzote = 4;
    for (int phase = 0; phase < 4; ++phase)
        PlaceAt(phase + 1, 40 + 30 * phase, 50, phase);
    DrawScene(nullptr);
    for (int phase = 0; phase < 4; ++phase) {
        // A sprite starts one radius left of and above its centre: phase 1 at (70, 50) has its
        // corner at (65, 45).
        QCOMPARE(SceneBitmap.pixel(40 + 30 * phase, 50), TestColour(SpriteNitrogen, phase));
        // The corner outside the molecule shows the gas below it.
        QCOMPARE(SceneBitmap.pixel(35 + 30 * phase, 45), BlackPx);
    }
}

void TestSceneRenderer::laterMoleculeCoversEarlier()
{
    LayOutScene(200, 100, 5);
    MakeTestSprites(5);
    NbMolecs = 2;
    NbAzote = 1;
    PlaceAt(1, 50, 50);  // nitrogen: x 45..54
    PlaceAt(2, 56, 50);  // oxygen on top: x 51..60, its corner at (51, 45)
    DrawScene(nullptr);
    QCOMPARE(SceneBitmap.pixel(48, 50), TestColour(SpriteNitrogen, 0));
    // Column 52 lies in the overlap, 51 to 54, where the higher number wins.
    QCOMPARE(SceneBitmap.pixel(52, 50), TestColour(SpriteOxygen, 0));
    QCOMPARE(SceneBitmap.pixel(51, 45), TestColour(SpriteNitrogen, 0));  // oxygen's corner lets it through
}

void TestSceneRenderer::roundHalfEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("rounded");
    // 10.5 and 11.5 are exact in binary, so these are true ties. One goes down and the other up,
    // which tells rounding to even from rounding all halves the same way.
    QTest::newRow("10.5 down to even") << 10.5 << 10;
    QTest::newRow("11.5 up to even") << 11.5 << 12;
    QTest::newRow("just below a half") << 10.499999 << 10;
    QTest::newRow("just above a half") << 10.500001 << 11;
    QTest::newRow("integer") << 37.0 << 37;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("-2.7") << -2.7 << -3;
    // Results stop at 2^30 either way, which leaves room to add or subtract a radius without
    // overflowing an int.
    QTest::newRow("far beyond a scene") << 1e12 << (1 << 30);
    QTest::newRow("far before it") << -1e12 << -(1 << 30);
}

void TestSceneRenderer::roundHalfEven()
{
    QFETCH(double, x);
    QTEST(RoundHalfEven(x), "rounded");
}

void TestSceneRenderer::placementRoundsHalvesToEven()
{
    LayOutScene(200, 100, 3);
    MakeTestSprites(3);
    NbMolecs = 2;
    NbAzote = 2;
    PlaceAt(1, 40.5, 30.5);  // drawn at (40, 30): x 37..42
    PlaceAt(2, 81.5, 60);     // drawn at (82, 60): x 79..84
    DrawScene(nullptr);
    const QRgb blue = TestColour(SpriteNitrogen, 0);
    QCOMPARE(SceneBitmap.pixel(36, 30), BlackPx);
    QCOMPARE(SceneBitmap.pixel(37, 30), blue);
    QCOMPARE(SceneBitmap.pixel(42, 32), blue);
    QCOMPARE(SceneBitmap.pixel(43, 30), BlackPx);
    QCOMPARE(SceneBitmap.pixel(40, 27), blue);
    QCOMPARE(SceneBitmap.pixel(40, 33), BlackPx);
    QCOMPARE(SceneBitmap.pixel(78, 60), BlackPx);
    QCOMPARE(SceneBitmap.pixel(79, 60), blue);
    QCOMPARE(SceneBitmap.pixel(84, 60), blue);
    QCOMPARE(SceneBitmap.pixel(85, 60), BlackPx);
}

void TestSceneRenderer::clipsAtEveryEdge_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("visible");  // sprite pixels inside the 60 x 50 scene
    // Radius 6: a 12 x 12 sprite whose top-left pixel is outside the
    // molecule, so it counts only when it falls inside the scene.
    QTest::newRow("left edge") << 2 << 25 << 8 * 12;
    // Columns 51 to 62, of which 51 to 59 are inside: 9 * 12, less the corner pixel at (51, 19).
    // At the left edge columns -4 to 7 leave 8 inside and the corner falls outside, so nothing is
    // taken off.
    QTest::newRow("right edge") << 57 << 25 << 9 * 12 - 1;
    QTest::newRow("top edge") << 30 << 3 << 12 * 9;
    QTest::newRow("bottom edge") << 30 << 48 << 12 * 8 - 1;
    QTest::newRow("top-left corner") << 0 << 0 << 6 * 6;
    QTest::newRow("bottom-right corner") << 59 << 49 << 7 * 7 - 1;
    QTest::newRow("wholly outside") << -40 << 200 << 0;
    // The sprite begins at 66 - 6 = 60, one past the last column.
    QTest::newRow("just outside the right") << 66 << 25 << 0;
}

// Sprites partly outside the scene draw their inside part and write
// nothing beyond the image.
void TestSceneRenderer::clipsAtEveryEdge()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, visible);
    LayOutScene(60, 50, 6);
    // LayOutScene() has sized an ordinary bitmap; it gives way to the guarded one, which has to be
    // in place before drawing.
    ReleaseSceneBitmap();
    const GuardedScene guarded(60, 50);
    MakeTestSprites(6);
    NbMolecs = 1;
    // Makes the one molecule oxygen, whose test colour appears nowhere in the box, so counting
    // that colour counts sprite pixels.
    NbAzote = 0;
    PlaceAt(1, x, y);
    DrawScene(nullptr);
    QVERIFY(guarded.GuardIntact());
    QCOMPARE(CountColour(SceneBitmap, TestColour(SpriteOxygen, 0)), visible);
}

void TestSceneRenderer::blinkSequence()
{
    LayOutScene(120, 100, 3);
    ControlShown = false;
    QString seen;
    // The icon is hidden for frames 1 to 7, shown for 8 to 14, hidden for 15 to 22 and shown again
    // at 23. Frame 23 leaves BlinkCount at 8, the value frame 8 had, so the cycle is 15 frames
    // long.
    for (int frame = 1; frame <= 23; ++frame) {
        DrawScene(nullptr);
        // The 25 x 25 icon sits one pixel from the right and bottom edges: 120 - 25 - 1 = 94 and
        // 100 - 25 - 1 = 74. Its corner is a set bit, so white there means the icon is drawn.
        const bool shown = SceneBitmap.pixel(94, 74) == WhitePx;  // the icon's frame, over the gas
        seen += shown ? QLatin1Char('#') : QLatin1Char('.');
        if (frame == 8) {  // the icon itself: set bits white, clear bits black
            for (int j = 0; j < 25; ++j)
                for (int i = 0; i < 25; ++i)
                    QCOMPARE(SceneBitmap.pixel(94 + i, 74 + j), ControlBitmap.pixelIndex(i, j) ? WhitePx : BlackPx);
            QCOMPARE(SceneBitmap.pixel(119, 99), GreyPx);  // one pixel of margin
            QCOMPARE(SceneBitmap.pixel(93, 73), BlackPx);
        }
    }
    QCOMPARE(seen, QStringLiteral(".......#######........#"));
    QCOMPARE(BlinkCount, 8);
}

void TestSceneRenderer::shownPanelStopsTheBlink()
{
    LayOutScene(120, 100, 3);
    BlinkCount = 10;
    ControlShown = true;
    DrawScene(nullptr);
    // The count is held, not cleared, while the panel is shown, and goes on from 10 to 11
    // afterwards.
    QCOMPARE(BlinkCount, 10);
    QCOMPARE(SceneBitmap.pixel(94, 74), BlackPx);
    ControlShown = false;
    DrawScene(nullptr);
    QCOMPARE(BlinkCount, 11);
    QCOMPARE(SceneBitmap.pixel(94, 74), WhitePx);
}

void TestSceneRenderer::emptySceneOrSpritesDrawNothing()
{
    LayOutScene(120, 100, 5);
    MakeTestSprites(5);
    NbMolecs = 3;
    NbAzote = 2;
    PlaceAt(1, 30, 30);
    PlaceAt(2, 60, 60);
    PlaceAt(3, 115, 95);
    ReleaseSceneBitmap();
    NullSink sink;
    ControlShown = false;
    DrawScene(&sink);  // no image yet: nothing to draw into
    // The sink is still called once, with an empty image, and the blink count still advances.
    QCOMPARE(sink.Shown, 1);
    QCOMPARE(sink.LastSize, QSize(0, 0));
    QCOMPARE(BlinkCount, 1);

    SizeSceneBitmap(120, 100);
    ReleaseSprites();  // before the first scaling of a show
    DrawScene(&sink);
    QCOMPARE(sink.LastSize, QSize(120, 100));
    // The box is drawn without its molecules: both centres show plain gas although NbMolecs is 3.
    QCOMPARE(SceneBitmap.pixel(30, 30), BlackPx);
    QCOMPARE(SceneBitmap.pixel(60, 60), BlackPx);
}

void TestSceneRenderer::sizeSceneBitmap()
{
    SizeSceneBitmap(30, 20);
    QCOMPARE(SceneBitmap.size(), QSize(30, 20));
    QCOMPARE(SceneBitmap.format(), QImage::Format_RGB32);
    // constBits() does not detach the image, so an unchanged pointer means the second call with
    // the same size kept the buffer.
    const uchar *bits = SceneBitmap.constBits();
    SizeSceneBitmap(30, 20);
    QCOMPARE(SceneBitmap.constBits(), bits);
    // A zero or negative side drops the bitmap, leaving the null image that DrawScene() accepts.
    for (QSize empty : {QSize(0, 20), QSize(30, 0), QSize(-5, 20), QSize(30, -1)}) {
        SizeSceneBitmap(empty.width(), empty.height());
        QVERIFY(SceneBitmap.isNull());
    }
}

void TestSceneRenderer::frameAllocatesNothing()
{
    LayOutScene(563, 389, 12);
    LoadSprites();
    ScaleSprites();
    NbMolecs = 500;
    NbAzote = 400;
    for (int i = 1; i <= 500; ++i)
        PlaceAt(i, 20 + (i * 37) % 523 + 0.25, 20 + (i * 53) % 349 + 0.5, i % 4);
    ControlShown = false;
    NullSink sink;
    DrawScene(&sink);
    const long long before = AllocationCount();
    for (int frame = 0; frame < 20; ++frame)
        DrawScene(&sink);
    QCOMPARE(AllocationCount() - before, 0LL);
    QCOMPARE(sink.Shown, 21);
}

FLUXAR_TEST(TestSceneRenderer)
#include "TestSceneRenderer.moc"
