// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplaceColor.h"
#include "TestRegistry.h"

#include <QTest>

// Checks that ReplaceColor changes pixels of exactly one colour and leaves the others and the
// pixel format as they were. Sample builds the same four pixels in whichever format a data row
// names, so direct and indexed storage face the same expectations.
class TestReplaceColor : public QObject {
    Q_OBJECT
private slots:
    void replacesExactlyTheOldColour_data();
    void replacesExactlyTheOldColour();
    void absentColourLeavesThePictureAlone();
};

namespace {
const QColor Olive(128, 128, 0);
// One step of blue away from Olive, so a match with any tolerance would replace it too and fail
// the test.
const QColor NearOlive(128, 128, 1);
const QColor Face(240, 240, 240);

// Olive, a near miss, olive, blue.
QImage Sample(QImage::Format format)
{
    // Drawn in RGB32 first because setPixelColor does not work on an indexed image; the conversion
    // at the end builds the colour table.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixelColor(0, 0, Olive);
    image.setPixelColor(1, 0, NearOlive);
    image.setPixelColor(0, 1, Olive);
    image.setPixelColor(1, 1, Qt::blue);
    return image.convertToFormat(format);
}
} // namespace

void TestReplaceColor::replacesExactlyTheOldColour_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit") << QImage::Format_RGB32;
    QTest::newRow("32-bit with alpha") << QImage::Format_ARGB32;
    QTest::newRow("24-bit") << QImage::Format_RGB888;
    QTest::newRow("indexed") << QImage::Format_Indexed8;
}

void TestReplaceColor::replacesExactlyTheOldColour()
{
    QFETCH(QImage::Format, format);
    QImage image = Sample(format);
    ReplaceColor(image, Olive, Face);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.pixelColor(0, 0), Face);
    QCOMPARE(image.pixelColor(1, 0), NearOlive);
    QCOMPARE(image.pixelColor(0, 1), Face);
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::blue));
}

void TestReplaceColor::absentColourLeavesThePictureAlone()
{
    QImage image = Sample(QImage::Format_RGB32);
    const QImage before = image;
    ReplaceColor(image, Qt::red, Face);
    QCOMPARE(image, before);
}

FLUXAR_TEST(TestReplaceColor)
#include "TestReplaceColor.moc"
