// SPDX-License-Identifier: GPL-3.0-or-later
#include "SupLabU.h"

#include "TestRegistry.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

namespace {
// What the label shows now: its cursor (or none of its own) and text colour.
struct Look {
    // Needed beside the shape: a widget without a cursor of its own reports its parent's, so the
    // shape alone cannot tell an inherited cursor from one that was set.
    bool ownCursor;
    Qt::CursorShape shape;
    QColor color;
};

Look LookOf(const TSuperLab &label)
{
    return {label.testAttribute(Qt::WA_SetCursor), label.cursor().shape(),
            label.palette().color(label.foregroundRole())};
}

// Delivers the event straight to the label, synchronously and without moving the pointer, so the
// state can be checked on the next line. Leave() does the same.
void Enter(TSuperLab &label)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&label, &event);
}

void Leave(TSuperLab &label)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &event);
}

void SetTextColor(TSuperLab &label, const QColor &color)
{
    QPalette p = label.palette();
    // Without a colour group, setColor() sets the active, inactive and disabled groups alike, so
    // the colour read back does not depend on the window's state.
    p.setColor(QPalette::WindowText, color);
    label.setPalette(p);
}

// A two-colour bitmap cursor, like the program's own pointing hand.
QCursor HandCursor()
{
    // The picture does not matter. A cursor made from bitmaps has the shape Qt::BitmapCursor,
    // which none of the standard cursors has, and the tests recognise it by that.
    QBitmap bits(32, 32);
    bits.fill(Qt::color1);
    return QCursor(bits, bits, 0, 0);
}
} // namespace

// Checks the label's hover look, its click signal and the cursor numbers behind them. Most hover
// tests send enter and leave events by hand to a label in a window that is never shown; the
// pointer and click tests show the window and use simulated mouse input. The cursors registered in
// initTestCase() stay in place for all the tests, and the rows expecting Qt::BitmapCursor depend
// on them.
class TestSuperLab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterScreenCursor(crLinkHand, HandCursor());
        // If this registration took effect, the rows expecting Qt::WaitCursor would get
        // Qt::BitmapCursor and fail.
        RegisterScreenCursor(crHourGlass, HandCursor()); // ignored: standard cursors stay
    }
    void enterShowsLinkLookAndLeaveRestores_data();
    void enterShowsLinkLookAndLeaveRestores();
    void disabledLinkNeverChanges();
    void secondEnterKeepsTheSavedLook();
    void leaveWithoutEnterChangesNothing();
    void newLinkSettingsWaitForTheNextEnter();
    void pointerMovesGiveOneEnterAndOneLeave();
    void screenCursorNumbers_data();
    void screenCursorNumbers();
    void clickedOnlyOnLeftReleaseInside_data();
    void clickedOnlyOnLeftReleaseInside();
};

void TestSuperLab::enterShowsLinkLookAndLeaveRestores_data()
{
    QTest::addColumn<QColor>("ownColor");
    // -1 and not 0 stands for none, because 0 is Qt::ArrowCursor, a cursor a label could really
    // have.
    QTest::addColumn<int>("ownCursor"); // -1: none of its own
    QTest::addColumn<int>("linkCursor"); // 0: leave the default
    QTest::addColumn<int>("linkShape");
    // The menu window's labels: black, no cursor of their own, the hand.
    QTest::newRow("menu label") << QColor(Qt::black) << -1 << int(crLinkHand) << int(Qt::BitmapCursor);
    // The splash window's: navy, with a cursor of their own.
    QTest::newRow("splash label") << QColor(0, 0, 128) << int(Qt::IBeamCursor) << int(crLinkHand)
                                  << int(Qt::BitmapCursor);
    QTest::newRow("default link cursor is busy") << QColor(Qt::black) << -1 << 0 << int(Qt::WaitCursor);
}

