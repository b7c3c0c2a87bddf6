// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "PanelPlacement.h"

// A laptop (primary) and a projector side by side, as a class has them.
namespace {
const QRect Laptop(0, 0, 1280, 1024);
const QRect Projector(1280, 0, 1920, 1080);
const QSize PanelSize(241, 117);
} // namespace

class TestPanelPlacement : public QObject {
    Q_OBJECT
private slots:
    void cornerPlace_data();
    void cornerPlace();
    void screenFor_data();
    void screenFor();
    void draggedPanelStaysUntilResize();
    void dragRightAfterTheShowBeatsTheWindowManager();
};

void TestPanelPlacement::cornerPlace_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("place");
    // 1602 + 898 - 241, 240 + 575 - 117
    QTest::newRow("on the projector") << QRect(1602, 240, 898, 575) << Projector << QPoint(2259, 698);
    QTest::newRow("projector in full screen") << Projector << Projector << QPoint(2959, 963);
    // Corner at 1159 + 241 = 1400, past 1280: back to 1280 - 241.
    QTest::newRow("past the right edge") << QRect(1000, 100, 400, 300) << Laptop << QPoint(1039, 283);
    QTest::newRow("above and left of the screen") << QRect(-500, -400, 600, 500) << Laptop << QPoint(0, 0);
    QTest::newRow("screen smaller than the panel") << QRect(0, 0, 200, 100) << QRect(0, 0, 200, 100) << QPoint(0, 0);
    QTest::newRow("no screen known") << QRect(-500, -400, 600, 500) << QRect() << QPoint(-141, -17);
}

void TestPanelPlacement::cornerPlace()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, place);
    QCOMPARE(PanelPlacement::CornerPlace(window, PanelSize, screen), place);
}

void TestPanelPlacement::screenFor_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen");
    QTest::newRow("wholly on the projector") << QRect(1602, 240, 898, 575) << Projector;
    QTest::newRow("wholly on the laptop") << QRect(100, 100, 510, 400) << Laptop;
    // 280 x 600 on the laptop, 620 x 600 on the projector.
    QTest::newRow("across, mostly projector") << QRect(1000, 100, 900, 600) << Projector;
    QTest::newRow("across, mostly laptop") << QRect(500, 100, 900, 600) << Laptop;
    // Right of everything: 5000 - 3199 from the projector, 5000 - 1279 from the laptop.
    QTest::newRow("far right, on none") << QRect(5000, 100, 100, 100) << Projector;
    // Below the laptop: 77 px down from it; 981 px left and 21 px down from the projector.
    QTest::newRow("below the laptop, on none") << QRect(100, 1100, 200, 50) << Laptop;
}

void TestPanelPlacement::screenFor()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QCOMPARE(PanelPlacement::ScreenFor(window, {Laptop, Projector}), screen);
    QVERIFY(PanelPlacement::ScreenFor(window, {}).isNull());
}

void TestPanelPlacement::draggedPanelStaysUntilResize()
{
    WindowFixture f;
    f.Show(573, 409);
    auto attached = [&] {
        const QRect d = f.Display->frameGeometry(), p = f.Panel->frameGeometry();
        return d.bottomRight() == p.bottomRight();
    };
    QTRY_VERIFY(attached() && !f.Display->Placement().Pending());
    // Dragged by the user: moves and relayouts of the same size leave it.
    const QPoint dragged = f.Panel->pos() - QPoint(150, 120);
    f.Panel->move(dragged);
    f.Display->move(f.Display->pos() + QPoint(-30, -20));
    f.Panel->Form().CounterBout->click();  // the layout again, same size
    QTest::qWait(2 * PanelPlacement::SettleMs);
    QTRY_VERIFY(!f.Display->Placement().Pending());
    QCOMPARE(f.Panel->pos(), dragged);
    // A new size attaches it again, and so does a new show.
    f.Display->resize(640, 480);
    QTRY_VERIFY(attached());
    f.Panel->move(dragged);
    f.Panel->close();
    f.Panel->ShowPanel();
    QTRY_VERIFY(attached());
}

// The window manager fits a window just shown onto the screen (a size
// change that comes after the show, sometimes after the user's first drag):
// the panel dragged right after the show stays where it was put. Once the
// show's answers are over, a resize takes it back as before.
void TestPanelPlacement::dragRightAfterTheShowBeatsTheWindowManager()
{
    WindowFixture f;
    f.Show(573, 409);
    QVERIFY(f.Display->Placement().Pending());  // the show's answers are coming
    const QPoint dragged = f.Panel->pos() - QPoint(150, 120);
    f.Panel->move(dragged);
    f.Display->resize(571, 384);  // the window manager's answer
    QTRY_VERIFY(!f.Display->Placement().Pending());
    QCOMPARE(f.Panel->pos(), dragged);
    f.Display->resize(640, 480);  // the user's, later
    QTRY_VERIFY(f.Display->frameGeometry().bottomRight() == f.Panel->frameGeometry().bottomRight());
}

FLUXAR_TEST(TestPanelPlacement)
#include "TestPanelPlacement.moc"
