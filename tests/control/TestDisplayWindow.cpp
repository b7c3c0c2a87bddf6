// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"
#include "Collisions.h"
#include "WindowFixture.h"

#include "SceneRenderer.h"
#include "Sprites.h"

#include <QMap>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <QWindow>
#include <QProgressBar>

// Checks the animation window: its layout, timer, mouse, wheel, keys, popup menu, full screen and
// pause. Tests call the window's handlers directly or send it keys, then read the globals behind
// the picture: SceneW, SceneH and SceneBitmap, PCPiston (a percentage) and PistonY (a row),
// Molecs, and the flags. Many expected numbers follow from one layout, a 573 x 409 window at its
// starting settings. A shown window ticks by its own timer whenever events run, so a test that
// compares phases across a wait or a key press has to pause or stop it first.
class TestDisplayWindow : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void tinyClientAreaDrawsNothingOutside();
    void showSetsUpOnceAndCloseReleases();
    void tickStepsAndDraws();
    void timerOnlyWhileShownAndRunning();
    void leftPress_data();
    void leftPress();
    void cornerBringsThePanelBack();
    void rightPressOpensPopupOnlyWithoutLeft();
    void wheel_data();
    void wheel();
    void keysRunTheMenu();
    void f6OpensTheMeasurementWindow();
    void popupCheckMarks();
    void f7SwitchesCollisions();
    void fullScreenRoundTrip();
    void closingInFullScreenRestoresFirst();
    void pauseStopsAndStepsOneTick();
    void changesKeepThePause_data();
    void changesKeepThePause();
    void presenterKeys_data();
    void presenterKeys();
};

