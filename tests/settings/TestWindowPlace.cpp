// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"
#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

// Checks how a stored window place is applied to a widget, fitted to the screens and read back.
// ApplyPlace, ApplyPos and CapturePlace act on real widgets, whose outer bounds are compared
// before and after, while FitRect gets plain rectangles and needs no window. The two _data
// functions fill tables, and the test of the same name runs once for each row. Expected figures
// rest on a single 800 x 800 screen, which initTestCase checks once before the tests, and init
// skips each test on other platforms.
class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void applyPlace_data();
    void applyPlace();
    void maximisedPlaceOnlyMaximises();
    void applyPosLeavesTheSize();
    void fitRect_data();
    void fitRect();
    void captureThenApplyGivesTheSameBounds();
    void captureOfAMaximisedWindow();
};

namespace {
// Lies wholly inside the 800 x 800 screen (right edge at 450, bottom at 360), so fitting has no
// reason to move a window that starts here.
const QRect Design(50, 60, 400, 300);
// A marker in the expected bounds, not a coordinate; no row may expect a real bound of -1000.
constexpr int Keep = -1000;
// The largest 32-bit int: adding a width to a left edge of this size would overflow, so rows using
// it also exercise the arithmetic.
constexpr int Big = 2147483647;
} // namespace

void TestWindowPlace::init()
{
    // Each test rather than the whole class: a class skipped at its start
    // leaves Qt Test skipping the program's next classes too.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP(qPrintable(QStringLiteral("worked out for the offscreen platform, not %1").arg(QGuiApplication::platformName())));
}

// On another platform this returns without failing and leaves the skipping to init. A failed
// comparison here stops the class before its tests run.
void TestWindowPlace::initTestCase()
{
    // The figures below are worked out for the offscreen platform's screen.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available screen area: %d,%d %dx%d", area.x(), area.y(), area.width(), area.height());
    // Expected positions such as 500 = 800 - 300 depend on this size, so a different screen shows
    // up here first and not as many puzzling failures below.
    QCOMPARE(area, QRect(0, 0, 800, 800));
    QCOMPARE(QGuiApplication::screens().size(), 1);
}

void TestWindowPlace::applyPlace_data()
{
    // Outer bounds after applying; Keep: the window's bounds before.
    QTest::addColumn<TWinPlace>("place");
    // Left, top, width and height as separate numbers, so that Keep can stand for one of them
    // alone.
    QTest::addColumn<QList<int>>("outer");
    QTest::newRow("all applied") << TWinPlace{10, 20, 300, 200, false} << QList<int>{10, 20, 300, 200};
    // Zero is a real position and gets applied, unlike a zero width, which leaves the window's
    // width as it was.
    QTest::newRow("zero position is applied") << TWinPlace{0, 0, 300, 200, false} << QList<int>{0, 0, 300, 200};
    // A negative coordinate leaves just that one alone; the other three values still take effect.
    QTest::newRow("negative left kept") << TWinPlace{-5, 20, 300, 200, false} << QList<int>{Keep, 20, 300, 200};
    QTest::newRow("negative top kept") << TWinPlace{10, -1, 300, 200, false} << QList<int>{10, Keep, 300, 200};
    QTest::newRow("zero width kept") << TWinPlace{10, 20, 0, 200, false} << QList<int>{10, 20, Keep, 200};
    QTest::newRow("negative height kept") << TWinPlace{10, 20, 300, -1, false} << QList<int>{10, 20, 300, Keep};
    // On the 800 x 800 screen: never larger than it, and wholly on it.
    QTest::newRow("larger than the screen") << TWinPlace{1, 1, 20000, 20000, false} << QList<int>{0, 0, 800, 800};
    QTest::newRow("largest numbers") << TWinPlace{Big, Big, Big, Big, false} << QList<int>{0, 0, 800, 800};
    // The size is kept and the position pulled back: 800 - 300 = 500 across and 800 - 200 = 600
    // down.
    QTest::newRow("beyond the right and bottom") << TWinPlace{5000, 3000, 300, 200, false}
                                                 << QList<int>{500, 600, 300, 200};
    QTest::newRow("partly off screen comes wholly on it") << TWinPlace{650, 770, 400, 300, false}
                                                          << QList<int>{400, 500, 400, 300};
    // Only the left edge moves, since 790 + 50 passes 800 while 10 + 40 fits: 800 - 50 = 750.
    QTest::newRow("narrow window") << TWinPlace{790, 10, 50, 40, false} << QList<int>{750, 10, 50, 40};
    // The left stays the window's own; height and top fit the screen.
    QTest::newRow("kept left, huge width") << TWinPlace{-5, 9000, 20000, 100, false}
                                           << QList<int>{Keep, 700, 800, 100};
}