void TestSuperLab::enterShowsLinkLookAndLeaveRestores()
{
    QFETCH(QColor, ownColor);
    QFETCH(int, ownCursor);
    QFETCH(int, linkCursor);
    QWidget window; // labels always sit in a window; a lone label is one itself
    TSuperLab label(QStringLiteral(" Une seule cloison mobile "), &window);
    QCOMPARE(label.LinkColor(), QColor(0, 0, 255));
    QVERIFY(label.LinkEnabled());
    QVERIFY(!label.LinkActive());
    SetTextColor(label, ownColor);
    if (ownCursor >= 0)
        label.setCursor(Qt::CursorShape(ownCursor));
    if (linkCursor != 0)
        label.SetLinkCursor(linkCursor);
    // Taken after the row's colour and cursors are set, since this is the look that leaving must
    // bring back.
    const Look before = LookOf(label);

    Enter(label);
    QVERIFY(label.LinkActive());
    QVERIFY(label.testAttribute(Qt::WA_SetCursor));
    // QTEST compares with the current row's column of that name, which is why linkShape is not
    // fetched above.
    QTEST(int(label.cursor().shape()), "linkShape");
    QCOMPARE(LookOf(label).color, QColor(0, 0, 255));

    Leave(label);
    QVERIFY(!label.LinkActive());
    const Look after = LookOf(label);
    // With no cursor of its own before, the label must drop the link cursor altogether. Setting an
    // arrow instead would look the same here but would stop it from following its window's cursor.
    QCOMPARE(after.ownCursor, before.ownCursor);
    QCOMPARE(after.shape, before.shape);
    QCOMPARE(after.color, before.color);
}

void TestSuperLab::disabledLinkNeverChanges()
{
    // The menu window's inert " Non utilisé " entry.
    QWidget window;
    TSuperLab label(QStringLiteral(" Non utilisé "), &window);
    SetTextColor(label, Qt::gray);
    label.SetLinkCursor(crLinkHand);
    label.SetLinkEnabled(false);
    // The second round shows that the first enter and leave left nothing behind that a later leave
    // could restore.
    for (int i = 0; i < 2; ++i) {
        Enter(label);
        QVERIFY(!label.LinkActive());
        QVERIFY(!label.testAttribute(Qt::WA_SetCursor));
        QCOMPARE(LookOf(label).color, QColor(Qt::gray));
        Leave(label);
        QVERIFY(!label.testAttribute(Qt::WA_SetCursor));
        QCOMPARE(LookOf(label).color, QColor(Qt::gray));
    }
}

void TestSuperLab::secondEnterKeepsTheSavedLook()
{
    QWidget window;
    TSuperLab label(&window);
    SetTextColor(label, Qt::black);
    label.setCursor(Qt::IBeamCursor);
    label.SetLinkCursor(crLinkHand);
    Enter(label);
    // If this enter saved the look again, it would save the blue text and the hand as the label's
    // own, and the leave below would restore blue instead of black.
    Enter(label);
    QCOMPARE(LookOf(label).color, QColor(0, 0, 255));
    Leave(label);
    QCOMPARE(LookOf(label).color, QColor(Qt::black));
    QCOMPARE(label.cursor().shape(), Qt::IBeamCursor);
}

void TestSuperLab::leaveWithoutEnterChangesNothing()
{
    QWidget window;
    TSuperLab label(&window);
    SetTextColor(label, QColor(0, 0, 128));
    label.setCursor(Qt::CrossCursor);
    // Nothing has been saved yet, so a leave that restored regardless would replace the navy text
    // and the cross with empty values.
    Leave(label);
    QCOMPARE(LookOf(label).color, QColor(0, 0, 128));
    QCOMPARE(label.cursor().shape(), Qt::CrossCursor);

    TSuperLab plain(&window); // no cursor of its own: leave must not give it one
    Leave(plain);
    QVERIFY(!plain.testAttribute(Qt::WA_SetCursor));
}

