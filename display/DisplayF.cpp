// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayF.h"

#include "BrowserScreen.h"
#include "Collisions.h"
#include "GasState.h"
#include "HelpService.h"
#include "Parameters.h"
#include "Population.h"
#include "RandomSource.h"
#include "SceneView.h"
#include "Sprites.h"
#include "TimeStep.h"
#include "ui_DisplayF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

bool FullScreenFlag = false;
TWinPlace FullScreenPlace;
TDisplayF *DisplayF = nullptr;

namespace {
constexpr int TickMs = 50;
constexpr int WheelNotch = 120;  // angle delta of one wheel notch
constexpr int CornerSize = 26;  // the blinking icon's corner, bottom-right of the scene
} // namespace

TDisplayF::TDisplayF(QWidget *parent)
    : QWidget(parent), FUi(new Ui::TDisplayF), FPlacement(new PanelPlacement(this))
{
    FUi->setupUi(this);
    setWindowTitle(VersionText);
    // The menu window carries the same title: a screen reader tells the two
    // apart by this.
    setAccessibleDescription(QStringLiteral("Animation"));
    setFocusPolicy(Qt::StrongFocus);
    // The scene holds the focus, so that a screen reader follows it; the
    // keys still come here (the scene does not take them).
    setFocusProxy(FUi->Display);
    FUi->Progress->setAccessibleName(QStringLiteral("Compteur d'impacts"));
    // In a web page Esc leaves the browser's full screen without a key for
    // the program: the window leaves its own as F5 would.
    WatchBrowserFullScreenLeft([this] {
        if (FullScreenFlag)
            FScreenMenuClick();
    });
    setAttribute(Qt::WA_QuitOnClose, false);  // closing it goes back to the menu window
    Randomize();
    FSetupPending = true;
    FLayoutEnabled = true;

    FTimer.setInterval(TickMs);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TDisplayF::TimerTimer);
    auto *view = static_cast<SceneView *>(FUi->Display);
    connect(view, &SceneView::MousePressed, this, &TDisplayF::DisplayMouseDown);
    connect(view, &SceneView::MouseMoved, this, &TDisplayF::DisplayMouseMove);
    BuildPopMenu();
    SetGasWindow(this);
}

TDisplayF::~TDisplayF()
{
    SetGasWindow(nullptr);
    ReleaseSceneBitmap();
    ReleaseSprites();
}

QWidget *TDisplayF::Display() const { return FUi->Display; }
QWidget *TDisplayF::Progress() const { return FUi->Progress; }

void TDisplayF::BuildPopMenu()
{
    FPopMenu = new QMenu(this);
    connect(FPopMenu->addAction(QStringLiteral("A&ccès à l'aide  [ F1 ]")), &QAction::triggered, this, &TDisplayF::AideMenuClick);
    FControleMenu = FPopMenu->addAction(QStringLiteral("&Afficher le contrôle  [ F2 ]"));
    FCounterMenu = FPopMenu->addAction(QStringLiteral("Afficher le &compteur d'impacts  [ F3  ]"));
    FFScreenMenu = FPopMenu->addAction(QStringLiteral("&Plein écran  [ F5 ]"));
    for (QAction *a : {FControleMenu, FCounterMenu, FFScreenMenu})
        a->setCheckable(true);
    connect(FControleMenu, &QAction::triggered, this, &TDisplayF::ControleMenuClick);
    connect(FCounterMenu, &QAction::triggered, this, &TDisplayF::CounterMenuClick);
    connect(FFScreenMenu, &QAction::triggered, this, &TDisplayF::FScreenMenuClick);
    FPopMenu->addSeparator();
    connect(FPopMenu->addAction(QStringLiteral("&Saut dans le temps")), &QAction::triggered, this, &TDisplayF::BoostMenuClick);
    FPopMenu->addSeparator();
    connect(FPopMenu->addAction(QStringLiteral("&Quitter l'animation")), &QAction::triggered, this, &TDisplayF::QuitMenuClick);
    FPopMenu->addSeparator();
    FPauseMenu = FPopMenu->addAction(QStringLiteral("Pause  [ Espace ]"));
    FPauseMenu->setCheckable(true);
    connect(FPauseMenu, &QAction::triggered, this, &TDisplayF::PauseMenuClick);
    connect(FPopMenu->addAction(QStringLiteral("Mesures...  [ F6  ]")), &QAction::triggered, this, &TDisplayF::MesuresMenuClick);
    FChocsMenu = FPopMenu->addAction(QStringLiteral(" Chocs entre molécules  [ F7 ]"));
    FChocsMenu->setCheckable(true);
    connect(FChocsMenu, &QAction::triggered, this, &TDisplayF::ChocsMenuClick);
    connect(FPopMenu, &QMenu::aboutToShow, this, &TDisplayF::PopMenuPopup);
}

