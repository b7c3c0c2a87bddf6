// SPDX-License-Identifier: GPL-3.0-or-later
// The panel and the animation window as a screen reader and a keyboard-only
// user meet them.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SceneView.h"
#include "SpinButton.h"

#include <QAccessible>
#include <QAbstractItemView>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

namespace {

QAccessibleInterface *Access(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

// Controls that take the focus or have an action, yet no name: what a
// screen reader would read as "button" and nothing else.
void Unnamed(QAccessibleInterface *iface, QStringList &out, const QString &path = {})
{
    if (!iface || iface->state().invisible)
        return;
    const QString here = path + QLatin1Char('/') + QString::number(int(iface->role()), 16)
        + (iface->object() ? QLatin1Char(':') + iface->object()->objectName() : QString());
    QAccessibleActionInterface *actions = iface->actionInterface();
    QStringList names = actions ? actions->actionNames() : QStringList();
    names.removeAll(QAccessibleActionInterface::setFocusAction());
    if ((iface->state().focusable || !names.isEmpty()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        out << here;
    for (int i = 0; i < iface->childCount(); ++i)
        Unnamed(iface->child(i), out, here);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void nothingActionableUnnamed();
    void names_data();
    void names();
    void spinHalvesAreButtons_data();
    void spinHalvesAreButtons();
    void listsTiedToTheirLabels();
    void actionsDoWhatAClickDoes_data();
    void actionsDoWhatAClickDoes();
    void sceneSpeaksItsChanges();
    void keyPaths_data();
    void keyPaths();
    void menuKeyThenAccessLetterJumps();
    void tabGoesInScreenOrder();
};

void TestAccessibility::nothingActionableUnnamed()
{
    WindowFixture f;
    f.Show();
    // The windows themselves are named by their titles, which the window
    // system gives (and which the test leaves empty); their controls:
    QStringList unnamed;
    for (QWidget *window : {static_cast<QWidget *>(f.Panel.get()), static_cast<QWidget *>(f.Display.get())}) {
        QAccessibleInterface *iface = Access(window);
        for (int i = 0; i < iface->childCount(); ++i)
            Unnamed(iface->child(i), unnamed, window->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
}

void TestAccessibility::names_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("time jump") << "BoostBout" << "Saut dans le temps" << int(QAccessible::Button);
    // Qt shows a sticky button as a check box, checked while down.
    QTest::newRow("counter") << "CounterBout" << "Compteur d'impacts" << int(QAccessible::CheckBox);
    QTest::newRow("full screen") << "FScreenBout" << "Plein écran" << int(QAccessible::CheckBox);
    QTest::newRow("help") << "AideBout" << "Aide" << int(QAccessible::Button);
    QTest::newRow("hide the panel") << "CloseBout" << "Cacher le contrôle" << int(QAccessible::Button);
    QTest::newRow("close the animation") << "CloseWinBout" << "Quitter l'animation" << int(QAccessible::Button);
    QTest::newRow("counter bar") << "Progress" << "Compteur d'impacts" << int(QAccessible::ProgressBar);
}

void TestAccessibility::names()
{
    QFETCH(QString, object);
    WindowFixture f;
    f.Show();
    // The tooltip option off, as at creation: the names do not hang on it.
    f.Panel->ApplyHints(false);
    QObject *o = f.Panel->findChild<QObject *>(object);
    if (!o)
        o = f.Display->findChild<QObject *>(object);
    QVERIFY(o);
    QAccessibleInterface *iface = Access(o);
    QTEST(iface->text(QAccessible::Name), "name");
    QTEST(int(iface->role()), "role");
    // The keys in the tooltip are heard as the description, tooltips on or off.
    if (object == QLatin1String("CounterBout"))
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Activer / désactiver le compteur d'impacts [ F3 ]"));
}

void TestAccessibility::spinHalvesAreButtons_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");  // the list's index after a press, from 7, 8, 4
    QTest::newRow("count plus") << "NbSpin" << 0 << "Plus : nombre de molécules" << 8;
    QTest::newRow("count minus") << "NbSpin" << 1 << "Moins : nombre de molécules" << 6;
    QTest::newRow("size plus") << "SizeSpin" << 0 << "Plus : taille des molécules" << 9;
    QTest::newRow("speed minus") << "SpeedSpin" << 1 << "Moins : vitesse des molécules" << 3;
}

void TestAccessibility::spinHalvesAreButtons()
{
    QFETCH(QString, spin);
    QFETCH(int, child);
    WindowFixture f;
    f.Show();
    auto *widget = f.Panel->findChild<TSpinButton *>(spin);
    QAccessibleInterface *group = Access(widget);
    QCOMPARE(group->childCount(), 2);
    QVERIFY(group->state().focusable);
    QAccessibleInterface *half = group->child(child);
    QVERIFY(half);
    QCOMPARE(half->parent(), group);
    QCOMPARE(group->indexOfChild(half), child);
    QTEST(half->text(QAccessible::Name), "name");
    QCOMPARE(half->role(), QAccessible::Button);
    const QRect r = half->rect();
    QCOMPARE(group->childAt(r.center().x(), r.center().y()), half);
    QVERIFY(half->actionInterface());
    QCOMPARE(half->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    half->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const int index = spin == QLatin1String("NbSpin") ? NbMolecsIndex : spin == QLatin1String("SizeSpin") ? SizeMolecsIndex : SpeedMolecsIndex;
    QTEST(index, "index");
}

void TestAccessibility::listsTiedToTheirLabels()
{
    WindowFixture f;
    f.Show();
    auto &ui = f.Panel->Form();
    const std::pair<QLabel *, QComboBox *> pairs[] = {
        {ui.NbLab, ui.NbCombo}, {ui.Label1, ui.SizeCombo}, {ui.Label2, ui.SpeedCombo}};
    for (auto [label, list] : pairs) {
        QCOMPARE(label->buddy(), list);
        const auto labelled = Access(list)->relations(QAccessible::Label);
        QVERIFY2(!labelled.isEmpty() && labelled.first().first->object() == label, qPrintable(label->text()));
        // The entry chosen is the value, not the name.
        QCOMPARE(Access(list)->text(QAccessible::Value), list->currentText());
    }
}

void TestAccessibility::actionsDoWhatAClickDoes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::newRow("counter") << "CounterBout" << QAccessibleActionInterface::toggleAction();
    QTest::newRow("full screen") << "FScreenBout" << QAccessibleActionInterface::toggleAction();
}

void TestAccessibility::actionsDoWhatAClickDoes()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    WindowFixture f;
    f.Show();
    auto *b = f.Panel->findChild<QToolButton *>(button);
    QAccessibleActionInterface *actions = Access(b)->actionInterface();
    QVERIFY(actions->actionNames().contains(action));
    const bool counter = button == QLatin1String("CounterBout");
    actions->doAction(action);
    if (counter) {
        QVERIFY(!CounterFlag);
        QVERIFY(!b->isChecked());
        QCOMPARE(SceneH, 401);  // laid out again without the bar
        QVERIFY(!f.Display->Progress()->isVisible());
    } else {
        QVERIFY(FullScreenFlag);
        QVERIFY(b->isChecked());
        QTRY_COMPARE(f.Display->geometry(), f.Display->screen()->geometry());
    }
    // And back.
    actions->doAction(action);
    QTRY_COMPARE(b->isChecked(), counter);
    QCOMPARE(counter ? CounterFlag : FullScreenFlag, counter);
    // The program's own flips of the buttons run nothing twice: F3 turns the
    // counter once, F5 full screen once.
    QTest::keyClick(f.Display.get(), counter ? Qt::Key_F3 : Qt::Key_F5);
    QCOMPARE(counter ? CounterFlag : FullScreenFlag, !counter);
    QCOMPARE(b->isChecked(), !counter);
}

void TestAccessibility::sceneSpeaksItsChanges()
{
    WindowFixture f;
    f.Show();
    auto *scene = static_cast<SceneView *>(f.Display->Display());
    // What went out to a screen reader (the offscreen platform has none to
    // take Qt's events).
    QSignalSpy said(scene, &SceneView::Said);
    QAccessibleInterface *iface = Access(scene);
    QVERIFY(iface->state().focusable);
    QCOMPARE(f.Display->accessibleDescription(), QStringLiteral("Animation"));
    QCOMPARE(f.Display->windowTitle(), VersionText);  // the title stays
    QTest::qWait(SceneView::SpeakGapMs + 50);
    PCPiston = 80;
    ApplyPiston();
    const QString before = iface->text(QAccessible::Value);
    QVERIFY2(before.startsWith(QStringLiteral("50 molécules, piston à 80 %, ")) && before.endsWith(QStringLiteral(" par seconde, en marche")),
             qPrintable(before));
    QCOMPARE(iface->text(QAccessible::Name), before);

    // Up: said at once.
    said.clear();
    QTest::keyClick(scene, Qt::Key_Up);
    QVERIFY2(iface->text(QAccessible::Value).startsWith(QStringLiteral("50 molécules, piston à 78 %")), qPrintable(iface->text(QAccessible::Value)));
    QCOMPARE(said.size(), 1);
    QCOMPARE(scene->Spoken(), iface->text(QAccessible::Value));
    // Held down: not at every repeat, and the last place is said at the end.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(scene, Qt::Key_Up);
    QCOMPARE(said.size(), 1);
    QTRY_COMPARE(said.size(), 2);
    QVERIFY(scene->Spoken().startsWith(QStringLiteral("50 molécules, piston à 58 %")));
    // Space: the pause said.
    QTest::qWait(SceneView::SpeakGapMs + 50);
    QTest::keyClick(scene, Qt::Key_Space);
    QVERIFY(scene->Spoken().endsWith(QStringLiteral(", en pause")));
    QCOMPARE(said.size(), 3);
    // Paused, nothing changes: nothing said at the periodic look.
    QTest::qWait(SceneView::CheckMs + 100);
    QCOMPARE(said.size(), 3);
    // A new count, from the list: said once the gas has it, before the
    // periodic look.
    SetNbIndex(9);
    QCOMPARE(said.size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(scene->Spoken().startsWith(QStringLiteral("100 molécules")), SceneView::CheckMs / 2);
}

void TestAccessibility::keyPaths_data()
{
    QTest::addColumn<QString>("target");  // where the key goes: the focused control
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");  // what is read after it
    QTest::addColumn<int>("expect");
    QTest::addColumn<int>("pc");  // the piston, from 50
    const int none = Qt::NoModifier, alt = Qt::AltModifier, shift = Qt::ShiftModifier;
    QTest::newRow("scene Up: piston") << "Display" << int(Qt::Key_Up) << none << "count" << 7 << 48;
    QTest::newRow("scene Down: piston") << "Display" << int(Qt::Key_Down) << none << "count" << 7 << 52;
    QTest::newRow("list Up: the list") << "NbCombo" << int(Qt::Key_Up) << none << "count" << 6 << 50;
    QTest::newRow("list Down: the list") << "NbCombo" << int(Qt::Key_Down) << none << "count" << 8 << 50;
    QTest::newRow("list Alt+Down: opens") << "NbCombo" << int(Qt::Key_Down) << alt << "list open" << 1 << 50;
    QTest::newRow("list Page Down: piston") << "NbCombo" << int(Qt::Key_PageDown) << none << "count" << 7 << 52;
    QTest::newRow("list Space: pause") << "SizeCombo" << int(Qt::Key_Space) << none << "paused" << 1 << 50;
    QTest::newRow("spin Up: plus") << "NbSpin" << int(Qt::Key_Up) << none << "count" << 8 << 50;
    QTest::newRow("spin Down: minus") << "NbSpin" << int(Qt::Key_Down) << none << "count" << 6 << 50;
    QTest::newRow("spin +: plus") << "SizeSpin" << int(Qt::Key_Plus) << none << "size" << 9 << 50;
    QTest::newRow("spin -: minus") << "SizeSpin" << int(Qt::Key_Minus) << none << "size" << 7 << 50;
    QTest::newRow("spin Enter: no reading") << "NbSpin" << int(Qt::Key_Return) << none << "readings" << 0 << 50;
    QTest::newRow("spin Page Up: piston") << "SpeedSpin" << int(Qt::Key_PageUp) << none << "count" << 7 << 48;
    QTest::newRow("button Enter: clicks") << "CounterBout" << int(Qt::Key_Return) << none << "counter" << 0 << 50;
    QTest::newRow("button keypad Enter: clicks") << "BoostBout" << int(Qt::Key_Enter) << none << "jumped" << 1 << 50;
    QTest::newRow("button Enter: no reading") << "AideBout" << int(Qt::Key_Return) << none << "readings" << 0 << 50;
    QTest::newRow("button Space: pause") << "CounterBout" << int(Qt::Key_Space) << none << "counter" << 1 << 50;
    QTest::newRow("button Down: piston") << "FScreenBout" << int(Qt::Key_Down) << none << "count" << 7 << 52;
    QTest::newRow("scene Enter: a reading") << "Display" << int(Qt::Key_Return) << none << "readings" << 1 << 50;
    QTest::newRow("scene Menu: popup") << "Display" << int(Qt::Key_Menu) << none << "menu" << 1 << 50;
    QTest::newRow("scene Shift+F10: popup") << "Display" << int(Qt::Key_F10) << shift << "menu" << 1 << 50;
    QTest::newRow("scene F10: nothing") << "Display" << int(Qt::Key_F10) << none << "menu" << 0 << 50;
    QTest::newRow("list Menu: popup") << "NbCombo" << int(Qt::Key_Menu) << none << "menu" << 1 << 50;
    QTest::newRow("button Shift+F10: popup") << "CloseBout" << int(Qt::Key_F10) << shift << "menu" << 1 << 50;
}

void TestAccessibility::keyPaths()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    WindowFixture f;
    int readings = 0;
    f.Display->SetMesuresRecorder([&readings] { ++readings; });
    f.Show();
    PCPiston = 50;
    f.Display->Timer()->stop();  // only the key changes the gas
    auto *w = f.Panel->findChild<QWidget *>(target);
    if (!w)
        w = target == QLatin1String("Display") ? f.Display->Display() : nullptr;
    QVERIFY(w);
    const std::uint64_t impacts = ImpactTotal;
    QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    int seen = -1;
    if (effect == QLatin1String("count")) seen = NbMolecsIndex;
    else if (effect == QLatin1String("size")) seen = SizeMolecsIndex;
    else if (effect == QLatin1String("paused")) seen = f.Display->Paused();
    else if (effect == QLatin1String("counter")) seen = CounterFlag;
    else if (effect == QLatin1String("readings")) seen = readings;
    else if (effect == QLatin1String("menu")) seen = f.Display->PopMenu()->isVisible();
    else if (effect == QLatin1String("list open")) seen = f.Panel->Form().NbCombo->view()->isVisible();
    // 1000 ticks of 50 molecules hit the top wall some hundred times, a
    // tick or two a handful.
    else if (effect == QLatin1String("jumped")) seen = ImpactTotal - impacts > 100;
    QTEST(seen, "expect");
    QTEST(int(PCPiston), "pc");
    f.Display->PopMenu()->close();
    f.Panel->Form().NbCombo->hidePopup();
}

void TestAccessibility::menuKeyThenAccessLetterJumps()
{
    WindowFixture f;
    f.Show();
    f.Display->Timer()->stop();
    const std::uint64_t impacts = ImpactTotal;
    QTest::keyClick(f.Display->Display(), Qt::Key_Menu);
    QMenu *menu = f.Display->PopMenu();
    QVERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_S);  // "&Saut dans le temps"
    QVERIFY(!menu->isVisible());
    QVERIFY(ImpactTotal - impacts > 100);
}

void TestAccessibility::tabGoesInScreenOrder()
{
    WindowFixture f;
    f.Show();
    f.Panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Panel.get()));
    auto &ui = f.Panel->Form();
    ui.NbSpin->setFocus(Qt::TabFocusReason);
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order.join(QLatin1Char(' ')), QStringLiteral("NbSpin NbCombo SizeSpin SizeCombo SpeedSpin SpeedCombo "
                                                          "BoostBout CounterBout FScreenBout AideBout CloseBout "
                                                          "CloseWinBout NbSpin"));
    // The animation window's focus is on the scene, which speaks for it.
    f.Display->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Display.get()));
    QCOMPARE(QApplication::focusWidget(), f.Display->Display());
}

FLUXAR_TEST(TestAccessibility)
#include "TestAccessibility.moc"
