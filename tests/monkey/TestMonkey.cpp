// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of random user actions on the live windows, from a fixed seed,
// with the program's promises checked after every one of them.
//
//   FLUXAR_MONKEY_SEED     the seed (default below); printed at the start
//   FLUXAR_MONKEY_ACTIONS  how many actions (default below)
//
// A failed check, a crash or a sanitizer report prints the seed and the
// action that broke, so the run can be replayed with that seed.

#include "MonkeyProgram.h"

#include "ControlF.h"
#include "GasState.h"
#include "Population.h"
#include "SplashU.h"
#include "Sprites.h"
#include "TestRegistry.h"
#include "ui_ControlF.h"
#include "ui_MainF.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <unistd.h>

namespace {

// Plays a seeded random user against the live windows: the test slot loops over Act, which draws
// one action and performs it, then Settle, which delivers the events it left pending, then Broken,
// which compares the windows with the global state and returns the first disagreement, or an empty
// string. An action draws its details first and passes them to Doing before it touches a window,
// so both a failed check and a crash can name it. The whole run hangs on the order of the draws
// from one generator: adding, removing or moving a draw changes what a given seed replays.
constexpr std::uint64_t DefaultSeed = 20261215;
constexpr int DefaultActions = 20000;

// An unset or empty variable gives def. Base 0 lets the prefix choose the radix: "0x10" is 16,
// "010" is 8. Text that starts with no number gives 0, not def.
std::uint64_t EnvNumber(const char *name, std::uint64_t def)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : def;
}

// What a crash handler prints: kept up to date before each action, written
// with write() alone, which is safe in a signal handler.
char CrashNote[512];

// Also serves as the sanitizer's death callback, hence no parameter. Before the first action
// CrashNote is all zeros, so strlen gives 0 and nothing is printed.
void WriteCrashNote()
{
    // The result is taken and dropped: the process is ending, and there is nobody left to tell of
    // a failed write.
    const ssize_t n = ::write(STDERR_FILENO, CrashNote, std::strlen(CrashNote));
    (void)n;
}