void TDisplayF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt also sends a show event when the window system reports a restore
    // from minimised, and that report can arrive after the window was closed
    // (leaving full screen restores a minimised window on the way out): a
    // closed window must not set itself up and bring the panel back.
    if (isVisible()) {
        FormShow();
        FPlacement->WindowShown();
    }
}

void TDisplayF::FormShow()
{
    // Changing the border for full screen shows the window again: only the
    // first show after creation or a close sets things up.
    if (!FSetupPending)
        return;
    FSetupPending = false;
    MolecSpeed = 5;  // the speed setter scales velocities from this
    LoadSprites();
    SetSpeedIndex(SpeedMolecsIndex);
    SetSizeIndex(SizeMolecsIndex);
    SetNbIndex(NbMolecsIndex);
    ControlShown = true;
    ShowControlPanel();
    ResumeTimer();
    FormResize();
}

void TDisplayF::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FormResize();
    FPlacement->WindowResized();
}

void TDisplayF::FormResize()
{
    // Nothing to lay out while hidden, mid full-screen switch, or before the
    // images of this show exist.
    if (!isVisible() || !FLayoutEnabled || FSetupPending)
        return;
    const QSize client = size();
    SceneW = client.width() - 10;
    if (CounterFlag) {
        SetImpactMax();
        SceneH = client.height() - 20;
        FUi->Progress->setGeometry(4, SceneH + 6, std::max(SceneW, 0), 12);
        FUi->Progress->show();
    } else {
        SceneH = client.height() - 8;
        FUi->Progress->hide();
    }
    // A client area smaller than the margins gives an empty scene, never a
    // negative size.
    FUi->Display->resize(std::max(SceneW, 0), std::max(SceneH, 0));
    FPlacement->WindowLaidOut();
    SizeSceneBitmap(SceneW, SceneH);
    BoxLeft = WallThickness;
    BoxTop = WallThickness;
    BoxRight = SceneW - WallThickness;
    PistonY = SceneH - WallThickness;
    ScaleSprites();
    RegenerateMolecs();
    DrawScene();
}

void TDisplayF::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    FPlacement->WindowMoved();
}

void TDisplayF::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FPlacement->WindowStateChanged();
}

std::uint64_t AnimationTicks = 0;

void TDisplayF::TimerTimer()
{
    StepMolecs();
    DrawScene();
    ++AnimationTicks;
}

void TDisplayF::TimeJump()
{
    ::TimeJump();
    if (FPaused)
        DrawScene();  // the jump's result, while nothing moves
}

void TDisplayF::ResumeTimer()
{
    if (!FPaused && isVisible() && !FSetupPending)
        FTimer.start();
}

void TDisplayF::PauseMenuClick()
{
    FPaused = !FPaused;
    ScenePaused = FPaused;
    if (FPaused)
        FTimer.stop();
    else
        ResumeTimer();
    DrawScene();  // shows or takes away the word "Pause"
    SceneChanged();
}

void TDisplayF::StepOnce()
{
    if (FPaused)
        TimerTimer();
}

void TDisplayF::ToggleFullScreen()
{
    FLayoutEnabled = false;
    FTimer.stop();
    if (FullScreenFlag) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        FullScreenPlace = {outer.x(), outer.y(), outer.width(), outer.height(), isMaximized()};
        FFrameMargins = QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                                 outer.right() - inner.right(), outer.bottom() - inner.bottom());
        // The window manager's full-screen state: no border, the whole
        // screen, above docks and task bars. The panel, transient for this
        // window, stays above it. The new geometry arrives later than this
        // call: the resize event that brings it runs the layout again.
        showFullScreen();
        SetBrowserFullScreen(true);
    } else {
        SetBrowserFullScreen(false);
        // The client area goes back inside the saved outer bounds with the
        // frame seen when they were saved.
        showNormal();
        setGeometry(FullScreenPlace.X + FFrameMargins.left(), FullScreenPlace.Y + FFrameMargins.top(),
                    std::max(FullScreenPlace.W - FFrameMargins.left() - FFrameMargins.right(), 1),
                    std::max(FullScreenPlace.H - FFrameMargins.top() - FFrameMargins.bottom(), 1));
        if (FullScreenPlace.Maxis)
            showMaximized();
    }
    ResumeTimer();
    FLayoutEnabled = true;
    FormResize();
    // A window manager keeps a full-screen window above docks while it or
    // its transients (the panel) have the focus: this window takes it.
    activateWindow();
    FPlacement->FullScreenSwitched();
}

