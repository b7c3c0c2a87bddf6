// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SceneRenderer.h"

// Drives the control panel through a window fixture and checks that its lists, spin buttons,
// sticky buttons and hints stay in step with the global settings behind them. A test acts on a
// widget or sets a global, then reads the widget, the global or both. In the data tables, list 0
// is the count, 1 the size and 2 the speed, and entries are zero-based indexes. The panel's
// attachment to the corner is polled, as it may come some events after the change that asks for
// it.
class TestControlPanel : public QObject {
    Q_OBJECT
private slots:
    void formAndEntries();
    void listPicks_data();
    void listPicks();
    void spinsStopAtTheEnds_data();
    void spinsStopAtTheEnds();
    void stickyButtons();
    void attachesToTheCornerWhileAttachFlag();
    void staysPutWithoutAttach();
    void closeBoxClearsControlShown();
    void hintsFollowTheOption();
    void closeWinClosesTheAnimation();
};

void TestControlPanel::formAndEntries()
{
    WindowFixture f;
    TControlF &p = *f.Panel;
    QCOMPARE(p.windowTitle(), QStringLiteral(" Contrôle"));
    QCOMPARE(p.size(), QSize(235, 91));
    QVERIFY(p.windowFlags() & Qt::Tool);
    QVERIFY(p.windowFlags() & Qt::WindowStaysOnTopHint);
    auto &ui = p.Form();
    QCOMPARE(ui.NbCombo->count(), 16);
    QCOMPARE(ui.SizeCombo->count(), 16);
    QCOMPARE(ui.SpeedCombo->count(), 11);
    QCOMPARE(ui.NbCombo->itemText(0), QStringLiteral(" 5 molécules"));
    QCOMPARE(ui.NbCombo->itemText(15), QStringLiteral(" 500 molécules"));
    QCOMPARE(ui.SizeCombo->itemText(10), QStringLiteral(" 17 pixels"));
    QCOMPARE(ui.SpeedCombo->itemText(0), QStringLiteral(" 1 pixel/c"));
    QCOMPARE(ui.SpeedCombo->itemText(10), QStringLiteral(" 40 pixels/c"));
    QCOMPARE(ui.NbLab->text(), QStringLiteral("Nombre de molécules"));
    QCOMPARE(ui.BoostBout->geometry(), QRect(133, 42, 47, 23));
    QCOMPARE(ui.CloseWinBout->geometry(), QRect(205, 66, 23, 23));
    QVERIFY(!ui.BoostBout->icon().isNull());
    // Tab reaches the picture buttons; a click leaves the focus where it was.
    QCOMPARE(ui.BoostBout->focusPolicy(), Qt::TabFocus);
}

void TestControlPanel::listPicks_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("entry");
    QTest::newRow("speed 1 pixel/c") << 2 << 0;
    QTest::newRow("speed 40") << 2 << 10;
    QTest::newRow("100 molecules") << 0 << 9;
    QTest::newRow("size 50") << 1 << 15;
}

void TestControlPanel::listPicks()
{
    QFETCH(int, list);
    QFETCH(int, entry);
    WindowFixture f;
    f.Show();
    auto &ui = f.Panel->Form();
    QComboBox *combo = list == 0 ? ui.NbCombo : list == 1 ? ui.SizeCombo : ui.SpeedCombo;
    // setCurrentIndex() alone does not send activated(), so the signal is sent by hand; the index
    // is set first so that the list already shows the pick when a handler runs.
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);  // what a pick by the user sends
    const int stored = list == 0 ? NbMolecsIndex : list == 1 ? SizeMolecsIndex : SpeedMolecsIndex;
    QCOMPARE(stored, entry);
    QCOMPARE(combo->currentIndex(), entry);
    // The speed rows use entries 0 and 10, so 1 and 40 cover them; another speed entry needs its
    // own expected value here.
    if (list == 2)
        QCOMPARE(double(MolecSpeed), double(entry == 0 ? 1 : 40));
}

void TestControlPanel::spinsStopAtTheEnds_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expect");
    // At the ends the expected index is the starting one: 15 is the last of 16 counts or sizes, 10
    // the last of 11 speeds. The rows going from 7 to 8 and from 8 to 7 show that a click does
    // move the index.
    QTest::newRow("count up at 500") << 0 << 15 << true << 15;
    QTest::newRow("count down at 5") << 0 << 0 << false << 0;
    QTest::newRow("count up") << 0 << 7 << true << 8;
    QTest::newRow("size up at 50") << 1 << 15 << true << 15;
    QTest::newRow("size down") << 1 << 8 << false << 7;
    QTest::newRow("speed up at 40") << 2 << 10 << true << 10;
    QTest::newRow("speed down at 1") << 2 << 0 << false << 0;
}