// Prints the note, then lets the signal end the process as it would have without a handler, so the
// exit status still tells which signal it was.
void OnFatalSignal(int sig)
{
    WriteCrashNote();
    // Before raise: with this handler still in place, the raised signal would come back here
    // instead of ending the process.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand and under the same condition as its use, since the function comes from the
// sanitizer's runtime and exists in such builds only.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

// Holds the run's state and the actions as members, so that Act can call them through a table of
// member pointers. The window accessors go through FProgram and may be used only while it is set,
// from its creation in randomActions to the reset there or in cleanup.
class TestMonkey : public QObject {
    Q_OBJECT

    std::mt19937_64 FRandom;
    std::unique_ptr<MonkeyProgram> FProgram;
    // Set by OpenAnimation and not cleared afterwards. Until then Broken leaves out the piston's
    // range and the comparison of the lists with the model.
    bool FOpenedOnce = false;
    bool FDialogStuck = false;

    // Both bounds are included, and lo must not exceed hi. The standard leaves the distribution's
    // algorithm to the library, so a seed replays the same run only with the same standard
    // library.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }
    // Pick gives 1 to 100, so Chance(80) holds for 1 to 80; 0 would fail and 100 succeed whatever
    // is drawn.
    bool Chance(int percent) { return Pick(1, 100) <= percent; }

    TDisplayF &Display() { return FProgram->Program->Display(); }
    TControlF &Control() { return FProgram->Program->Control(); }
    TMainF &Main() { return FProgram->Program->Main(); }
    TSplashF &Splash() { return FProgram->Program->Splash(); }
    TOptionF &Options() { return FProgram->Program->Options(); }
    // Qt counts a minimised window as visible, so this stays true after WindowState minimises the
    // animation.
    bool Animating() { return Display().isVisible(); }
    bool PanelShown() { return Control().isVisible(); }

    // Handles what is pending now and returns; it does not wait for events still to come.
    void Settle() { QCoreApplication::processEvents(); }

    // --- the actions; each says what it is about to do, then does it -------

    std::uint64_t FSeed = 0;
    // The loop counter of randomActions, counted from 1; a member so that Doing can put it into
    // the crash note.
    int FIndex = 0;
    // The action's full text, for the failure message; the crash note gets its first 400
    // characters.
    QString FDoing;

    // Must come before the action itself: called afterwards, a crash would be put down to the
    // action before.
    void Doing(const QString &what)
    {
        FDoing = what;
        // A signal handler could not build this text, so it is made ready here. snprintf cuts at
        // the buffer's size and still ends with a zero, which WriteCrashNote's strlen relies on.
        std::snprintf(CrashNote, sizeof CrashNote, "\nmonkey: seed %llu, crashed in action %d: %s\n",
                      static_cast<unsigned long long>(FSeed), FIndex, qPrintable(what.left(400)));
    }

    // Half of the draws are tiny sizes, which may leave no room for a scene; ScenePoint and Broken
    // therefore test SceneW and SceneH before using them.
    void Resize()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        int w, h;
        switch (Pick(0, 3)) {
        case 0: w = Pick(1, 12); h = Pick(1, 12); break;                 // a few pixels
        case 1: w = Pick(1, 80); h = Pick(1, 80); break;                 // around the margins
        case 2: w = screen.width(); h = screen.height(); break;          // full screen size
        default: w = Pick(40, screen.width()); h = Pick(40, screen.height()); break;
        }
        Doing(QStringLiteral("resize to %1 x %2").arg(w).arg(h));
        Display().resize(w, h);
    }

    // No record is kept of the present state, so a request may repeat it or jump straight from
    // minimised to maximised.
    void WindowState()
    {
        switch (Pick(0, 3)) {
        case 3: Doing(QStringLiteral("minimise the panel")); Control().showMinimized(); break;
        case 0: Doing(QStringLiteral("maximise")); Display().showMaximized(); break;
        case 1: Doing(QStringLiteral("minimise")); Display().showMinimized(); break;
        default: Doing(QStringLiteral("restore")); Display().showNormal(); break;
        }
    }

    // A point in the scene, or anywhere around it and far beyond.
    QPoint ScenePoint(bool inside)
    {
        // The test also keeps Pick's bounds in order, which a scene of width 0 would reverse (0 to
        // -1). The braces fix the order of the draws, x before y; parentheses would leave it to
        // the compiler.
        if (inside && SceneW > 0 && SceneH > 0)
            return {Pick(0, SceneW - 1), Pick(0, SceneH - 1)};
        // Also the way out when an inside point is asked for but there is no scene.
        return {Pick(-3000, 3000), Pick(-3000, 3000)};
    }

    // Calls the handler directly: no Qt event is made, and no release follows the press.
    void PistonPress()
    {
        const QPoint p = ScenePoint(Chance(80));
        Doing(QStringLiteral("left press at %1, %2").arg(p.x()).arg(p.y()));
        Display().DisplayMouseDown(Qt::LeftButton, p.x(), p.y());
    }

    void PistonDrag()
    {
        // The mouse events go to this child area, not to the window around it.
        QWidget *area = Display().Display();
        QList<QPoint> path{ScenePoint(true)};
        for (int i = Pick(1, 6); i > 0; --i)
            path.append(ScenePoint(Chance(50)));
        QString what = QStringLiteral("drag");
        for (const QPoint &p : path)
            what += QStringLiteral(" %1, %2").arg(p.x()).arg(p.y());
        Doing(what);
        // The path has 2 to 7 points. The first is both the press and the first move, so a move
        // over no distance is tried too.
        QTest::mousePress(area, Qt::LeftButton, {}, path.first());
        for (const QPoint &p : path) {
            // Built by hand so that it carries the left button as held and reaches the area
            // wherever the real cursor is. A move has no button of its own, hence NoButton beside
            // it.
            QMouseEvent move(QEvent::MouseMove, p, area->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(area, &move);
        }
        QTest::mouseRelease(area, Qt::LeftButton, {}, path.last());
    }

    void CornerPress()
    {
        // Within 25 pixels of the right and bottom edges: a scene 563 wide gives x from 538 to
        // 562. In one narrower than 25 the point may be negative.
        const int x = SceneW - Pick(1, 25), y = SceneH - Pick(1, 25);
        Doing(QStringLiteral("left press in the corner at %1, %2").arg(x).arg(y));
        Display().DisplayMouseDown(Qt::LeftButton, x, y);
    }

    void Wheel()
    {
        // In Qt's units 120 is one notch of an ordinary wheel: 360 is three at once, 60 half of
        // one, and 15 an eighth, as finer wheels send.
        static const int deltas[] = {120, -120, 360, -360, 60, -60, 15, -15, 240, -480};
        const int delta = deltas[Pick(0, int(std::size(deltas)) - 1)];
        const QPoint p(Pick(0, 50), Pick(0, 50));
        QWheelEvent wheel(p, Display().mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        Doing(QStringLiteral("wheel %1").arg(delta));
        QCoreApplication::sendEvent(&Display(), &wheel);
    }

    void PickListEntry()
    {
        Ui::TControlF &form = Control().Form();
        QComboBox *lists[] = {form.NbCombo, form.SizeCombo, form.SpeedCombo};
        QComboBox *list = lists[Pick(0, 2)];
        // Needs a list with at least one entry. The entry drawn may be the current one, as when a
        // user picks the same again.
        const int entry = Pick(0, list->count() - 1);
        Doing(QStringLiteral("pick entry %1 of %2").arg(entry).arg(list->objectName()));
        // What a pick with the mouse does: select, then tell the user's choice.
        list->setCurrentIndex(entry);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it
        // is emitted here, even if the index did not change.
        emit list->activated(entry);
    }

    void SpinHalf()
    {
        Ui::TControlF &form = Control().Form();
        TSpinButton *spins[] = {form.NbSpin, form.SizeSpin, form.SpeedSpin};
        TSpinButton *spin = spins[Pick(0, 2)];
        const bool up = Chance(50);
        // The middle of the upper or lower half: in a button 20 high, y is 5 for up and 15 for
        // down.
        const QPoint half(spin->width() / 2, up ? spin->height() / 4 : spin->height() * 3 / 4);
        // 70 in 100 are plain clicks; the others are held for 1 to 8 repeats.
        const int repeats = Chance(70) ? 0 : Pick(1, 8);
        Doing(QStringLiteral("%1 half of %2, held for %3 repeats")
                  .arg(up ? QStringLiteral("up") : QStringLiteral("down"), spin->objectName())
                  .arg(repeats));
        QTest::mousePress(spin, Qt::LeftButton, {}, half);
        // The repeats are called directly between press and release, so holding the button takes
        // no real time and their number does not depend on the machine's speed.
        for (int i = 0; i < repeats; ++i)
            spin->RepeatTick();
        QTest::mouseRelease(spin, Qt::LeftButton, {}, half);
    }

    void PanelButton()
    {
        Ui::TControlF &form = Control().Form();
        QToolButton *buttons[] = {form.BoostBout, form.CounterBout, form.FScreenBout,
                                  form.AideBout, form.CloseBout, form.CloseWinBout};
        QToolButton *button = buttons[Pick(0, int(std::size(buttons)) - 1)];
        Doing(QStringLiteral("click %1").arg(button->objectName()));
        // As with a real click, a disabled button does nothing.
        button->click();
    }

    void Key()
    {
        static const Qt::Key keys[] = {Qt::Key_F1,     Qt::Key_F2,     Qt::Key_F3,       Qt::Key_F5,
                                       Qt::Key_F7,     Qt::Key_Escape, Qt::Key_A,        Qt::Key_Space,
                                       Qt::Key_Right,  Qt::Key_PageUp, Qt::Key_Up,       Qt::Key_PageDown,
                                       Qt::Key_Down};
        const Qt::Key key = keys[Pick(0, int(std::size(keys)) - 1)];
        // With the panel hidden, && stops before Chance, so no number is drawn. The cast gives
        // both branches one pointer type.
        QWidget *target = PanelShown() && Chance(30) ? static_cast<QWidget *>(&Control()) : &Display();
        Doing(QStringLiteral("key %1 on the %2").arg(QKeySequence(key).toString(),
                                                       target == &Display() ? QStringLiteral("animation") : QStringLiteral("panel")));
        QTest::keyClick(target, key);
    }

    void PopupItem()
    {
        const QPoint p = ScenePoint(true);
        QMenu *menu = Display().PopMenu();
        QList<QAction *> items;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                items.append(a);
        // 15 in 100 dismiss the menu. Otherwise an item is needed: with separators alone, Pick
        // would get the bounds 0 and -1.
        QAction *item = Chance(15) ? nullptr : items[Pick(0, int(items.size()) - 1)];
        Doing(QStringLiteral("right press at %1, %2, then %3").arg(p.x()).arg(p.y())
                  .arg(item ? QStringLiteral("menu item \"%1\"").arg(item->text()) : QStringLiteral("menu dismissed")));
        Display().DisplayMouseDown(Qt::RightButton, p.x(), p.y());
        // Hidden before the item is triggered, as a menu closes before its command runs.
        menu->hide();
        if (item)
            item->trigger();
    }

    void Ticks()
    {
        const int n = Pick(1, 40);
        Doing(QStringLiteral("%1 ticks").arg(n));
        // The timer is asked again before each tick, so the loop ends as soon as something stops
        // it; in a paused animation no tick is made at all.
        for (int i = 0; i < n && Display().Timer()->isActive(); ++i) {
            Display().TimerTimer();
            // Lets repaints and queued calls run between two ticks, as they would between two
            // firings of the timer.
            Settle();
        }
    }

    // The next Act finds no animation and opens it again.
    void CloseAnimation()
    {
        switch (Pick(0, 1)) {
        case 0: Doing(QStringLiteral("close the animation window")); Display().close(); break;
        default: Doing(QStringLiteral("popup handler QuitMenuClick")); Display().QuitMenuClick(); break;
        }
    }

    void ClosePanelFrame()
    {
        Doing(QStringLiteral("close the panel by its frame"));
        // Goes through the window's close event, unlike the panel's own buttons in PanelButton.
        Control().close();
    }

    void OpenAnimation()
    {
        if (Chance(50)) {
            Doing(QStringLiteral("menu item Une cloison mobile"));
            Main().Form().Type1Menu->trigger();
        } else {
            Doing(QStringLiteral("link label Une seule cloison mobile"));
            QTest::mouseClick(Main().Form().LinkLab1, Qt::LeftButton);
        }
        FOpenedOnce = true;
    }

    // The About box is modal: a key closes it from inside its event loop.
    void About()
    {
        Doing(QStringLiteral("menu item A propos de..., closed by a key"));
        // Must be set before the call below, which does not return until the box is closed. The
        // timer fires once the box's own event loop runs.
        QTimer::singleShot(0, &Splash(), [this] { QTest::keyClick(&Splash(), Qt::Key_Space); });
        Main().AboutMenuClick();
    }

    void Help()
    {
        Doing(QStringLiteral("menu item Aide du logiciel"));
        Main().Form().WinHlpMenu->trigger();
    }

    // In the options dialog: tick boxes, Apply some times, then leave by
    // OK, Cancel or the close box.
    void Preferences()
    {
        QStringList steps;  // boxes and buttons, in the order the user uses them
        // Up to six steps, drawn with repeats: the same box may be ticked and then unticked. The
        // whole plan is drawn before the dialog opens, so that Doing can name it.
        for (int i = Pick(0, 6); i > 0; --i) {
            static const char *const boxes[] = {"SplashCheck", "AttachCheck", "WheelCheck", "HintCheck", "AppliqueBout"};
            steps.append(QLatin1String(boxes[Pick(0, 4)]));
        }
        static const char *const exits[] = {"OkBout", "AnnulBout", "close box"};  // each ends the dialog
        steps.append(QLatin1String(exits[Pick(0, 2)]));
        const QString plan = QStringLiteral("options dialog: ") + steps.join(QLatin1Char(' '));
        Doing(plan);
        TOptionF *dialog = &Options();
        // Runs inside the dialog's event loop, while PreferencesMenuClick is still on the stack.
        FProgram->Preferences([this, dialog, steps] {
            for (const QString &step : steps) {
                // The close box is the window's own and has no widget to find; the other steps are
                // looked up by object name, first as a check box, then as a push button.
                if (step == QLatin1String("close box"))
                    dialog->close();
                else if (auto *box = dialog->findChild<QCheckBox *>(step))
                    box->click();
                else if (auto *button = dialog->findChild<QPushButton *>(step))
                    button->click();
            }
            // The plan's last step must have ended the dialog; if not, note
            // it and close it so that the run can report instead of hanging.
            if (dialog->isVisible()) {
                FDialogStuck = true;
                dialog->reject();
            }
        });
    }

    // One action the user could take now, chosen at random.
    void Act()
    {
        // Without the animation only the menu window can be used: in half of the cases one of its
        // commands runs first, then the animation is opened regardless. Both count as one action,
        // and the second text replaces the first in FDoing.
        if (!Animating()) {
            switch (Pick(0, 9)) {
            case 0: case 1: case 2: Preferences(); break;
            case 3: About(); break;
            case 4: Help(); break;
            default: break;
            }
            return OpenAnimation();
        }
        using Action = void (TestMonkey::*)();
        // Weight is the action's share of the draws; NeedsPanel marks those that work on the
        // panel's own controls or frame.
        struct Weighted { int Weight; Action Run; bool NeedsPanel; };
        // The weights add up to 100, so with the panel shown they are percentages. With it hidden,
        // the 28 that need it drop out and the others share the draws: ticks go from 14 in 100 to
        // 14 in 72.
        static const Weighted actions[] = {
            {10, &TestMonkey::Resize, false},     {3, &TestMonkey::WindowState, false},
            {12, &TestMonkey::PistonPress, false}, {6, &TestMonkey::PistonDrag, false},
            {3, &TestMonkey::CornerPress, false},  {8, &TestMonkey::Wheel, false},
            {10, &TestMonkey::PickListEntry, true}, {8, &TestMonkey::SpinHalf, true},
            {8, &TestMonkey::PanelButton, true},    {8, &TestMonkey::Key, false},
            {6, &TestMonkey::PopupItem, false},     {14, &TestMonkey::Ticks, false},
            {2, &TestMonkey::CloseAnimation, false}, {2, &TestMonkey::ClosePanelFrame, true},
        };
        int total = 0;
        for (const Weighted &a : actions)
            total += a.Weight;
        // Ends because the table has entries that need no panel.
        for (;;) {
            // Walks down the table, taking off each weight passed: a roll of 24 becomes 14 after
            // the resize, 11 after the window state, and falls within the 12 of the piston press.
            int roll = Pick(0, total - 1);
            for (const Weighted &a : actions) {
                if (roll < a.Weight) {
                    if (a.NeedsPanel && !PanelShown())
                        break;  // not reachable now: roll again
                    return (this->*a.Run)();
                }
                roll -= a.Weight;
            }
        }
    }

    // --- what must hold after every action --------------------------------

    // The panel shows the settings: each list's entry is the table index
    // in force, the model's figures are that entry's, the counter button
    // follows CounterFlag (and, while shown, the full-screen button the flag).
    QString ListsAgree()
    {
        Ui::TControlF &form = Control().Form();
        // The indices are compared first, and || stops at a mismatch, so the table is not read
        // with an index that the list does not show.
        if (form.NbCombo->currentIndex() != NbMolecsIndex || NbMolecs != CountTable[NbMolecsIndex])
            return QStringLiteral("count list %1, NbMolecsIndex %2, NbMolecs %3")
                .arg(form.NbCombo->currentIndex()).arg(NbMolecsIndex).arg(NbMolecs);
        if (form.SizeCombo->currentIndex() != SizeMolecsIndex || MolecRadius != SizeTable[SizeMolecsIndex])
            return QStringLiteral("size list %1, SizeMolecsIndex %2, MolecRadius %3")
                .arg(form.SizeCombo->currentIndex()).arg(SizeMolecsIndex).arg(MolecRadius);
        if (form.SpeedCombo->currentIndex() != SpeedMolecsIndex || double(MolecSpeed) != SpeedTable[SpeedMolecsIndex])
            return QStringLiteral("speed list %1, SpeedMolecsIndex %2, MolecSpeed %3")
                .arg(form.SpeedCombo->currentIndex()).arg(SpeedMolecsIndex).arg(double(MolecSpeed));
        if (form.CounterBout->isChecked() != CounterFlag)
            return QStringLiteral("counter button %1, CounterFlag %2").arg(form.CounterBout->isChecked()).arg(CounterFlag);
        if (PanelShown() && form.FScreenBout->isChecked() != FullScreenFlag)
            return QStringLiteral("full-screen button %1, FullScreenFlag %2").arg(form.FScreenBout->isChecked()).arg(FullScreenFlag);
        return QString();
    }

    // Changes nothing and stops at the first broken promise. The window checks come first, since
    // the later ones take their agreement as given.
    QString Broken()
    {
        const bool animating = Animating();
        // Exactly one of the two windows is visible, so equal answers mean both or neither.
        if (animating == Main().isVisible())
            return QStringLiteral("menu window visible %1, animation window visible %2").arg(Main().isVisible()).arg(animating);
        if (FOpenedOnce && (PCPiston < 5 || PCPiston > 100))
            return QStringLiteral("PCPiston %1").arg(PCPiston);
        // Hidden along with a minimised window, the panel still counts shown.
        if (ControlShown != (PanelShown() || Display().Placement().HiddenWithWindow()))
            return QStringLiteral("ControlShown %1 with the panel visible %2").arg(ControlShown).arg(PanelShown());
        if (!animating && PanelShown())
            return QStringLiteral("the panel shows without the animation");
        if (Options().isVisible())
            return QStringLiteral("the options dialog is still open");
        // The sprites exist exactly while the animation is visible: isNull equal to animating
        // means missing when needed, or still held after closing.
        for (int row = 0; row < SpriteFrameCount; ++row)
            for (int col = 0; col < 3; ++col)
                if (SourceSprites[row][col].isNull() == animating || ScaledSprites[row][col].isNull() == animating)
                    return QStringLiteral("sprite %1/%2 exists %3 while the animation is visible %4")
                        .arg(row).arg(col).arg(!SourceSprites[row][col].isNull()).arg(animating);
        // The interval is too long to fire, but the timer still counts as active, so starting and
        // stopping it can be checked.
        if (Display().Timer()->isActive() != (animating && !Display().Paused()))
            return QStringLiteral("timer active %1 with the animation visible %2 and paused %3")
                .arg(Display().Timer()->isActive()).arg(animating).arg(Display().Paused());
        if (animating && Display().Progress()->isVisible() != CounterFlag)
            return QStringLiteral("counter bar visible %1 with CounterFlag %2").arg(Display().Progress()->isVisible()).arg(CounterFlag);
        if (FOpenedOnce) {
            const QString lists = ListsAgree();
            if (!lists.isEmpty())
                return lists;
        }
        // Checked once the attachment's answers have come (none pending).
        if (animating && PanelShown() && AttachFlag && !Display().Placement().Pending()) {
            const QRect window = Display().frameGeometry(), panel = Control().frameGeometry();
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // Corner on corner, unless that would put the panel off the screen.
            const QRect corner(window.bottomRight() - QPoint(panel.width() - 1, panel.height() - 1), panel.size());
            // QRect's bottomRight is the last pixel inside, hence the 1 taken off above: for a
            // window ending at 799, 599, a panel of 200 x 100 starts at 600, 500 and ends on the
            // same pixel.
            if (screen.contains(corner) && panel.bottomRight() != window.bottomRight())
                return QStringLiteral("panel corner %1, %2 off the window's %3, %4")
                    .arg(panel.right()).arg(panel.bottom()).arg(window.right()).arg(window.bottom());
            if (!screen.contains(panel))
                return QStringLiteral("panel %1, %2 %3 x %4 off the screen").arg(panel.x()).arg(panel.y())
                    .arg(panel.width()).arg(panel.height());
        }
        const bool scene = animating && SceneW > 0 && SceneH > 0;
        // Same form as for the sprites: an image without a scene is as wrong as a scene without an
        // image.
        if (SceneBitmap.isNull() == scene)
            return QStringLiteral("scene image exists %1 with the animation visible %2 and a scene of %3 x %4")
                .arg(!SceneBitmap.isNull()).arg(animating).arg(SceneW).arg(SceneH);
        if (scene && SceneBitmap.size() != QSize(SceneW, SceneH))
            return QStringLiteral("scene image %1 x %2 for a scene of %3 x %4")
                .arg(SceneBitmap.width()).arg(SceneBitmap.height()).arg(SceneW).arg(SceneH);
        // A reflection sends a molecule back by one step from where it
        // stood, so in a range shorter than a step it can end up to one step
        // beyond the other bound; never further (but for the rounding of
        // the 6-byte reals, far below a millionth of a pixel).
        if (animating && MinX <= MaxX && MinY <= MaxY) {
            // Molecules are numbered from 1; NbMolecs is the last one, not one past it.
            for (int i = 1; i <= NbMolecs; ++i) {
                const TMolec &m = Molecs[i];
                const double x = double(m.X), y = double(m.Y);
                const double vx = std::fabs(double(m.VX)) + 1e-6, vy = std::fabs(double(m.VY)) + 1e-6;
                // The margin is the molecule's own speed on each axis: with x from 10 to 12 and VX
                // of 5, anything from 5 to 17 is accepted.
                if (x < MinX - vx || x > MaxX + vx || y < MinY - vy || y > MaxY + vy)
                    return QStringLiteral("molecule %1 at %2, %3 with velocity %4, %5 escaped the range x %6..%7, y %8..%9 "
                                          "(scene %10 x %11)")
                        .arg(i).arg(x, 0, 'g', 12).arg(y, 0, 'g', 12).arg(double(m.VX), 0, 'g', 12).arg(double(m.VY), 0, 'g', 12)
                        .arg(MinX).arg(MaxX).arg(MinY).arg(MaxY).arg(SceneW).arg(SceneH);
            }
        }
        return QString();
    }

private slots:
    void randomActions()
    {
        const std::uint64_t seed = EnvNumber("FLUXAR_MONKEY_SEED", DefaultSeed);
        const int count = int(EnvNumber("FLUXAR_MONKEY_ACTIONS", DefaultActions));
        std::printf("monkey: seed %llu, %d actions (FLUXAR_MONKEY_SEED, FLUXAR_MONKEY_ACTIONS)\n",
                    static_cast<unsigned long long>(seed), count);
        // Flushed at once: a crash would lose a line still in the buffer, and with it the seed.
        std::fflush(stdout);
        FRandom.seed(seed);
        // The gas model's generator gets the same seed as the actions, so one number replays both.
        FProgram = std::make_unique<MonkeyProgram>(seed);
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
            std::signal(sig, OnFatalSignal);
#if defined(__SANITIZE_ADDRESS__)
        // A sanitizer report can end the process without passing through the handlers above, so
        // the note is hooked in here as well.
        __sanitizer_set_death_callback(WriteCrashNote);
#endif
        // Before the loop, since Doing copies it into the note from the first action on.
        FSeed = seed;
        for (FIndex = 1; FIndex <= count; ++FIndex) {
            Act();
            Settle();
            // After Settle, so that what the action left in the event queue is not taken for a
            // broken promise.
            const QString broken = Broken();
            if (!broken.isEmpty())
                QFAIL(qPrintable(QStringLiteral("seed %1, action %2 (%3): %4").arg(seed).arg(FIndex).arg(FDoing, broken)));
        }
        // The note still names the last action; with the handlers removed, a crash while the
        // program is taken down is not put down to it.
        for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
            std::signal(sig, SIG_DFL);
        FProgram.reset();
    }

    // QFAIL returns from the slot before its own reset, so the windows are closed here. After a
    // full run the pointer is already empty and this does nothing.
    void cleanup() { FProgram.reset(); }
};

FLUXAR_TEST(TestMonkey)
#include "TestMonkey.moc"