namespace {
// Rows and columns where a paused frame differs from the same frame unpaused.
QRect PauseMark()
{
    // Expects ScenePaused to be set and SceneBitmap to hold the paused frame. The deep copy is
    // needed because DrawScene() draws into SceneBitmap again.
    const QImage paused = SceneBitmap.copy();
    ScenePaused = false;
    DrawScene(nullptr);
    ScenePaused = true;
    QRect changed;
    // The union grows a bounding rectangle around the differing pixels; with no difference it
    // stays null, which callers test with isEmpty().
    for (int y = 0; y < paused.height(); ++y)
        for (int x = 0; x < paused.width(); ++x)
            if (paused.pixel(x, y) != SceneBitmap.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    // ScenePaused is set again by now, but SceneBitmap still holds the unpaused frame: a caller
    // that wants the paused picture must call DrawScene() again.
    return changed;
}
} // namespace

void TestDisplayWindow::layout_data()
{
    QTest::addColumn<bool>("counter");
    QTest::addColumn<int>("sceneW");
    QTest::addColumn<int>("sceneH");
    QTest::addColumn<int>("barTop");
    // From a 573 x 409 window the width loses 10, giving 563. The height loses 20 with the bar,
    // giving 389, and 8 without it, giving 401. The bar starts 2 rows below the picture: 4 + 389 +
    // 2 = 395. The -1 is not compared, since the bar is then hidden.
    QTest::newRow("counter shown") << true << 563 << 389 << 395;
    QTest::newRow("counter hidden") << false << 563 << 401 << -1;
}

void TestDisplayWindow::layout()
{
    QFETCH(bool, counter);
    WindowFixture f;
    CounterFlag = counter;
    f.Show();
    QCOMPARE(f.Display->size(), QSize(573, 409));
    QTEST(int(SceneW), "sceneW");
    QTEST(int(SceneH), "sceneH");
    QCOMPARE(SceneBitmap.size(), QSize(SceneW, SceneH));
    QCOMPARE(f.Display->Display()->geometry(), QRect(4, 4, SceneW, SceneH));
    // The right wall is 20 pixels wide: 563 - 20 = 543. The piston at 100 % likewise stands 20
    // rows above the picture's bottom, 389 - 20 = 369 or 401 - 20 = 381.
    QCOMPARE(BoxRight, 543);
    QCOMPARE(PistonY, counter ? 369 : 381);  // piston at 100 %
    QFETCH(int, barTop);
    auto *bar = static_cast<QProgressBar *>(f.Display->Progress());
    QCOMPARE(bar->isVisible(), counter);
    if (counter) {
        QCOMPARE(bar->geometry(), QRect(4, barTop, 563, 12));
        QCOMPARE(bar->maximum(), 25);  // half of the 50 molecules
    }
    QCOMPARE(NbMolecs, 50);
    QCOMPARE(MolecRadius, 12);
}

void TestDisplayWindow::tinyClientAreaDrawsNothingOutside()
{
    WindowFixture f;
    f.Show();
    // Smaller than the margins both ways, so the width and height left for the picture come out at
    // zero or below rather than merely small.
    f.Display->resize(6, 7);
    QCoreApplication::processEvents();
    QVERIFY(SceneW <= 0 && SceneH <= 0);
    QVERIFY(SceneBitmap.isNull() || SceneBitmap.size().isEmpty());
    f.Display->TimerTimer();  // a tick with no scene must not draw or crash
    f.Display->DisplayMouseDown(Qt::LeftButton, 3, 3);  // SceneH <= 0: ignored
    QCOMPARE(PCPiston, 100);
    // Growing back must build the picture again from nothing, at the usual 563 x 389.
    f.Display->resize(573, 409);
    QCoreApplication::processEvents();
    QCOMPARE(SceneBitmap.size(), QSize(563, 389));
}

void TestDisplayWindow::showSetsUpOnceAndCloseReleases()
{
    WindowFixture f;
    f.Main->show();
    f.Show();
    QVERIFY(!f.Display->SetupPending());
    QVERIFY(f.Display->Timer()->isActive());
    QCOMPARE(f.Display->Timer()->interval(), 50);
    QVERIFY(f.Panel->isVisible());
    QVERIFY(ControlShown);
    QVERIFY(!SourceSprites[0][0].isNull());
    // Entries 7, 8 and 4 are the starting choices; entry 7 of the counts is the 50 molecules that
    // layout() finds.
    QCOMPARE(f.Panel->Form().NbCombo->currentIndex(), 7);
    QCOMPARE(f.Panel->Form().SizeCombo->currentIndex(), 8);
    QCOMPARE(f.Panel->Form().SpeedCombo->currentIndex(), 4);

    f.Display->close();
    QVERIFY(f.Display->SetupPending());
    QVERIFY(!f.Display->Timer()->isActive());
    QVERIFY(SceneBitmap.isNull());
    QVERIFY(SourceSprites[0][0].isNull());
    QVERIFY(ScaledSprites[0][0].isNull());
    QVERIFY(!f.Panel->isVisible());
    QVERIFY(!ControlShown);
    QVERIFY(f.Main->isVisible());

    // A new show reloads and re-applies the saved choices, clamped.
    NbMolecsIndex = 99;
    f.Display->show();
    // 99 is past the last of the 16 entries, so the show brings it down to 15, the entry for 500
    // molecules.
    QCOMPARE(NbMolecsIndex, 15);
    QCOMPARE(NbMolecs, 500);
    QVERIFY(!ScaledSprites[0][0].isNull());
    QVERIFY(f.Panel->isVisible());
}

void TestDisplayWindow::timerOnlyWhileShownAndRunning()
{
    // What a change of the model or a sweep's end asks: the timer again.
    WindowFixture f;
    // StartTimer() is a request that the window may turn down. Three states are tried here: never
    // shown, paused and closed. In each the timer has to stay off.
    f.Display->StartTimer();  // created, never shown
    QVERIFY(!f.Display->Timer()->isActive());
    f.Show();
    f.Display->PauseMenuClick();
    f.Display->StartTimer();
    QVERIFY(!f.Display->Timer()->isActive());
    f.Display->PauseMenuClick();
    QVERIFY(f.Display->Timer()->isActive());
    f.Display->close();
    f.Display->StartTimer();
    QVERIFY(!f.Display->Timer()->isActive());
    SetNbIndex(9);  // a change of the count from elsewhere
    QVERIFY(!f.Display->Timer()->isActive());
}

void TestDisplayWindow::tickStepsAndDraws()
{
    WindowFixture f;
    f.Show();
    const quint8 phase = Molecs[1].Phase;
    // The copy keeps the old pixels for the comparison, whatever the tick draws into SceneBitmap.
    const QImage before = SceneBitmap.copy();
    f.Display->TimerTimer();
    // The phase runs from 0 to 3 and wraps, so a tick takes 3 back to 0.
    QCOMPARE(int(Molecs[1].Phase), (phase + 1) % 4);
    QVERIFY(SceneBitmap != before);
}

void TestDisplayWindow::leftPress_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("pc");
    // The piston row is 369 * pc / 100, rounded down, but never above row
    // 44 (a molecule of radius 12 and the 20-pixel top wall).
    QTest::addColumn<int>("pistonY");
    // The percentage is 100 * y / 389, rounded down and held between 5 and 100. Half way, 19400 /
    // 389 gives 49, and 369 * 49 / 100 gives row 180. At the top, 5 % would be row 18, so the
    // limit of 24 + 20 = 44 applies.
    QTest::newRow("top edge clamps to 5") << 100 << 0 << 5 << 44;
    QTest::newRow("last row") << 100 << 388 << 99 << 365;
    QTest::newRow("half way") << 100 << 194 << 49 << 180;
    QTest::newRow("above the area") << 100 << -40 << 5 << 44;
    QTest::newRow("below the area") << 100 << 900 << 100 << 369;
    // This row and the next sit just outside the corner that cornerBringsThePanelBack() presses,
    // at x = 537 and y = 363, so they must still move the piston. For the second, 36300 / 389
    // gives 93.
    QTest::newRow("left of the corner") << 563 - 26 << 388 << 99 << 365;
    QTest::newRow("above the corner") << 562 << 389 - 26 << 93 << 343;
}

