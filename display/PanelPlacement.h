// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the control panel stands beside the animation window, and how it is
// kept there under a window manager. Every rule about the panel's place and
// stacking lives here; the two windows only report what happens to them.
//
// Attaching (AttachFlag): the panel's outer bottom-right corner goes on the
// window's outer bottom-right corner, moved only as far as needed to keep the
// panel whole on the window's own screen (a laptop and a projector are two
// screens; the window's screen is the one it overlaps most). It happens when
// the panel is shown and when the window's size changes, at once and again
// once the window manager has answered (its answers come after the call, in
// several steps: size, position, frame). A plain move of the window never
// attaches, and a panel that no longer stands where it was put (the user
// dragged it) is left there until the next show or size change. A size
// change that is the window manager's answer to a show or a state change
// (it fits the window onto the screen) does not take back a drag made
// after that show.
//
// Not attached, the panel stays where it was put; one that opens partly off
// the screens (saved on a screen unplugged since, or framed past the edge)
// is brought wholly onto the screen it overlaps most.
//
// Full screen: the panel is made transient for the window, before it is
// mapped when it is shown in full screen, so that the window manager keeps it
// above the full-screen window (and above docks). Only there, since a window
// manager minimises a transient's parent along with it; it is unlinked when
// full screen ends, shown or not.
//
// What the window manager does on its own, seen through the windows' mapping
// (Qt: exposure):
// - the window unmapped alone (minimised): the panel is hidden with it and
//   shown again, where it stood, when the window comes back;
// - the panel unmapped alone for more than UnmappedMs while counted shown
//   ("show desktop" left by activating the window): it counts as hidden
//   (ControlShown false, the corner's "?" blinks), and F2, the corner and the
//   popup bring it back; mapped again by the window manager, it counts as
//   shown where it stands;
// - both unmapped ("show desktop", or full screen minimised with its
//   transient): left to the window manager, which maps both again.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVector>

class ControlPanel;
class QWidget;
class QWindow;

class PanelPlacement : public QObject {
    Q_OBJECT
public:
    // How long the window manager may keep the panel unmapped before it
    // counts as hidden: our own quick hide and show (linking for full
    // screen) unmaps it for less.
    static constexpr int UnmappedMs = 500;
    // Window-manager answers are taken as settled after this quiet time.
    static constexpr int SettleMs = 60;
    // After a show or a full-screen switch, the answers (frame extents
    // above all, which come without any event) are looked for this long.
    static constexpr int AnswerMs = 1500;

    explicit PanelPlacement(QWidget *window);

    void SetPanel(ControlPanel *panel) { FPanel = panel; }

    // The panel's outer top-left for a window's outer bounds: corner on
    // corner, then moved into the screen area as far as needed (when the
    // panel is larger than the area, its top-left stays inside).
    static QPoint CornerPlace(const QRect &windowOuter, const QSize &panelOuter, const QRect &screen);
    // The screen area that the bounds overlap most; the one nearest to them
    // when they overlap none; an empty rectangle without screens.
    static QRect ScreenFor(const QRect &outer, const QVector<QRect> &screens);

    // From the animation window.
    void WindowShown();
    // The layout ran (every resize, the counter's switch, full screen): the
    // panel is attached when the window's size has changed since the last
    // attachment; a relaid-out window of the same size leaves a dragged
    // panel where it is.
    void WindowLaidOut();
    void WindowResized();
    void WindowMoved();
    // Maximised, restored, minimised or back: the answers are due, and a
    // window back from minimised takes the panel to its corner if its size
    // changed meanwhile.
    void WindowStateChanged();
    // Full screen asked for or left: the window manager's answers are due.
    void FullScreenSwitched();
    void WindowClosed();

    // From the control panel.
    // Called just before the panel is mapped: linked for full screen or not.
    void BeforePanelShow();
    // The panel's show handler: attached at once and as the answers come.
    void PanelShown();
    // The panel's own close.
    void PanelClosed();

    // Attachments still due to answers not yet settled.
    bool Pending() const { return FSettleTimer.isActive() || FAnswerTimer.isActive(); }
    // The panel was hidden because the window was minimised; it comes back
    // with the window, and ControlShown stays true meanwhile.
    bool HiddenWithWindow() const { return FHiddenWithWindow; }
    // The panel's window; nullptr while there is no panel.
    QWidget *Panel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Attaches now. Unless forced, only a panel still where it was last put.
    void Attach(bool force);
    bool StillWherePut() const;
    // Not attached: a panel opening partly off the screens comes wholly on one.
    void KeepWhole();
    // Transient for the window exactly while the window is in full screen.
    void Link();
    void Settle(bool force);
    void StartAnswers();
    // The window the panel is transient for: this one while in full screen.
    QWindow *LinkParent() const;
    void SettleDone();
    void AnswerStep();
    void WatchExposure();
    void MappingChanged();
    void UnmappedTimeout();
    void WindowGoneTimeout();
    bool WindowMapped() const;
    bool PanelMapped() const;

    QWidget *FWindow;
    ControlPanel *FPanel = nullptr;
    QPointer<QObject> FWatchedWindow, FWatchedPanel;
    QTimer FSettleTimer;
    bool FSettleForced = false;
    // Steps of the answer period: a look at the frames at growing intervals.
    QTimer FAnswerTimer;
    int FAnswerStep = 0;
    // The panel stood away from where it was put when the answer period
    // began (dragged before a switch to full screen, say): the period's
    // forced attachments take it to the corner. A panel dragged during the
    // period is the user's answer to the show and stays where it was put.
    bool FAwayAtAnswers = false;
    // Where the panel was last put (outer top-left), and for which window size.
    bool FPlaced = false;
    QPoint FPlace;
    QSize FPlacedForSize;
    QTimer FUnmappedTimer;
    QTimer FWindowGoneTimer;
    bool FHiddenWithWindow = false;
    // Our own quick hide and show for the link: no show of the user's.
    bool FRelinking = false;
};