void TDisplayF::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TDisplayF::FormClose()
{
    if (FullScreenFlag) {
        FullScreenFlag = false;
        ToggleFullScreen();
    }
    FSetupPending = true;
    FTimer.stop();
    FPaused = false;  // the next show starts moving
    ScenePaused = false;
    ReleaseSceneBitmap();
    ReleaseSprites();
    FPlacement->WindowClosed();
    if (FMainWindow)
        FMainWindow->show();
    if (FPanel)
        FPanel->ClosePanel();
}

void TDisplayF::ShowControlPanel()
{
    if (FPanel)
        FPanel->ShowPanel();
}

// --- input ---------------------------------------------------------------

void TDisplayF::DisplayMouseDown(Qt::MouseButtons buttons, int x, int y)
{
    // The buttons held decide, the left one first, not the one just pressed.
    if (buttons & Qt::LeftButton) {
        if (x > SceneW - CornerSize && y > SceneH - CornerSize) {
            // Not showing: closed, or kept unmapped by the window manager.
            if (FPanel && !ControlShown)
                ShowControlPanel();
            return;
        }
        if (SceneH <= 0)
            return;  // no scene, no percentage
        PCPiston = (y * 100) / SceneH;
        ApplyPiston();
        PistonMoved();
    } else if (buttons & Qt::RightButton) {
        // (x, y) are drawing-area pixels; the area starts 4 px into the client
        // area, so the menu opens 1 px left of and 4 px above the pointer.
        FPopMenu->popup(mapToGlobal(QPoint(x + 3, y)));
    }
}

void TDisplayF::PopMenuFromKeyboard()
{
    // No pointer to open it at: over the middle of the scene.
    FPopMenu->popup(FUi->Display->mapToGlobal(FUi->Display->rect().center()));
}

void TDisplayF::DisplayMouseMove(Qt::MouseButtons buttons, int x, int y)
{
    if (buttons & Qt::LeftButton)
        DisplayMouseDown(Qt::LeftButton, x, y);
}

void TDisplayF::wheelEvent(QWheelEvent *event)
{
    WheelMessage(event->angleDelta().y());
    event->accept();
}

void TDisplayF::WheelMessage(int delta)
{
    if (!WheelFlag)
        return;
    // One notch is 120. High-resolution wheels and touchpads send smaller
    // deltas: add them up and move once a notch's worth has come in the same
    // direction. Each message still moves the piston 2 points at most.
    if ((delta > 0 && FWheelRest < 0) || (delta < 0 && FWheelRest > 0))
        FWheelRest = 0;
    FWheelRest += delta;
    const int steps = FWheelRest / WheelNotch;
    FWheelRest -= steps * WheelNotch;
    if (steps > 0)
        PCPiston -= 2;  // away from the user: the piston rises
    else if (steps < 0)
        PCPiston += 2;
    ApplyPiston();
    PistonMoved();
}

void TDisplayF::PistonKey(int steps)
{
    if (steps > 0)
        PCPiston -= 2;
    else if (steps < 0)
        PCPiston += 2;
    ApplyPiston();
    PistonMoved();
}

void TDisplayF::PistonMoved()
{
    // Running, the next tick shows the piston; paused, there is none.
    if (FPaused)
        DrawScene();
    SceneChanged();
}

void TDisplayF::SceneChanged() { static_cast<SceneView *>(FUi->Display)->Changed(); }

