// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstPlace.h"

#include "TestRegistry.h"

#include <QTest>

// The measurement window's first place, worked out by hand for the window's
// wanted 880 x 660 and narrowest 500 x 480.
class TestFirstPlace : public QObject {
    Q_OBJECT
private slots:
    void place_data();
    void place();
};

void TestFirstPlace::place_data()
{
    QTest::addColumn<QRect>("animation");
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    // The animation's first size (513 x 400 frame, x 0..512) and the panel on
    // its corner. Room on the right 1279 - 512 = 767: beside, 767 wide, as
    // high as wanted, top-aligned.
    QTest::newRow("1280 x 1024") << QRect(0, 20, 513, 400) << QRect(276, 305, 237, 115) << QRect(0, 0, 1280, 1024)
                                 << QRect(513, 20, 767, 660);
    // 1023 - 512 = 511 is still enough; the top stays at 20 (768 - 660 = 108).
    QTest::newRow("1024 x 768") << QRect(0, 20, 513, 400) << QRect(276, 305, 237, 115) << QRect(0, 0, 1024, 768)
                                << QRect(513, 20, 511, 660);
    // More room on the left: 1000 against 1919 - 1599 = 320.
    QTest::newRow("animation on the right") << QRect(1000, 100, 600, 450) << QRect() << QRect(0, 0, 1920, 1080)
                                            << QRect(120, 100, 880, 660);
    // Maximised: no room beside. Right edge, min(880, 3/5 of 1920) wide; the
    // panel at the bottom (965) is below 660.
    QTest::newRow("maximised 1920 x 1080") << QRect(0, 0, 1920, 1080) << QRect(1683, 965, 237, 115)
                                           << QRect(0, 0, 1920, 1080) << QRect(1040, 0, 880, 660);
    // 3/5 of 1024 = 614 wide from 410; 660 high would reach the panel at
    // 653: ends at 652, 653 high (more than 480).
    QTest::newRow("maximised 1024 x 768") << QRect(0, 0, 1024, 768) << QRect(787, 653, 237, 115) << QRect(0, 0, 1024, 768)
                                          << QRect(410, 0, 614, 653);
    // A panel dragged up to 200: above it is too low (200 < 480); right of
    // it, 1023 - 436 = 587 wide.
    QTest::newRow("panel dragged high") << QRect(0, 0, 1024, 768) << QRect(200, 200, 237, 115) << QRect(0, 0, 1024, 768)
                                        << QRect(437, 0, 587, 660);
    // Nowhere to avoid it (1023 - 536 = 487 < 500): the window stays whole.
    QTest::newRow("no room") << QRect(0, 0, 1024, 768) << QRect(300, 200, 237, 115) << QRect(0, 0, 1024, 768)
                             << QRect(410, 0, 614, 660);
    // A second screen on the right: its own coordinates.
    QTest::newRow("right screen") << QRect(1280, 0, 513, 400) << QRect() << QRect(1280, 0, 1920, 1080)
                                  << QRect(1793, 0, 880, 660);
}

void TestFirstPlace::place()
{
    QFETCH(QRect, animation);
    QFETCH(QRect, panel);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    const QRect place = FirstPlace(animation, panel, area, QSize(880, 660), QSize(500, 480));
    QCOMPARE(place, expected);
    QVERIFY(area.contains(place));
}

FLUXAR_TEST(TestFirstPlace)
#include "TestFirstPlace.moc"
