// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window in its two uses: the start-up splash (not modal, 7 s
// timer) and the About box (modal, never timed).

#include "OptionU.h"
#include "SplashU.h"
#include "SupLabU.h"
#include "TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

// Drives a real splash window through its start-up and About showings and checks what closes it,
// what leaves it open and what its timer does. init() builds a fresh window before each test and
// data row, with both link callbacks wired to counters, so no visibility, tag or count carries
// over. Most tests call ShowStartup(), send one event and read the state directly. ShowAbout()
// blocks in a modal loop, so the About tests work through zero-delay timers set up before the
// call.
class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startupIsTimedAndNotModal();
    void startupClosesByItself();
    void clickCloses_data();
    void clickCloses();
    void linkCallsItsCommandAndStaysOpen_data();
    void linkCallsItsCommandAndStaysOpen();
    void anyKeyCloses_data();
    void anyKeyCloses();
    void keyInTheMenuWindowClosesTheStartupSplash();
    void aboutIsModalAndUntimed();
    void aboutRefusedWhileTheSplashShows();
    void logoDrawnWholeAtTheTopLeft();

private:
    std::unique_ptr<TSplashF> FSplash;
    int FWebCalls = 0;
    int FMailCalls = 0;
};

void TestSplash::init()
{
    // The new window is built before the assignment destroys the previous one, so two exist for a
    // moment.
    FSplash = std::make_unique<TSplashF>();
    FWebCalls = FMailCalls = 0;
    FSplash->OnWebLink = [this] { ++FWebCalls; };
    FSplash->OnMailLink = [this] { ++FMailCalls; };
}

void TestSplash::startupIsTimedAndNotModal()
{
    FSplash->ShowStartup();
    QVERIFY(FSplash->isVisible());
    QVERIFY(!FSplash->isModal());
    QCOMPARE(FSplash->Tag(), 0);
    QVERIFY(FSplash->StopTimer()->isActive());
    QCOMPARE(FSplash->StopTimer()->interval(), 7000);
    QCOMPARE(FSplash->StopTimer()->timerType(), Qt::PreciseTimer);  // never early
}

void TestSplash::startupClosesByItself()
{
    FSplash->ShowStartup();
    // Changing the interval of a running timer restarts it, so the splash should close about 20 ms
    // from here.
    FSplash->StopTimer()->setInterval(20); // the 7 s, shortened
    // The 5 s limit is shorter than the original 7 s, so a timer that kept its old interval fails
    // the test.
    QTRY_VERIFY_WITH_TIMEOUT(!FSplash->isVisible(), 5000);
    QVERIFY(!FSplash->StopTimer()->isActive());
    QCOMPARE(FSplash->Tag(), 0);
}

void TestSplash::clickCloses_data()
{
    QTest::addColumn<QString>("target");
    // QPoint(0, 0) is null too, so the top left corner itself cannot be given as a target point.
    QTest::addColumn<QPoint>("at"); // in the target; null: its centre
    QTest::newRow("panel, inside the bevel") << "Panel1" << QPoint(300, 60);
    QTest::newRow("panel, on the bevel") << "Panel1" << QPoint(2, 2);
    QTest::newRow("logo") << "Zone" << QPoint();
    QTest::newRow("version line") << "Lab1" << QPoint();
    QTest::newRow("freeware notice") << "Label1" << QPoint();
}

void TestSplash::clickCloses()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    FSplash->ShowStartup();
    auto *widget = FSplash->findChild<QWidget *>(target);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QVERIFY(!FSplash->isVisible());
    QVERIFY(!FSplash->StopTimer()->isActive());
    // The counters only go up, so a zero sum means that neither link was called.
    QCOMPARE(FWebCalls + FMailCalls, 0);
}

void TestSplash::linkCallsItsCommandAndStaysOpen_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("web");
    QTest::addColumn<int>("mail");
    QTest::newRow("web page") << "SLab1" << 1 << 0;
    QTest::newRow("mail") << "SLab2" << 0 << 1;
}

void TestSplash::linkCallsItsCommandAndStaysOpen()
{
    QFETCH(QString, link);
    QFETCH(int, web);
    QFETCH(int, mail);
    FSplash->ShowStartup();
    auto *label = FSplash->findChild<TSuperLab *>(link);
    QVERIFY(label);
    QCOMPARE(label->LinkCursor(), int(crLinkHand));
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QCOMPARE(FWebCalls, web);
    QCOMPARE(FMailCalls, mail);
    QVERIFY(FSplash->isVisible());
    // The timer must still run, or a splash left open by a link would never close by itself.
    QVERIFY(FSplash->StopTimer()->isActive());
}