bool TDisplayF::IsWindowKey(int key)
{
    switch (key) {
    case Qt::Key_F1: case Qt::Key_F2: case Qt::Key_F3: case Qt::Key_F5: case Qt::Key_F6: case Qt::Key_F7:
    case Qt::Key_Space: case Qt::Key_Right: case Qt::Key_Escape:
    case Qt::Key_PageUp: case Qt::Key_Up: case Qt::Key_PageDown: case Qt::Key_Down:
    case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Menu: case Qt::Key_F10:
        return true;
    default:
        return false;
    }
}

void TDisplayF::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1: AideMenuClick(); break;
    case Qt::Key_F2: ControleMenuClick(); break;
    case Qt::Key_F3: CounterMenuClick(); break;
    case Qt::Key_F5: FScreenMenuClick(); break;
    case Qt::Key_F6: MesuresMenuClick(); break;
    case Qt::Key_F7: ChocsMenuClick(); break;
    case Qt::Key_Space:
        if (!event->isAutoRepeat())  // a held bar toggles once
            PauseMenuClick();
        break;
    case Qt::Key_Right: StepOnce(); break;
    case Qt::Key_Return: case Qt::Key_Enter:
        if (FRecordMesure)
            FRecordMesure();
        break;
    case Qt::Key_PageUp: case Qt::Key_Up: PistonKey(1); break;
    case Qt::Key_PageDown: case Qt::Key_Down: PistonKey(-1); break;
    case Qt::Key_Escape:
        if (FullScreenFlag)
            FScreenMenuClick();
        break;
    // The popup without a mouse; taken here, so that it opens once.
    case Qt::Key_Menu:
        PopMenuFromKeyboard();
        event->accept();
        return;
    case Qt::Key_F10:
        if (event->modifiers() & Qt::ShiftModifier) {
            PopMenuFromKeyboard();
            event->accept();
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void TDisplayF::PopMenuPopup()
{
    FControleMenu->setChecked(ControlShown);
    FFScreenMenu->setChecked(FullScreenFlag);
    FCounterMenu->setChecked(CounterFlag);
    FPauseMenu->setChecked(FPaused);
    FChocsMenu->setChecked(CollisionsFlag);
}

void TDisplayF::AideMenuClick() { HelpJump(QStringLiteral("DISPLAY")); }

void TDisplayF::ControleMenuClick()
{
    if (!FPanel)
        return;
    if (ControlShown)
        FPanel->ClosePanel();
    else
        ShowControlPanel();
}

void TDisplayF::CounterMenuClick()
{
    if (FPanel)
        FPanel->ToggleCounterButton();
}

void TDisplayF::FScreenMenuClick()
{
    FullScreenFlag = !FullScreenFlag;
    if (ControlShown && FPanel)
        FPanel->FlipFullScreenButton();
    ToggleFullScreen();
}

void TDisplayF::BoostMenuClick()
{
    if (FPanel)
        FPanel->ClickBoostButton();
}

void TDisplayF::QuitMenuClick() { close(); }

void TDisplayF::MesuresMenuClick()
{
    if (FOpenMesures)
        FOpenMesures();
}

void TDisplayF::ChocsMenuClick()
{
    // Between two ticks, like every change of the gas: the measurement
    // window's meter and settle watch see it at the next one.
    CollisionsFlag = !CollisionsFlag;
    SceneChanged();
}

// --- what the model asks of the window -----------------------------------

void TDisplayF::StopTimer() { FTimer.stop(); }
void TDisplayF::StartTimer() { ResumeTimer(); }
void TDisplayF::ScaleSprites() { ::ScaleSprites(); }
void TDisplayF::DrawScene() { ::DrawScene(this); }

void TDisplayF::SelectListItem(GasList list, std::int32_t index)
{
    if (FPanel)
        FPanel->SelectListItem(list, index);
    // The model selects the entry before it changes the gas: the words once
    // it has.
    QTimer::singleShot(0, this, &TDisplayF::SceneChanged);
}

void TDisplayF::SetCounterMax(std::int32_t max)
{
    // A bar whose maximum equals its minimum turns into a busy indicator:
    // keep at least one step.
    FUi->Progress->setMaximum(std::max(max, 1));
}

void TDisplayF::SetCounterPosition(std::int32_t position)
{
    // QProgressBar ignores values out of its range; a count past the
    // maximum shows as a full bar.
    QProgressBar *bar = FUi->Progress;
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void TDisplayF::Beep() { QApplication::beep(); }

void TDisplayF::ShowScene(const QImage &)
{
    FUi->Display->update();
}
