// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanelPlacement.h"

#include "ControlPanel.h"
#include "KeepAbove.h"
#include "SceneRenderer.h"
#include "SettingsStore.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>

namespace {
// The looks at the frames after a show or a full-screen switch, in ms after
// the previous one: 100, 300, 700 and 1500 ms after the start.
constexpr int AnswerSteps[] = {100, 200, 400, 800};
// How long the window may be unmapped alone before the panel goes with it:
// "show desktop" unmaps the panel too, a few milliseconds later.
constexpr int WindowGoneMs = 200;

QVector<QRect> ScreenAreas()
{
    QVector<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->geometry();
    return screens;
}

qint64 Area(const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// Squared distance between two rectangles (0 when they touch or overlap).
qint64 Distance2(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(b.left()) - a.right(), qint64(a.left()) - b.right(), qint64(0)});
    const qint64 dy = std::max({qint64(b.top()) - a.bottom(), qint64(a.top()) - b.bottom(), qint64(0)});
    return dx * dx + dy * dy;
}
} // namespace

PanelPlacement::PanelPlacement(QWidget *window) : QObject(window), FWindow(window)
{
    FSettleTimer.setSingleShot(true);
    FSettleTimer.setInterval(SettleMs);
    connect(&FSettleTimer, &QTimer::timeout, this, &PanelPlacement::SettleDone);
    FAnswerTimer.setSingleShot(true);
    connect(&FAnswerTimer, &QTimer::timeout, this, &PanelPlacement::AnswerStep);
    FUnmappedTimer.setSingleShot(true);
    FUnmappedTimer.setInterval(UnmappedMs);
    connect(&FUnmappedTimer, &QTimer::timeout, this, &PanelPlacement::UnmappedTimeout);
    FWindowGoneTimer.setSingleShot(true);
    FWindowGoneTimer.setInterval(WindowGoneMs);
    connect(&FWindowGoneTimer, &QTimer::timeout, this, &PanelPlacement::WindowGoneTimeout);
}

QPoint PanelPlacement::CornerPlace(const QRect &windowOuter, const QSize &panelOuter, const QRect &screen)
{
    QPoint place(windowOuter.left() + windowOuter.width() - panelOuter.width(),
                 windowOuter.top() + windowOuter.height() - panelOuter.height());
    if (screen.isEmpty())
        return place;
    // Right and bottom edges first, so that a panel larger than the screen
    // keeps its top-left corner (and its title bar) on it.
    place.setX(std::max(std::min(place.x(), screen.left() + screen.width() - panelOuter.width()), screen.left()));
    place.setY(std::max(std::min(place.y(), screen.top() + screen.height() - panelOuter.height()), screen.top()));
    return place;
}