void TestDisplayWindow::leftPress()
{
    QFETCH(int, x);
    QFETCH(int, y);
    WindowFixture f;
    f.Show();
    // No row expects 50, so a press that did nothing would fail the comparison.
    PCPiston = 50;
    f.Display->DisplayMouseDown(Qt::LeftButton, x, y);
    // QTEST needs the value to have the type of its column, hence the conversion to int.
    QTEST(int(PCPiston), "pc");
    QTEST(int(PistonY), "pistonY");
    // A drag does the same.
    PCPiston = 50;
    f.Display->DisplayMouseMove(Qt::LeftButton, x, y);
    QTEST(int(PCPiston), "pc");
    // With no button held, a move must leave the percentage alone; as a drag, y = 10 would have
    // set it to 5.
    f.Display->DisplayMouseMove(Qt::NoButton, 100, 10);
    QTEST(int(PCPiston), "pc");
}

void TestDisplayWindow::cornerBringsThePanelBack()
{
    WindowFixture f;
    f.Show();
    PCPiston = 50;
    f.Display->DisplayMouseDown(Qt::LeftButton, 562, 388);  // panel shown: nothing at all
    QCOMPARE(PCPiston, 50);
    QVERIFY(f.Panel->isVisible());
    f.Panel->close();
    QVERIFY(!ControlShown);
    // With the panel closed, a press in the corner is used up by showing it: the piston stays at
    // 50, though row 370 would otherwise mean 95 %.
    f.Display->DisplayMouseDown(Qt::LeftButton, 540, 370);
    QVERIFY(f.Panel->isVisible());
    QVERIFY(ControlShown);
    QCOMPARE(PCPiston, 50);
}

void TestDisplayWindow::rightPressOpensPopupOnlyWithoutLeft()
{
    WindowFixture f;
    f.Show();
    PCPiston = 50;
    // The left button wins when both are down: the piston follows the press to 49 % and no menu
    // opens.
    f.Display->DisplayMouseDown(Qt::LeftButton | Qt::RightButton, 100, 194);
    QVERIFY(!f.Display->PopMenu()->isVisible());
    QCOMPARE(PCPiston, 49);
    f.Display->DisplayMouseDown(Qt::RightButton, 100, 100);
    QVERIFY(f.Display->PopMenu()->isVisible());
    // The expected place is 3 pixels right of the pressed x and level with the pressed y, both
    // read as window coordinates.
    QCOMPARE(f.Display->PopMenu()->pos(), f.Display->mapToGlobal(QPoint(103, 100)));
    // Closed by hand, so that the middle button's check starts with no menu showing.
    f.Display->PopMenu()->close();
    f.Display->DisplayMouseDown(Qt::MiddleButton, 100, 100);
    QVERIFY(!f.Display->PopMenu()->isVisible());
}