void TestWindowPlace::applyPlace()
{
    QFETCH(TWinPlace, place);
    QFETCH(QList<int>, outer);
    QWidget window;
    window.setGeometry(Design);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken once the window is exposed, because showing a window can still change its frame. Keep
    // entries are resolved against these bounds.
    const QRect before = window.frameGeometry();
    ApplyPlace(&window, place);
    const auto pick = [](int wanted, int now) { return wanted == Keep ? now : wanted; };
    // Compares outer bounds, frame included, and not the client area that setGeometry sets.
    QCOMPARE(window.frameGeometry(), QRect(pick(outer[0], before.x()), pick(outer[1], before.y()),
                                           pick(outer[2], before.width()), pick(outer[3], before.height())));
    QVERIFY(!window.isMaximized());
}

// With the maximised flag set, the other values must be ignored. The zero position matters here:
// without the flag it would move the window to the corner.
void TestWindowPlace::maximisedPlaceOnlyMaximises()
{
    QWidget window;
    window.setGeometry(Design);
    ApplyPlace(&window, {0, 0, -1, -1, true});
    QVERIFY(window.windowState() & Qt::WindowMaximized);
    // The window was never shown, so the maximised state is only recorded and geometry() still
    // gives the bounds set above.
    QCOMPARE(window.geometry(), Design);
}

void TestWindowPlace::applyPosLeavesTheSize()
{
    QWidget window;
    window.setGeometry(Design);
    const QRect before = window.frameGeometry();
    // Only the left edge may change: 7 is applied, the negative top is kept, and the 900 x 900
    // size and the maximised flag are ignored.
    ApplyPos(&window, {7, -3, 900, 900, true});
    QCOMPARE(window.frameGeometry(), QRect(QPoint(7, before.y()), before.size()));
    QVERIFY(!(window.windowState() & Qt::WindowMaximized));
    // Fitted to the 800 x 800 screen with the window's own size (400 x 300),
    // not the stored one.
    ApplyPos(&window, {Big, Big, 1, 1, false});
    // The farthest position that keeps the window on the screen: 800 - 400 = 400 and 800 - 300 =
    // 500.
    QCOMPARE(window.frameGeometry(), QRect(QPoint(400, 500), before.size()));
    // An ordinary position that is only partly off the screen ends at the same place: 700 + 400
    // and 600 + 300 both pass 800.
    ApplyPos(&window, {700, 600, 1, 1, false});
    QCOMPARE(window.frameGeometry(), QRect(QPoint(400, 500), before.size()));
}