QRect PanelPlacement::ScreenFor(const QRect &outer, const QVector<QRect> &screens)
{
    QRect best;
    qint64 bestArea = 0;
    for (const QRect &s : screens) {
        const qint64 area = Area(s.intersected(outer));
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    if (bestArea > 0)
        return best;
    qint64 nearest = std::numeric_limits<qint64>::max();
    for (const QRect &s : screens) {
        const qint64 d = Distance2(s, outer);
        if (d < nearest) {
            nearest = d;
            best = s;
        }
    }
    return best;
}

QWidget *PanelPlacement::Panel() const { return FPanel ? FPanel->PanelWindow() : nullptr; }

// --- attaching -------------------------------------------------------------

bool PanelPlacement::StillWherePut() const
{
    const QWidget *panel = Panel();
    // Put before its frame was known, the panel's client stood where the
    // frame now stands: the window manager put the frame around it.
    return !FPlaced || panel->frameGeometry().topLeft() == FPlace || panel->geometry().topLeft() == FPlace;
}

void PanelPlacement::Attach(bool force)
{
    QWidget *panel = Panel();
    if (!AttachFlag || !panel || !panel->isVisible() || !FWindow->isVisible() || FWindow->isMinimized())
        return;
    if (!StillWherePut() && (!force || (FAnswerTimer.isActive() && !FAwayAtAnswers)))
        return;
    const QRect outer = FWindow->frameGeometry();
    QRect screen = ScreenFor(outer, ScreenAreas());
    if (screen.isEmpty() && FWindow->screen())
        screen = FWindow->screen()->geometry();
    const QPoint place = CornerPlace(outer, panel->frameGeometry().size(), screen);
    if (panel->frameGeometry().topLeft() != place)
        panel->move(place);
    FPlaced = true;
    FPlace = place;
    FPlacedForSize = FWindow->size();
    FAwayAtAnswers = false;
}

void PanelPlacement::KeepWhole()
{
    // Not attached, the panel stays where it was put; only one that would
    // open partly off the screens (its place saved on a screen unplugged
    // since, or its frame added by the window manager past the edge) is
    // brought wholly onto the screen it overlaps most, until the user
    // drags it.
    QWidget *panel = Panel();
    if (AttachFlag || !panel || !panel->isVisible() || !StillWherePut())
        return;
    const QRect outer = panel->frameGeometry();
    const QVector<QRect> screens = ScreenAreas();
    // The client area decides: a frame a pixel or two past the screen's edge
    // (a panel saved at the corner) loses nothing.
    QRegion outside(panel->geometry());
    for (const QRect &s : screens)
        outside -= s;
    if (outside.isEmpty() || screens.isEmpty())
        return;
    const QPoint place = CornerPlace(outer, outer.size(), ScreenFor(outer, screens));
    if (place != outer.topLeft())
        panel->move(place);
    FPlaced = true;
    FPlace = place;
}

void PanelPlacement::Settle(bool force)
{
    FSettleForced = FSettleForced || force;
    FSettleTimer.start();
}

void PanelPlacement::SettleDone()
{
    Link();
    Attach(FSettleForced);
    KeepWhole();
    FSettleForced = false;
    // Once in the full-screen layer, the window went above the panel: the
    // panel, its transient, comes back on top.
    QWidget *panel = Panel();
    if (FWindow->isFullScreen() && panel && panel->isVisible())
        panel->raise();
}

void PanelPlacement::AnswerStep()
{
    SettleDone();
    if (++FAnswerStep < int(std::size(AnswerSteps)))
        FAnswerTimer.start(AnswerSteps[FAnswerStep]);
}

void PanelPlacement::StartAnswers()
{
    FAwayAtAnswers = !StillWherePut();
    FAnswerStep = 0;
    FAnswerTimer.start(AnswerSteps[0]);
}

QWindow *PanelPlacement::LinkParent() const
{
    const bool full = FWindow->isVisible() && FWindow->isFullScreen() && !FWindow->isMinimized();
    return full ? FWindow->windowHandle() : nullptr;
}

void PanelPlacement::WindowShown()
{
    WatchExposure();
    StartAnswers();
}

void PanelPlacement::WindowLaidOut()
{
    Attach(FWindow->size() != FPlacedForSize);
}

void PanelPlacement::WindowResized() { Settle(true); }

void PanelPlacement::WindowMoved()
{
    // A move of the window's own is the user's: it moves the panel only as
    // part of an answer still coming (a maximise moves and resizes).
    if (FSettleTimer.isActive() || FAnswerTimer.isActive())
        Settle(false);
}

void PanelPlacement::WindowStateChanged()
{
    if (!FWindow->isVisible() || FWindow->isMinimized())
        return;
    Attach(FWindow->size() != FPlacedForSize);
    StartAnswers();
}

void PanelPlacement::FullScreenSwitched()
{
    // The window took the focus to stay above docks; the panel stays above it.
    if (QWidget *panel = Panel(); panel && panel->isVisible())
        panel->raise();
    StartAnswers();
    Settle(true);
}

void PanelPlacement::WindowClosed()
{
    FSettleTimer.stop();
    FAnswerTimer.stop();
    FUnmappedTimer.stop();
    FWindowGoneTimer.stop();
    FSettleForced = false;
    FHiddenWithWindow = false;
}

// --- linking for full screen -------------------------------------------------

void PanelPlacement::Link()
{
    QWidget *panel = Panel();
    if (!panel || !panel->windowHandle())
        return;
    // A link to a window that is not managed yet is ignored: made once the
    // window is mapped.
    QWindow *parent = LinkParent();
    if (parent && !parent->isExposed())
        return;
    if (panel->windowHandle()->transientParent() == parent)
        return;
    panel->windowHandle()->setTransientParent(parent);
    // The link reaches the window system only when the panel is mapped: a
    // panel already shown is shown again at once, and the window manager,
    // taking the unmap, erases the "above" state, which is asked again.
    if (panel->isVisible()) {
        FRelinking = true;
        panel->hide();
        panel->show();
        FRelinking = false;
        KeepAbove(panel->windowHandle());
    }
}

void PanelPlacement::BeforePanelShow()
{
    QWidget *panel = Panel();
    if (!panel)
        return;
    panel->winId();  // the native window, to carry the link from its first map
    QWindow *parent = LinkParent();
    if (panel->windowHandle() && panel->windowHandle()->transientParent() != parent)
        panel->windowHandle()->setTransientParent(parent);
}

void PanelPlacement::PanelShown()
{
    WatchExposure();
    FUnmappedTimer.stop();
    // Shown again after a minimise of the window, or by our own relink: the
    // panel stays where it stood, unless it was left attached.
    Attach(!FHiddenWithWindow && !FRelinking);
    if (!AttachFlag) {
        FPlaced = true;  // where it opens: the user's from now on
        FPlace = Panel()->frameGeometry().topLeft();
        KeepWhole();
    }
    StartAnswers();
    QWidget *panel = Panel();
    if (FWindow->isFullScreen() && panel)
        panel->raise();
}

void PanelPlacement::PanelClosed()
{
    FUnmappedTimer.stop();
    FWindowGoneTimer.stop();
}

// --- what the window manager does on its own ---------------------------------

void PanelPlacement::WatchExposure()
{
    // Qt tells of an unmap by the window manager only through the native
    // window's exposure. The native windows come and go with shows and
    // closes: watch the current ones.
    QWindow *window = FWindow->windowHandle();
    if (window && FWatchedWindow != window) {
        window->installEventFilter(this);
        FWatchedWindow = window;
    }
    QWidget *panel = Panel();
    QWindow *panelWindow = panel ? panel->windowHandle() : nullptr;
    if (panelWindow && FWatchedPanel != panelWindow) {
        panelWindow->installEventFilter(this);
        FWatchedPanel = panelWindow;
    }
}

bool PanelPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && (watched == FWatchedWindow || watched == FWatchedPanel))
        QTimer::singleShot(0, this, &PanelPlacement::MappingChanged);
    return QObject::eventFilter(watched, event);
}