void TestDisplayWindow::wheel_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("pc");
    // A notch is 120 units and moves the piston by 2 %, up (a lower percentage) when turned away.
    QTest::newRow("one notch away") << true << QList<int>{120} << 48;
    QTest::newRow("one notch toward") << true << QList<int>{-120} << 52;
    // One message moves the piston one step at most here: 360 units give 48, not 44.
    QTest::newRow("three notches in one message") << true << QList<int>{360} << 48;
    QTest::newRow("half a notch") << true << QList<int>{60} << 50;
    QTest::newRow("two halves make a notch") << true << QList<int>{60, 60} << 48;
    // Parts of a notch add up across messages: 16 * 15 = 240 units make two notches, so 50 goes to
    // 46.
    QTest::newRow("fine steps") << true << QList<int>{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15} << 46;
    // The 60 units left over are dropped when the direction changes. If they were kept, 60 - 120 =
    // -60 would be half a notch and the piston would stay at 50.
    QTest::newRow("a turn back starts afresh") << true << QList<int>{60, -120} << 52;
    QTest::newRow("wheel off") << false << QList<int>{120, 360} << 50;
}

void TestDisplayWindow::wheel()
{
    QFETCH(bool, enabled);
    QFETCH(QList<int>, deltas);
    WindowFixture f;
    f.Show();
    WheelFlag = enabled;
    PCPiston = 50;
    for (int d : deltas)
        f.Display->WheelMessage(d);
    QTEST(int(PCPiston), "pc");
}

void TestDisplayWindow::keysRunTheMenu()
{
    WindowFixture f;
    f.Show();
    QVERIFY(CounterFlag);
    // Kept to show later that the two relayouts placed the molecules anew; the stored bytes are
    // compared, so no rounding can hide a difference.
    const Real48 x1 = Molecs[1].X;
    QTest::keyClick(f.Display.get(), Qt::Key_F3);
    QVERIFY(!CounterFlag);
    QVERIFY(!f.Display->Progress()->isVisible());
    QCOMPARE(SceneH, 401);
    QTest::keyClick(f.Display.get(), Qt::Key_F3);
    QVERIFY(CounterFlag);
    QCOMPARE(SceneH, 389);
    QVERIFY(Molecs[1].X.Bytes() != x1.Bytes());  // each layout regenerates
    QVERIFY(f.Panel->Form().CounterBout->isChecked());

    QTest::keyClick(f.Display.get(), Qt::Key_F2);
    QVERIFY(!f.Panel->isVisible());
    QVERIFY(!ControlShown);
    QTest::keyClick(f.Display.get(), Qt::Key_F2);
    QVERIFY(f.Panel->isVisible());

    QTest::keyClick(f.Display.get(), Qt::Key_F4);  // nothing
    QVERIFY(f.Panel->isVisible());
}

void TestDisplayWindow::f6OpensTheMeasurementWindow()
{
    WindowFixture f;
    int opened = 0;
    // Stands in for the real window, so the test counts requests to open it. The window's key, the
    // panel's key and the menu item must all reach this one callback.
    f.Display->SetMesuresOpener([&opened] { ++opened; });
    f.Show();
    QTest::keyClick(f.Display.get(), Qt::Key_F6);
    QCOMPARE(opened, 1);
    QTest::keyClick(f.Panel.get(), Qt::Key_F6);  // the panel passes it on
    QCOMPARE(opened, 2);
    f.Display->PopMenu()->actions().at(10)->trigger();
    QCOMPARE(opened, 3);
}

