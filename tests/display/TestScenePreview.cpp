// SPDX-License-Identifier: GPL-3.0-or-later
// Renders real scenes with the real sprites and writes them as PNG into the
// build folder (tests/display/previews), to be looked at: four consecutive
// frames side by side at radius 12 and at radius 50, and every radius of the
// size table with its four phases for both species.

#include "BitmapResource.h"
#include "DisplayFixtures.h"
#include "Population.h"
#include "RandomSource.h"
#include "TimeStep.h"

#include "TestRegistry.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {

constexpr int Frames = 4;

QImage Strip(int w, int h, int radius, int count, int pc)
{
    LayOutScene(w, h, radius, pc);
    ScaleSprites();
    RandSeed(7);
    MolecSpeed = 4;
    for (int i = 0; i < count; ++i)
        AddMolec();
    NbAzote = NbMolecs * 80 / 100;
    QImage strip(Frames * (w + 8) - 8, h, QImage::Format_RGB32);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int frame = 0; frame < Frames; ++frame) {
        DrawScene(nullptr);
        painter.drawImage(frame * (w + 8), 0, SceneBitmap);
        StepMolecs();
    }
    return strip;
}

int CountNear(const QImage &img, QRgb c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qAbs(qRed(p) - qRed(c)) < 60 && qAbs(qGreen(p) - qGreen(c)) < 60 && qAbs(qBlue(p) - qBlue(c)) < 60;
        }
    return n;
}

// Whether some pixel is clearly of one hue: nitrogen is blue, oxygen red,
// however dark the smallest sprites are.
bool Blue(QRgb p) { return qBlue(p) > qRed(p) + 40; }
bool Red(QRgb p) { return qRed(p) > qBlue(p) + 40; }
bool Shows(const QImage &img, bool (*hue)(QRgb))
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (hue(img.pixel(x, y)))
                return true;
    return false;
}

} // namespace

class TestScenePreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QDir().mkpath(QStringLiteral(FLUXAR_PREVIEW_DIR));
        LoadSprites();
        ControlBitmap = LoadBitmapResource(QStringLiteral("Control"));
        ControlShown = false;
        BlinkCount = 9;  // icon showing in the first frames
    }
    void cleanupTestCase()
    {
        ReleaseSceneBitmap();
        ReleaseSprites();
        ControlShown = true;
    }
    void scenes_data();
    void scenes();
    void spriteSheet();
};

void TestScenePreview::scenes_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pc");
    QTest::newRow("scene-r12") << 12 << 40 << 100;
    QTest::newRow("scene-r50") << 50 << 5 << 100;
}

void TestScenePreview::scenes()
{
    QFETCH(int, radius);
    QFETCH(int, count);
    QFETCH(int, pc);
    const QImage strip = Strip(563, 389, radius, count, pc);
    const QString file = QStringLiteral(FLUXAR_PREVIEW_DIR "/%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(strip.save(file));
    // Both gases show, and the frames differ: the molecules move and turn.
    QVERIFY(CountNear(strip, qRgb(0, 24, 200)) > 0);
    QVERIFY(CountNear(strip, qRgb(200, 0, 0)) > 0);
    QVERIFY(strip.copy(0, 0, 563, 389) != strip.copy(571, 0, 563, 389));
}

void TestScenePreview::spriteSheet()
{
    // One row per radius: phases 0..3 of nitrogen, then of oxygen, on the gas.
    ControlShown = true;
    QList<QImage> rows;
    int height = 0;
    for (int radius : SizeTable) {
        const int cell = 2 * radius + 4;
        LayOutScene(40 + 8 * cell, 40 + cell, radius);
        ScaleSprites();
        NbMolecs = 8;
        NbAzote = 4;
        for (int i = 1; i <= 8; ++i)
            PlaceAt(i, 20 + (i - 1) * cell + cell / 2, 20 + cell / 2, (i - 1) % 4);
        DrawScene(nullptr);
        rows << SceneBitmap.copy(20, 20, 8 * cell, cell);
        height += cell;
        // Each cell holds its species alone, on the gas; at the larger radii
        // the four phases are four different pictures.
        for (int i = 0; i < 8; ++i) {
            const QImage c = rows.last().copy(i * cell, 0, cell, cell);
            const QString where = QStringLiteral("radius %1, cell %2").arg(radius).arg(i);
            QVERIFY2(Shows(c, Blue) == (i < 4), qPrintable(where));
            QVERIFY2(Shows(c, Red) == (i >= 4), qPrintable(where));
            QVERIFY2(c.pixel(0, 0) == BlackPx, qPrintable(where));
        }
        if (radius >= 10)
            for (int i = 0; i < 8; ++i)
                for (int j = i + 1; j < (i < 4 ? 4 : 8); ++j)
                    QVERIFY2(rows.last().copy(i * cell, 0, cell, cell) != rows.last().copy(j * cell, 0, cell, cell),
                             qPrintable(QStringLiteral("radius %1, phases %2 and %3 look alike").arg(radius).arg(i % 4).arg(j % 4)));
    }
    QImage sheet(8 * 104, height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage &row : rows) {
        painter.drawImage(0, y, row);
        y += row.height();
    }
    painter.end();
    QVERIFY(sheet.save(QStringLiteral(FLUXAR_PREVIEW_DIR "/sprites.png")));
}

FLUXAR_TEST(TestScenePreview)
#include "TestScenePreview.moc"