void TestControlPanel::spinsStopAtTheEnds()
{
    QFETCH(int, list);
    QFETCH(int, start);
    QFETCH(bool, up);
    WindowFixture f;
    f.Show();
    auto &ui = f.Panel->Form();
    TSpinButton *spin = list == 0 ? ui.NbSpin : list == 1 ? ui.SizeSpin : ui.SpeedSpin;
    QComboBox *combo = list == 0 ? ui.NbCombo : list == 1 ? ui.SizeCombo : ui.SpeedCombo;
    if (list == 0) SetNbIndex(start);
    if (list == 1) SetSizeIndex(start);
    if (list == 2) SetSpeedIndex(start);
    // y = 4 has to fall in the spin's up half and y = 15 in its down half; a change of the spin's
    // height must keep that true.
    const QPoint half = up ? QPoint(10, 4) : QPoint(10, 15);
    QTest::mouseClick(spin, Qt::LeftButton, {}, half);
    const int stored = list == 0 ? NbMolecsIndex : list == 1 ? SizeMolecsIndex : SpeedMolecsIndex;
    QTEST(stored, "expect");
    QTEST(combo->currentIndex(), "expect");
}

void TestControlPanel::stickyButtons()
{
    WindowFixture f;
    f.Show();
    auto &ui = f.Panel->Form();
    QVERIFY(ui.CounterBout->isChecked());
    ui.CounterBout->click();
    QVERIFY(!CounterFlag);
    // Without the counter bar the picture gains 12 rows over the 389 it has with it.
    QCOMPARE(SceneH, 401);
    // Full screen from the panel, then hide and show: the button is still down.
    ui.FScreenBout->click();
    QVERIFY(FullScreenFlag);
    f.Panel->close();
    f.Panel->ShowPanel();
    QVERIFY(ui.FScreenBout->isChecked());
    ui.FScreenBout->click();
    QVERIFY(!FullScreenFlag);
    // Flags changed while hidden come back into step at the next show.
    f.Panel->close();
    // Set with no click or key, so the button comes back down through ShowPanel() reading the
    // flag.
    CounterFlag = true;
    f.Panel->ShowPanel();
    QVERIFY(ui.CounterBout->isChecked());
}

void TestControlPanel::attachesToTheCornerWhileAttachFlag()
{
    WindowFixture f;
    f.Show();
    auto corner = [&] {
        const QRect d = f.Display->frameGeometry(), p = f.Panel->frameGeometry();
        return d.topLeft() + QPoint(d.width(), d.height()) == p.topLeft() + QPoint(p.width(), p.height());
    };
    QTRY_VERIFY(corner());
    f.Display->resize(700, 500);
    QTRY_VERIFY(corner());
    // Hidden while the window moves: attached again when shown.
    f.Panel->close();
    f.Display->resize(640, 480);
    // Delivers the resize while the panel is still hidden, so that the show alone has to attach
    // it.
    QCoreApplication::processEvents();
    f.Panel->ShowPanel();
    QTRY_VERIFY(corner());
}

void TestControlPanel::staysPutWithoutAttach()
{
    WindowFixture f;
    // Cleared before the show, so that the show as well as the resize must leave the panel at (1,
    // 1).
    AttachFlag = false;
    f.Panel->move(1, 1);
    f.Show();
    f.Display->resize(700, 500);
    QCoreApplication::processEvents();
    QCOMPARE(f.Panel->pos(), QPoint(1, 1));
}

void TestControlPanel::closeBoxClearsControlShown()
{
    WindowFixture f;
    f.Show();
    QVERIFY(ControlShown);
    f.Panel->close();  // what the frame's close box does
    QVERIFY(!ControlShown);
    QVERIFY(!f.Panel->isVisible());
    QVERIFY(f.Display->isVisible());
}

void TestControlPanel::hintsFollowTheOption()
{
    WindowFixture f;
    auto &ui = f.Panel->Form();
    QVERIFY(ui.BoostBout->toolTip().isEmpty());  // off when created
    f.Panel->ApplyHints(true);
    QCOMPARE(ui.BoostBout->toolTip(), QStringLiteral("Saut temporel"));
    QCOMPARE(ui.CounterBout->toolTip(), QStringLiteral(" Activer / désactiver le compteur d'impacts [ F3 ]"));
    f.Panel->ApplyHints(false);
    QVERIFY(ui.CloseBout->toolTip().isEmpty());
}

void TestControlPanel::closeWinClosesTheAnimation()
{
    WindowFixture f;
    // Hidden first, so that finding it visible at the end proves the close brought it back.
    f.Main->hide();
    f.Show();
    f.Panel->Form().CloseWinBout->click();
    QVERIFY(!f.Display->isVisible());
    QVERIFY(!f.Panel->isVisible());
    QVERIFY(f.Main->isVisible());
}

// Q_OBJECT is used in a .cpp file here, so the generated .moc must be included after the class.
FLUXAR_TEST(TestControlPanel)
#include "TestControlPanel.moc"