void TestSuperLab::newLinkSettingsWaitForTheNextEnter()
{
    QWidget window;
    TSuperLab label(&window);
    SetTextColor(label, Qt::black);
    label.SetLinkCursor(crLinkHand);
    Enter(label);
    // Changed while the link look is showing: the label must stay blue with the hand until it is
    // left and entered again, and only then turn red with the cross.
    label.SetLinkColor(Qt::red);
    label.SetLinkCursor(crCross);
    QCOMPARE(LookOf(label).color, QColor(0, 0, 255));
    QCOMPARE(label.cursor().shape(), Qt::BitmapCursor);
    Leave(label);
    // Leaving restores the saved black, which the new link colour must not have replaced.
    QCOMPARE(LookOf(label).color, QColor(Qt::black));
    Enter(label);
    QCOMPARE(LookOf(label).color, QColor(Qt::red));
    QCOMPARE(label.cursor().shape(), Qt::CrossCursor);
}

void TestSuperLab::pointerMovesGiveOneEnterAndOneLeave()
{
    QWidget window;
    window.resize(300, 100);
    // The window is the parent and deletes the label when it goes out of scope.
    auto *label = new TSuperLab(QStringLiteral("Aide du logiciel "), &window);
    // Covers x 40 to 189 and y 20 to 39, so (60, 30) and (100, 30) are on the label while (5, 5)
    // and (250, 80) are off it.
    label->setGeometry(40, 20, 150, 20);
    SetTextColor(*label, Qt::black);
    label->SetLinkCursor(crLinkHand);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Starts off the label so that the next move is a real crossing into it.
    QTest::mouseMove(&window, QPoint(5, 5));
    QTest::mouseMove(&window, QPoint(60, 30));
    // Retried, because the enter event may arrive only once the event loop has run; the same goes
    // for the leave below.
    QTRY_VERIFY(label->LinkActive());
    QCOMPARE(LookOf(*label).color, QColor(0, 0, 255));
    QTest::mouseMove(&window, QPoint(100, 30)); // still over it
    QVERIFY(label->LinkActive());
    QTest::mouseMove(&window, QPoint(250, 80));
    QTRY_VERIFY(!label->LinkActive());
    QCOMPARE(LookOf(*label).color, QColor(Qt::black));
    QVERIFY(!label->testAttribute(Qt::WA_SetCursor));
}

void TestSuperLab::screenCursorNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("shape");
    QTest::newRow("default") << int(crDefault) << int(Qt::ArrowCursor);
    QTest::newRow("arrow") << int(crArrow) << int(Qt::ArrowCursor);
    QTest::newRow("busy") << int(crHourGlass) << int(Qt::WaitCursor);
    QTest::newRow("hand point") << int(crHandPoint) << int(Qt::PointingHandCursor);
    // A number with no cursor behind it, negative or positive, falls back to the arrow; 7 below is
    // the positive case.
    QTest::newRow("unknown standard") << -99 << int(Qt::ArrowCursor);
    QTest::newRow("registered own") << int(crLinkHand) << int(Qt::BitmapCursor);
    QTest::newRow("unregistered own") << 7 << int(Qt::ArrowCursor);
}

void TestSuperLab::screenCursorNumbers()
{
    QFETCH(int, number);
    QTEST(int(ScreenCursor(number).shape()), "shape");
}

void TestSuperLab::clickedOnlyOnLeftReleaseInside_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << int(Qt::LeftButton) << QPoint(10, 5) << 1;
    // The label is 18 px high, so y 50 is below it.
    QTest::newRow("left, released outside") << int(Qt::LeftButton) << QPoint(10, 50) << 0;
    QTest::newRow("right inside") << int(Qt::RightButton) << QPoint(10, 5) << 0;
}

void TestSuperLab::clickedOnlyOnLeftReleaseInside()
{
    QFETCH(int, button);
    QFETCH(QPoint, releaseAt);
    QWidget window;
    auto *label = new TSuperLab(QStringLiteral("Quitter le logiciel "), &window);
    label->setGeometry(0, 0, 120, 18);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(label, &TSuperLab::clicked);
    QTest::mousePress(label, Qt::MouseButton(button), {}, QPoint(10, 5));
    // Sent to the label even when the point is outside it, as happens with a real mouse: the
    // widget that took the press also gets the release. The label itself has to check the
    // position.
    QTest::mouseRelease(label, Qt::MouseButton(button), {}, releaseAt);
    QTEST(int(clicked.count()), "clicks");
}

FLUXAR_TEST(TestSuperLab)
#include "TestSuperLab.moc"