void TestSplash::anyKeyCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("escape") << int(Qt::Key_Escape);
    QTest::newRow("shift alone") << int(Qt::Key_Shift);
}

void TestSplash::anyKeyCloses()
{
    QFETCH(int, key);
    FSplash->ShowStartup();
    QTest::keyClick(FSplash.get(), Qt::Key(key));
    QVERIFY(!FSplash->isVisible());
    QVERIFY(!FSplash->StopTimer()->isActive());
}

void TestSplash::keyInTheMenuWindowClosesTheStartupSplash()
{
    QLineEdit other;  // stands for the menu window, which has the keyboard
    other.show();
    FSplash->ShowStartup();
    // The key goes to the line edit, not to the splash, which must notice it without swallowing
    // it.
    QTest::keyClick(&other, Qt::Key_A);
    QVERIFY(!FSplash->isVisible());
    QCOMPARE(other.text(), QStringLiteral("a"));  // the key reached its window
    // Closed once, the splash takes no more keys away.
    QTest::keyClick(&other, Qt::Key_B);
    QCOMPARE(other.text(), QStringLiteral("ab"));
}

void TestSplash::aboutIsModalAndUntimed()
{
    // Twice: the second About finds Tag 1 already and must behave the same.
    for (int showing = 1; showing <= 2; ++showing) {
        // The starting values are the opposite of what is expected, so the checks fail if the
        // timer's function never runs.
        bool visible = false, modal = false, timed = true;
        int tag = -1;
        // Queued before ShowAbout() so that it runs inside the modal loop. It only records: a
        // failing QVERIFY here would return from the lambda before the key click, and nothing
        // would end the loop.
        QTimer::singleShot(0, FSplash.get(), [&] {
            visible = FSplash->isVisible();
            modal = FSplash->isModal();
            timed = FSplash->StopTimer()->isActive();
            tag = FSplash->Tag();
            QTest::keyClick(FSplash.get(), Qt::Key_Return);
        });
        QVERIFY(FSplash->ShowAbout());
        QVERIFY2(visible && modal, qPrintable(QString("showing %1").arg(showing)));
        QVERIFY(!timed);
        QCOMPARE(tag, 1);
        QVERIFY(!FSplash->isVisible());
        // The tag stays 1 after closing, which is the state the second pass starts from.
        QCOMPARE(FSplash->Tag(), 1);
    }
}

void TestSplash::aboutRefusedWhileTheSplashShows()
{
    FSplash->ShowStartup();
    // Had it entered a modal loop, this ends it and tells.
    bool enteredModalLoop = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, FSplash.get(), [&] {
        enteredModalLoop = true;
        FSplash->close();
    });
    // A zero timer fires only once an event loop runs. A refused ShowAbout() returns without one,
    // so the guard stays pending and is destroyed with the function.
    guard.start(0);
    QVERIFY(!FSplash->ShowAbout());
    QVERIFY(!enteredModalLoop);
    QVERIFY(FSplash->isVisible());
    QVERIFY(!FSplash->isModal());
    QCOMPARE(FSplash->Tag(), 0);
    QVERIFY(FSplash->StopTimer()->isActive());
}

void TestSplash::logoDrawnWholeAtTheTopLeft()
{
    // Distinct corners: any offset, crop or scaling shows.
    QImage logo(190, 103, QImage::Format_RGB32);
    logo.fill(QColor(0, 128, 0));
    logo.setPixel(0, 0, qRgb(255, 0, 0));
    logo.setPixel(189, 0, qRgb(0, 0, 255));
    logo.setPixel(0, 102, qRgb(255, 255, 0));
    logo.setPixel(189, 102, qRgb(0, 255, 255));
    // init() has already built the splash, so the test passes only if the window reads this global
    // when it is shown or painted, not when it is constructed.
    LogoBitmap = logo;
    FSplash->ShowStartup();
    const QImage shown = FSplash->findChild<QWidget *>("Zone")->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cleared before the comparison, because a failing QCOMPARE returns at once and would leave
    // the test logo in the global for later tests.
    LogoBitmap = QImage();
    QCOMPARE(shown, logo);
}

FLUXAR_TEST(TestSplash)
#include "TestSplash.moc"
