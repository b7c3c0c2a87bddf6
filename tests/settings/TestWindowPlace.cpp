#include "TestRegistry.h"
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void applyPlace_data();
    void applyPlace();
    void maximisedPlaceOnlyMaximises();
    void applyPosLeavesTheSize();
    void captureThenApplyGivesTheSameBounds();
    void captureOfAMaximisedWindow();
};

namespace {
const QRect Design(50, 60, 400, 300);
constexpr int Keep = -1000;
constexpr int Big = 2147483647;
} // namespace

void TestWindowPlace::initTestCase()
{
    // The figures below are worked out for the offscreen platform's screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available screen area: %d,%d %dx%d", area.x(), area.y(), area.width(), area.height());
    QCOMPARE(area, QRect(0, 0, 800, 800));
    QCOMPARE(QGuiApplication::screens().size(), 1);
}

void TestWindowPlace::applyPlace_data()
{
    // Outer bounds after applying; Keep: the window's bounds before.
    QTest::addColumn<TWinPlace>("place");
    QTest::addColumn<QList<int>>("outer");
    QTest::newRow("all applied") << TWinPlace{10, 20, 300, 200, false} << QList<int>{10, 20, 300, 200};
    QTest::newRow("zero position is applied") << TWinPlace{0, 0, 300, 200, false} << QList<int>{0, 0, 300, 200};
    QTest::newRow("negative left kept") << TWinPlace{-5, 20, 300, 200, false} << QList<int>{Keep, 20, 300, 200};
    QTest::newRow("negative top kept") << TWinPlace{10, -1, 300, 200, false} << QList<int>{10, Keep, 300, 200};
    QTest::newRow("zero width kept") << TWinPlace{10, 20, 0, 200, false} << QList<int>{10, 20, Keep, 200};
    QTest::newRow("negative height kept") << TWinPlace{10, 20, 300, -1, false} << QList<int>{10, 20, 300, Keep};
    // On the 800 x 800 screen: never larger than it, and at least 100 x 20
    // pixels of the title bar on it.
    QTest::newRow("larger than the screen") << TWinPlace{1, 1, 20000, 20000, false} << QList<int>{1, 1, 800, 800};
    QTest::newRow("largest numbers") << TWinPlace{Big, Big, Big, Big, false} << QList<int>{700, 780, 800, 800};
    QTest::newRow("beyond the right and bottom") << TWinPlace{5000, 3000, 300, 200, false}
                                                 << QList<int>{700, 780, 300, 200};
    QTest::newRow("partly off screen stays") << TWinPlace{650, 770, 400, 300, false}
                                             << QList<int>{650, 770, 400, 300};
    QTest::newRow("narrow window keeps all its title") << TWinPlace{790, 10, 50, 40, false}
                                                       << QList<int>{750, 10, 50, 40};
    QTest::newRow("kept left, huge width") << TWinPlace{-5, 9000, 20000, 100, false}
                                           << QList<int>{Keep, 780, 800, 100};
}

void TestWindowPlace::applyPlace()
{
    QFETCH(TWinPlace, place);
    QFETCH(QList<int>, outer);
    QWidget window;
    window.setGeometry(Design);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.frameGeometry();
    ApplyPlace(&window, place);
    const auto pick = [](int wanted, int now) { return wanted == Keep ? now : wanted; };
    QCOMPARE(window.frameGeometry(), QRect(pick(outer[0], before.x()), pick(outer[1], before.y()),
                                           pick(outer[2], before.width()), pick(outer[3], before.height())));
    QVERIFY(!window.isMaximized());
}

void TestWindowPlace::maximisedPlaceOnlyMaximises()
{
    QWidget window;
    window.setGeometry(Design);
    ApplyPlace(&window, {0, 0, -1, -1, true});
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    QCOMPARE(window.geometry(), Design);
}

void TestWindowPlace::applyPosLeavesTheSize()
{
    QWidget window;
    window.setGeometry(Design);
    const QRect before = window.frameGeometry();
    ApplyPos(&window, {7, -3, 900, 900, true});
    QCOMPARE(window.frameGeometry(), QRect(QPoint(7, before.y()), before.size()));
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    // Fitted to the 800 x 800 screen like a whole placement.
    ApplyPos(&window, {Big, Big, 1, 1, false});
    QCOMPARE(window.frameGeometry(), QRect(QPoint(700, 780), before.size()));
}

void TestWindowPlace::captureThenApplyGivesTheSameBounds()
{
    QWidget first;
    first.setGeometry(120, 130, 333, 222);
    first.show();
    QVERIFY(QTest::qWaitForWindowExposed(&first));
    TWinPlace place{};
    CapturePlace(&first, place);
    QCOMPARE(place, TWinPlace({first.frameGeometry().x(), first.frameGeometry().y(), first.frameGeometry().width(),
                               first.frameGeometry().height(), false}));

    QWidget second;
    ApplyPlace(&second, place);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.frameGeometry(), first.frameGeometry());
}

void TestWindowPlace::captureOfAMaximisedWindow()
{
    QWidget window;
    window.setGeometry(Design);
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TWinPlace place{};
    CapturePlace(&window, place);
    QVERIFY(place.Maxis);
    QCOMPARE(QRect(place.X, place.Y, place.W, place.H), window.frameGeometry());
}

FLUXAR_TEST(TestWindowPlace)
#include "TestWindowPlace.moc"