void TestDisplayWindow::f7SwitchesCollisions()
{
    WindowFixture f;
    f.Show();
    CollisionsFlag = false;
    QAction *item = f.Display->PopMenu()->actions().at(11);
    QTest::keyClick(f.Display.get(), Qt::Key_F7);
    QVERIFY(CollisionsFlag);
    // The check marks are brought up to date when the popup is about to open, so this has to run
    // before a mark is read.
    f.Display->PopMenuPopup();
    QVERIFY(item->isChecked());
    QTest::keyClick(f.Panel.get(), Qt::Key_F7);  // the panel passes it on
    QVERIFY(!CollisionsFlag);
    f.Display->PopMenuPopup();
    QVERIFY(!item->isChecked());
    item->trigger();
    QVERIFY(CollisionsFlag);
    // The flag is a global that outlives the fixture, so it is put back to off for later tests.
    CollisionsFlag = false;
}

void TestDisplayWindow::popupCheckMarks()
{
    WindowFixture f;
    f.Show();
    // Both settings are changed without the menu, so its marks have to come from the current state
    // when it opens.
    CounterFlag = false;
    f.Panel->close();
    f.Display->PopMenuPopup();
    const QList<QAction *> items = f.Display->PopMenu()->actions();
    // Other tests reach menu items by position, 8 to 11, so an item added or moved here means
    // changing those positions too.
    QCOMPARE(items.size(), 12);
    QCOMPARE(items[10]->text(), QStringLiteral("Mesures...  [ F6  ]"));
    QCOMPARE(items[11]->text(), QStringLiteral(" Chocs entre molécules  [ F7 ]"));
    QVERIFY(items[11]->isCheckable());
    QCOMPARE(items[1]->text(), QStringLiteral("&Afficher le contrôle  [ F2 ]"));
    QCOMPARE(items[2]->text(), QStringLiteral("Afficher le &compteur d'impacts  [ F3  ]"));
    QVERIFY(!items[1]->isChecked());
    QVERIFY(!items[2]->isChecked());
    QVERIFY(!items[3]->isChecked());
    CounterFlag = true;
    f.Panel->ShowPanel();
    f.Display->PopMenuPopup();
    QVERIFY(items[1]->isChecked());
    QVERIFY(items[2]->isChecked());
}

void TestDisplayWindow::fullScreenRoundTrip()
{
    WindowFixture f;
    f.Show();
    f.Display->move(40, 30);
    // Lets the move take effect before the frame is recorded, as that frame is what leaving full
    // screen must restore.
    QCoreApplication::processEvents();
    const QRect before = f.Display->frameGeometry();
    QTest::keyClick(f.Display.get(), Qt::Key_F5);
    QVERIFY(FullScreenFlag);
    QVERIFY(f.Panel->Form().FScreenBout->isChecked());
    const QRect screen = f.Display->screen()->geometry();
    QCOMPARE(screen, QRect(0, 0, 800, 800));  // the offscreen platform's screen
    QTRY_COMPARE(f.Display->geometry(), screen);
    QVERIFY(f.Display->windowState() & Qt::WindowFullScreen);
    QCOMPARE(SceneW, 790);  // 5-pixel margins
    QCOMPARE(SceneH, 780);  // and the counter bar below
    QCOMPARE(FullScreenPlace.X, before.x());
    QCOMPARE(FullScreenPlace.W, before.width());
    QVERIFY(f.Display->Timer()->isActive());
    QTest::keyClick(f.Display.get(), Qt::Key_F5);
    QVERIFY(!FullScreenFlag);
    QVERIFY(!f.Panel->Form().FScreenBout->isChecked());
    QTRY_COMPARE(f.Display->frameGeometry(), before);
    QCOMPARE(SceneW, 563);
}

void TestDisplayWindow::closingInFullScreenRestoresFirst()
{
    WindowFixture f;
    f.Show();
    const QSize normal = f.Display->size();
    f.Display->FScreenMenuClick();
    QVERIFY(FullScreenFlag);
    // The close has to undo full screen before hiding the window, so that both the flag and the
    // size are back to normal for the next show.
    f.Display->close();
    QVERIFY(!FullScreenFlag);
    QVERIFY(!(f.Display->windowState() & Qt::WindowFullScreen));
    QCOMPARE(f.Display->size(), normal);
    QVERIFY(!f.Display->isVisible());
}