void TestWindowPlace::fitRect_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QList<QRect>>("areas");
    // An index into areas; it decides only between screens that are equally near.
    QTest::addColumn<int>("primary");
    QTest::addColumn<QRect>("fitted");
    // A laptop, and a projector on its right that is not always there.
    const QRect laptop(0, 0, 1280, 1024), projector(1280, 0, 1920, 1080);
    const QList<QRect> laptopOnly{laptop}, both{laptop, projector};
    // All three start 100 pixels before the laptop's right edge and reach onto the projector, so
    // they straddle the two screens.
    const QRect menu(1180, 300, 510, 400), animation(1180, 200, 900, 600), mesures(1180, 100, 880, 660);

    // The projector gone: each window comes back wholly onto the laptop,
    // its right edge at 1280.
    QTest::newRow("menu, projector gone") << menu << laptopOnly << 0 << QRect(770, 300, 510, 400);
    QTest::newRow("animation, projector gone") << animation << laptopOnly << 0 << QRect(380, 200, 900, 600);
    QTest::newRow("measurement, projector gone") << mesures << laptopOnly << 0 << QRect(400, 100, 880, 660);
    // In this and the next two rows the window spans both screens but ends above y 1024, so no
    // part is hidden and it must not move.
    QTest::newRow("menu, both screens") << menu << both << 0 << menu;
    QTest::newRow("animation, both screens") << animation << both << 0 << animation;
    QTest::newRow("measurement, both screens") << mesures << both << 0 << mesures;
    QTest::newRow("across both screens") << QRect(1000, 100, 1000, 500) << both << 0 << QRect(1000, 100, 1000, 500);
    // Across both, but reaching below the laptop (1024 high, the projector
    // 1080): 280 x 424 on the laptop, 520 x 450 on the projector.
    QTest::newRow("across, below the laptop: onto the projector")
        << QRect(1000, 600, 800, 450) << both << 0 << QRect(1280, 600, 800, 450);
    // 380 x 224 on the laptop, 120 x 280 on the projector; up to 1024 - 300.
    QTest::newRow("across, mostly on the laptop") << QRect(900, 800, 500, 300) << both << 0
                                                  << QRect(780, 724, 500, 300);
    QTest::newRow("above and left of the screen") << QRect(-200, -50, 510, 400) << laptopOnly << 0
                                                  << QRect(0, 0, 510, 400);
    // Negative coordinates are valid when a screen lies there: the window covers x -1500 to -990,
    // inside -1920 to 0.
    QTest::newRow("on a screen left of the primary")
        << QRect(-1500, 100, 510, 400) << QList<QRect>{laptop, QRect(-1920, 0, 1920, 1080)} << 0
        << QRect(-1500, 100, 510, 400);
    // A panel takes the top 32 pixels.
    QTest::newRow("larger than the screen") << QRect(100, 50, 3000, 2000) << QList<QRect>{QRect(0, 32, 1280, 992)}
                                            << 0 << QRect(0, 32, 1280, 992);
    // Gaps of 8720 x 3976 to the laptop, 6800 x 3920 to the projector.
    QTest::newRow("far beyond both: the nearer") << QRect(10000, 5000, 510, 400) << both << 0
                                                 << QRect(2690, 680, 510, 400);
    // The gap to the laptop is 4490 pixels and to the projector 5770, so the laptop wins although
    // the projector is the primary.
    QTest::newRow("far left: the nearer, not the primary")
        << QRect(-5000, 200, 510, 400) << both << 1 << QRect(0, 200, 510, 400);
    // Between two screens, 200 pixels from each: the primary.
    const QList<QRect> apart{QRect(0, 0, 1000, 1000), QRect(2000, 0, 1000, 1000)};
    // The window covers x 1200 to 1800. Going to the first screen puts its right edge at 1000,
    // hence 1000 - 600 = 400.
    QTest::newRow("as near both: the primary, first") << QRect(1200, 100, 600, 300) << apart << 0
                                                      << QRect(400, 100, 600, 300);
    QTest::newRow("as near both: the primary, second") << QRect(1200, 100, 600, 300) << apart << 1
                                                       << QRect(2000, 100, 600, 300);
    // With no area to fit into, the rectangle comes back unchanged, and the primary index 0 refers
    // to nothing.
    QTest::newRow("no screen") << menu << QList<QRect>{} << 0 << menu;
}

void TestWindowPlace::fitRect()
{
    QFETCH(QRect, wanted);
    QFETCH(QList<QRect>, areas);
    QFETCH(int, primary);
    // QTEST compares the result with the current row's "fitted" column, so that column needs no
    // QFETCH.
    QTEST(FitRect(wanted, areas, primary), "fitted");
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
    // Applied before the window is first shown, unlike in applyPlace, so the bounds must also
    // survive showing.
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
    // The captured bounds are those of the maximised window, not the Design bounds it had before.
    QCOMPARE(QRect(place.X, place.Y, place.W, place.H), window.frameGeometry());
}

FLUXAR_TEST(TestWindowPlace)
#include "TestWindowPlace.moc"
