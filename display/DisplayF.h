// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animation window: shows the gas, steps it every 50 ms, lays itself out
// anew at every size change, switches to and from full screen, and takes the
// mouse, wheel, keys and popup menu.
//
// Layout (client pixels): the drawing area starts at (4, 4) and leaves 6 px
// on the right; with the counter, the 12 px bar sits 2 px below the scene
// and 2 px above the bottom edge (SceneH = client height - 20), without it
// the scene leaves 4 px at the bottom (SceneH = client height - 8).
//
// Keys, on this window and passed on by the control panel: F1, F2, F3, F5
// run the popup commands; Space pauses and resumes; Right runs one tick
// while paused; Page Up / Up raise the piston by a wheel notch (2 points),
// Page Down / Down lower it, whatever the wheel option; Escape leaves full
// screen; the Menu key and Shift+F10 open the popup menu over the scene.
// While paused nothing moves and the counter stands still; a change
// of the model (count, size, speed, piston, layout, full screen, time jump)
// is drawn at once and leaves the pause on. Closing the window ends it.

#include "ControlPanel.h"
#include "GasWindow.h"
#include "PanelPlacement.h"
#include "SceneRenderer.h"
#include "BuiltInTexts.h"
#include "SettingsStore.h"

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QAction;
namespace Ui { class TDisplayF; }

// The window is, or is about to be, in full screen; never saved.
extern bool FullScreenFlag;
// Ticks the animation has run (stepped and drawn) since the start: the web
// page's speed measurement reads it.
extern std::uint64_t AnimationTicks;
// Outer bounds and maximised state saved on entering full screen.
extern TWinPlace FullScreenPlace;

class TDisplayF : public QWidget, public GasWindow, public SceneSink {
    Q_OBJECT
public:
    explicit TDisplayF(QWidget *parent = nullptr);
    ~TDisplayF() override;

    void SetControlPanel(ControlPanel *panel)
    {
        FPanel = panel;
        FPlacement->SetPanel(panel);
    }
    // Where the panel stands beside this window.
    PanelPlacement &Placement() { return *FPlacement; }
    // The menu window, shown again when this one closes.
    void SetMainWindow(QWidget *main) { FMainWindow = main; }
    // Opens the measurement window (F6 and its popup item); it lives in a
    // folder above this one, so the program plugs it in.
    void SetMesuresOpener(std::function<void()> open) { FOpenMesures = std::move(open); }
    // What Enter does: "Relever" in the measurement window, when it is shown.
    void SetMesuresRecorder(std::function<void()> record) { FRecordMesure = std::move(record); }

    // The layout; also run by the panel's counter button.
    void FormResize();
    // Makes the window match FullScreenFlag.
    void ToggleFullScreen();
    void TimeJump();
    void TimerTimer();

    // Input handlers, public so that tests can drive them directly.
    void DisplayMouseDown(Qt::MouseButtons buttons, int x, int y);
    void DisplayMouseMove(Qt::MouseButtons buttons, int x, int y);
    void WheelMessage(int delta);
    void PopMenuPopup();
    // The Menu key, Shift+F10.
    void PopMenuFromKeyboard();
    void AideMenuClick();
    void ControleMenuClick();
    void CounterMenuClick();
    void FScreenMenuClick();
    void BoostMenuClick();
    void QuitMenuClick();
    void PauseMenuClick();
    // Right while paused: one tick, drawn.
    void StepOnce();
    // Page Up / Down: steps > 0 raises the piston by 2 points, < 0 lowers it.
    void PistonKey(int steps);
    bool Paused() const { return FPaused; }
    // The keys this window serves, which the panel passes on to it.
    static bool IsWindowKey(int key);
    void MesuresMenuClick();
    // F7, the popup item: molecules collide or not (CollisionsFlag).
    void ChocsMenuClick();

    QTimer *Timer() { return &FTimer; }
    QMenu *PopMenu() { return FPopMenu; }
    QAction *PauseMenu() { return FPauseMenu; }
    QAction *ChocsMenu() { return FChocsMenu; }
    QWidget *Display() const;
    QWidget *Progress() const;
    bool SetupPending() const { return FSetupPending; }

    // GasWindow: what the model asks of the window around a change.
    void StopTimer() override;
    void StartTimer() override;
    void ScaleSprites() override;
    void DrawScene() override;
    void SelectListItem(GasList list, std::int32_t index) override;
    void SetCounterMax(std::int32_t max) override;
    void SetCounterPosition(std::int32_t position) override;
    void Beep() override;

    // SceneSink: a finished frame goes to the screen.
    void ShowScene(const QImage &scene) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void FormShow();
    void FormClose();
    void ShowControlPanel();
    void BuildPopMenu();
    // The timer runs again while the window is shown, unless the animation
    // is paused: whoever asks (a sweep of the measurement window, a change
    // of the model), a closed window never steps the gas.
    void ResumeTimer();
    // The piston moved: a paused scene shows it at once.
    void PistonMoved();
    // Tells a screen reader (SceneView speaks for the scene).
    void SceneChanged();

    std::unique_ptr<Ui::TDisplayF> FUi;
    QTimer FTimer;
    QMenu *FPopMenu = nullptr;
    QAction *FControleMenu = nullptr;
    QAction *FCounterMenu = nullptr;
    QAction *FFScreenMenu = nullptr;
    QAction *FPauseMenu = nullptr;
    QAction *FChocsMenu = nullptr;
    ControlPanel *FPanel = nullptr;
    PanelPlacement *FPlacement;
    QWidget *FMainWindow = nullptr;
    std::function<void()> FOpenMesures;
    std::function<void()> FRecordMesure;
    bool FSetupPending = true;
    bool FLayoutEnabled = true;
    bool FPaused = false;
    // Wheel deltas not yet worth a notch (high-resolution wheels, touchpads).
    int FWheelRest = 0;
    // Frame thickness seen before full screen, to give back the outer bounds.
    QMargins FFrameMargins;
};

extern TDisplayF *DisplayF;