void TestDisplayWindow::pauseStopsAndStepsOneTick()
{
    WindowFixture f;
    f.Show();
    QTest::keyClick(f.Display.get(), Qt::Key_Space);
    QVERIFY(f.Display->Paused());
    QVERIFY(!f.Display->Timer()->isActive());
    // "Pause" in the top wall's band, between the side walls, above the gas.
    const QRect mark = PauseMark();
    QVERIFY(!mark.isEmpty());
    QVERIFY2(QRect(20, 0, 563 - 40, 20).contains(mark), qPrintable(QStringLiteral("%1,%2 %3x%4")
             .arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())));
    // Readable from the back of a room: the label stands out from the grey
    // band (contrast at least 3), its text from the label (at least 7, the
    // contrast ratio of relative luminances).
    auto luminance = [](QRgb c) {
        auto linear = [](int v) { const double s = v / 255.0; return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    auto contrast = [&](QRgb a, QRgb b) {
        // Taking the larger luminance first makes the ratio the same whichever colour is passed
        // first, and at least 1.
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    DrawScene(nullptr);  // the paused frame again
    QMap<QRgb, int> seen;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x)
            ++seen[SceneBitmap.pixel(x, y)];
    // The colour that covers the most pixels inside the mark is taken as the label's background,
    // and the darkest one there as its text.
    const QRgb label = std::max_element(seen.keyValueBegin(), seen.keyValueEnd(),
                                        [](auto a, auto b) { return a.second < b.second; })->first;
    QRgb darkest = label;
    for (QRgb c : seen.keys())
        if (luminance(c) < luminance(darkest))
            darkest = c;
    // The grey has a luminance of about 0.216, so a lighter label needs at least 3 * 0.266 - 0.05,
    // about 0.75. A label darker than the grey could not meet both limits.
    QVERIFY2(contrast(label, 0xff808080) >= 3 && contrast(label, darkest) >= 7,
             qPrintable(QStringLiteral("label %1, text %2").arg(label, 0, 16).arg(darkest, 0, 16)));
    f.Display->PopMenuPopup();
    QCOMPARE(f.Display->PopMenu()->actions().at(9)->text(), QStringLiteral("Pause  [ Espace ]"));
    QVERIFY(f.Display->PauseMenu()->isChecked());
    QVERIFY(f.Display->PopMenu()->actions().at(8)->isSeparator());

    // Right: exactly one tick, drawn.
    const quint8 phase = Molecs[1].Phase;
    const Real48 x1 = Molecs[1].X;
    // More than two 50 ms intervals, long enough for a timer still running to show itself as a
    // changed phase.
    QTest::qWait(120);
    QCOMPARE(Molecs[1].Phase, phase);
    QCOMPARE(Molecs[1].X.Bytes(), x1.Bytes());
    const QImage before = SceneBitmap.copy();
    QTest::keyClick(f.Display.get(), Qt::Key_Right);
    QCOMPARE(int(Molecs[1].Phase), (phase + 1) % 4);
    QVERIFY(SceneBitmap != before);
    QVERIFY(!f.Display->Timer()->isActive());

    // Space again: running, no mark; Right then does nothing.
    QTest::keyClick(f.Display.get(), Qt::Key_Space);
    QVERIFY(!f.Display->Paused());
    QVERIFY(f.Display->Timer()->isActive());
    QVERIFY(!ScenePaused);
    // Stopped directly, without pausing, so that no tick of its own can change the phase while the
    // Right key is tried in the running state.
    f.Display->Timer()->stop();
    const quint8 running = Molecs[1].Phase;
    QTest::keyClick(f.Display.get(), Qt::Key_Right);
    QCOMPARE(Molecs[1].Phase, running);

    // Closing the window ends the pause: the next show runs.
    f.Display->PauseMenuClick();
    QVERIFY(f.Display->Paused());
    f.Display->close();
    QVERIFY(!f.Display->Paused());
    f.Display->show();
    QVERIFY(f.Display->Timer()->isActive());
}

void TestDisplayWindow::changesKeepThePause_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("seen");  // the change shows in the picture
    QTest::newRow("count list") << 0 << true;
    QTest::newRow("size spin") << 1 << true;
    // Speed changes how far molecules move at a tick, not how they look, so the paused picture
    // stays the same.
    QTest::newRow("speed list") << 2 << false;
    QTest::newRow("piston press") << 3 << true;
    QTest::newRow("wheel") << 4 << true;
    QTest::newRow("counter key, a relayout") << 5 << true;
    QTest::newRow("full screen and back") << 6 << true;
    QTest::newRow("time jump") << 7 << true;
    QTest::newRow("resize") << 8 << true;
}