bool PanelPlacement::WindowMapped() const
{
    return FWindow->isVisible() && FWindow->windowHandle() && FWindow->windowHandle()->isExposed();
}

bool PanelPlacement::PanelMapped() const
{
    const QWidget *panel = Panel();
    return panel && panel->isVisible() && panel->windowHandle() && panel->windowHandle()->isExposed();
}

void PanelPlacement::MappingChanged()
{
    QWidget *panel = Panel();
    if (!panel || !FWindow->isVisible()) {
        FUnmappedTimer.stop();
        FWindowGoneTimer.stop();
        return;
    }
    const bool window = WindowMapped();
    if (FHiddenWithWindow) {
        if (window) {
            // The window is back from minimised: the panel with it.
            BeforePanelShow();
            panel->show();
            FHiddenWithWindow = false;
            KeepAbove(panel->windowHandle());
        }
        return;
    }
    if (!panel->isVisible()) {
        FUnmappedTimer.stop();
        FWindowGoneTimer.stop();
        return;
    }
    if (!PanelMapped()) {
        FWindowGoneTimer.stop();
        // Alone unmapped while counted shown: counts as hidden if it stays so.
        if (window && ControlShown) {
            if (!FUnmappedTimer.isActive())
                FUnmappedTimer.start();
        } else {
            FUnmappedTimer.stop();
        }
        return;
    }
    FUnmappedTimer.stop();
    // Mapped again by the window manager after counting as hidden: shown
    // again, where it stands.
    if (!ControlShown)
        FPanel->ShownAgain();
    if (!window && ControlShown) {
        if (!FWindowGoneTimer.isActive())
            FWindowGoneTimer.start();
    } else {
        FWindowGoneTimer.stop();
    }
}

void PanelPlacement::UnmappedTimeout()
{
    QWidget *panel = Panel();
    if (panel && panel->isVisible() && ControlShown && !PanelMapped() && WindowMapped())
        ControlShown = false;
}

void PanelPlacement::WindowGoneTimeout()
{
    QWidget *panel = Panel();
    if (!panel || !FWindow->isVisible() || WindowMapped() || !PanelMapped() || !ControlShown)
        return;
    // The window went alone (minimised): the panel goes with it, still
    // counted shown, and comes back with it.
    FHiddenWithWindow = true;
    panel->hide();
}
