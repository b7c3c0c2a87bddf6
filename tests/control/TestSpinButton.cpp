// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

#include "SpinButton.h"

#include <QTest>

// Drives a 20 x 20 spin button with synthetic mouse events and checks when its UpClick and
// DownClick signals fire. init() makes a new button before each test function and counts the two
// signals into FUps and FDowns, which the tests read back after each event. A press at y = 3
// belongs to the up half and one at y = 17 to the down half. The press itself counts nothing; the
// repeat ticks and a release over the pressed half do.
class TestSpinButton : public QObject {
    Q_OBJECT
private slots:
    void init();
    void clickRunsOnceOnRelease();
    void holdRepeatsAndPausesOffTheHalf();
    void releaseOffTheHalfAddsNothing();

private:
    std::unique_ptr<TSpinButton> FSpin;
    int FUps = 0, FDowns = 0;
};

void TestSpinButton::init()
{
    // Destroying the previous button drops its connections too, so the counters hear one button at
    // a time.
    FSpin.reset(new TSpinButton);
    FSpin->resize(20, 20);
    FUps = FDowns = 0;
    connect(FSpin.get(), &TSpinButton::UpClick, this, [this] { ++FUps; });
    connect(FSpin.get(), &TSpinButton::DownClick, this, [this] { ++FDowns; });
}

void TestSpinButton::clickRunsOnceOnRelease()
{
    QTest::mousePress(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 3));
    QCOMPARE(FUps, 0);
    QTest::mouseRelease(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 3));
    QCOMPARE(FUps, 1);
    QTest::mouseClick(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 17));
    QCOMPARE(FDowns, 1);
    QCOMPARE(FUps, 1);
}

void TestSpinButton::holdRepeatsAndPausesOffTheHalf()
{
    // The repeat timer's ticks are driven by hand: timing tests would be flaky.
    // Its intervals and running state are what the real ticks follow.
    const QTimer &timer = FSpin->RepeatTimer();
    QVERIFY(!timer.isActive());
    QTest::mousePress(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 3));
    QVERIFY(timer.isActive());
    QCOMPARE(timer.interval(), 400);
    FSpin->RepeatTick();  // 400 ms
    QCOMPARE(timer.interval(), 100);
    FSpin->RepeatTick();  // 500 ms
    QCOMPARE(FUps, 2);
    // Onto the other half: the repetition pauses.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 17), FSpin->mapToGlobal(QPointF(10, 17)), Qt::NoButton, Qt::LeftButton, {});
    // sendEvent() delivers before it returns, so the tick below already finds the pointer on the
    // lower half.
    QCoreApplication::sendEvent(FSpin.get(), &move);
    FSpin->RepeatTick();
    QCOMPARE(FUps, 2);
    QCOMPARE(FDowns, 0);
    QMouseEvent back(QEvent::MouseMove, QPointF(10, 4), FSpin->mapToGlobal(QPointF(10, 4)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(FSpin.get(), &back);
    FSpin->RepeatTick();
    QCOMPARE(FUps, 3);
    QTest::mouseRelease(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 4));
    QCOMPARE(FUps, 4);  // once more on the release
    QVERIFY(!timer.isActive());
    FSpin->RepeatTick();
    QCOMPARE(FUps, 4);  // and nothing after it
}

void TestSpinButton::releaseOffTheHalfAddsNothing()
{
    QTest::mousePress(FSpin.get(), Qt::LeftButton, {}, QPoint(10, 17));
    QMouseEvent away(QEvent::MouseMove, QPointF(40, 40), FSpin->mapToGlobal(QPointF(40, 40)), Qt::NoButton, Qt::LeftButton, {});
    // (40, 40) is outside the button altogether, not on its other half.
    QCoreApplication::sendEvent(FSpin.get(), &away);
    QTest::mouseRelease(FSpin.get(), Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(FDowns, 0);
}

FLUXAR_TEST(TestSpinButton)
#include "TestSpinButton.moc"