void TestDisplayWindow::changesKeepThePause()
{
    QFETCH(int, change);
    WindowFixture f;
    f.Show();
    f.Display->PauseMenuClick();
    const QImage before = SceneBitmap.copy();
    Ui::TControlF &form = f.Panel->Form();
    // The numbers are those of the data rows. A new row needs its own case, or it falls into the
    // default and tests the resize again.
    switch (change) {
    case 0: form.NbCombo->setCurrentIndex(9); emit form.NbCombo->activated(9); break;
    case 1: emit form.SizeSpin->UpClick(); break;
    case 2: form.SpeedCombo->setCurrentIndex(0); emit form.SpeedCombo->activated(0); break;
    case 3: f.Display->DisplayMouseDown(Qt::LeftButton, 100, 194); break;
    case 4: f.Display->WheelMessage(120); break;
    case 5: QTest::keyClick(f.Display.get(), Qt::Key_F3); break;
    // Back at the first size the picture still differs, because each layout places the molecules
    // anew.
    case 6: f.Display->FScreenMenuClick(); f.Display->FScreenMenuClick(); break;
    case 7: form.BoostBout->click(); break;
    default: f.Display->resize(500, 300); break;
    }
    QCoreApplication::processEvents();
    QVERIFY(f.Display->Paused());
    QVERIFY(!f.Display->Timer()->isActive());
    QFETCH(bool, seen);
    // This comparison must come before PauseMark(), which leaves the unpaused frame in
    // SceneBitmap.
    QCOMPARE(SceneBitmap != before, seen);  // the change is drawn at once
    QVERIFY(!PauseMark().isEmpty());    // still marked as paused
    const quint8 phase = Molecs[1].Phase;
    QTest::qWait(120);
    QCOMPARE(Molecs[1].Phase, phase);
}

void TestDisplayWindow::presenterKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromPanel");
    QTest::addColumn<int>("pc");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << false << 48;
    QTest::newRow("Up") << int(Qt::Key_Up) << false << 48;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << false << 52;
    QTest::newRow("Down") << int(Qt::Key_Down) << false << 52;
    QTest::newRow("Page Up on the count list") << int(Qt::Key_PageUp) << true << 48;
    QTest::newRow("Page Down on the count list") << int(Qt::Key_PageDown) << true << 52;
}

void TestDisplayWindow::presenterKeys()
{
    QFETCH(int, key);
    QFETCH(bool, fromPanel);
    WindowFixture f;
    f.Show();
    WheelFlag = false;  // the keys do not depend on the wheel option
    PCPiston = 50;
    QComboBox *list = f.Panel->Form().NbCombo;
    QTest::keyClick(fromPanel ? static_cast<QWidget *>(list) : f.Display.get(), Qt::Key(key));
    QTEST(int(PCPiston), "pc");
    QCOMPARE(list->currentIndex(), 7);  // the list did not take the key (Up and Down it does)
    QCOMPARE(NbMolecs, 50);

    // Escape leaves full screen and does nothing else.
    QTest::keyClick(f.Display.get(), Qt::Key_Escape);
    QVERIFY(!FullScreenFlag);
    QVERIFY(f.Display->isVisible());
    QVERIFY(f.Panel->isVisible());
    f.Display->FScreenMenuClick();
    QTest::keyClick(fromPanel ? static_cast<QWidget *>(list) : f.Display.get(), Qt::Key_Escape);
    QVERIFY(!FullScreenFlag);
    QVERIFY(!f.Panel->Form().FScreenBout->isChecked());
    QVERIFY(CounterFlag);
}

FLUXAR_TEST(TestDisplayWindow)
#include "TestDisplayWindow.moc"
