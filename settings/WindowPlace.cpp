// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Farther than any screen reaches. Stored positions and sizes are brought
// within it before they become a QRect, whose right and bottom edges would
// otherwise wrap (a stored 2147483647 plus a width).
constexpr qint64 Far = 1 << 24;

qint64 Area(const QRect &r) { return qint64(r.width()) * r.height(); }

// Squared distance between two rectangles; 0 when they touch or overlap.
qint64 DistanceSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(0), qint64(a.left()) - (qint64(b.left()) + b.width()),
                                qint64(b.left()) - (qint64(a.left()) + a.width())});
    const qint64 dy = std::max({qint64(0), qint64(a.top()) - (qint64(b.top()) + b.height()),
                                qint64(b.top()) - (qint64(a.top()) + a.height())});
    return dx * dx + dy * dy;
}

// What a placement becomes on the screens. A position not applied is the
// window's own; a size not applied stays as given (<= 0).
struct Fitted {
    int X, Y, W, H;
};

Fitted FitToScreens(const QWidget *window, const TWinPlace &place)
{
    // The fit is made on the bounds the window would have; fields not applied
    // take the window's own. Before the first show the frame is unknown, and
    // the frame geometry is the widget's.
    const QRect now = window->frameGeometry();
    const auto within = [](qint64 v, qint64 low) { return int(std::clamp(v, low, Far)); };
    const QRect wanted(within(place.X >= 0 ? place.X : now.x(), -Far), within(place.Y >= 0 ? place.Y : now.y(), -Far),
                       within(place.W > 0 ? place.W : now.width(), 1), within(place.H > 0 ? place.H : now.height(), 1));

    // The screens of the window's desktop; the primary among them when it is.
    const QScreen *own = window->screen();
    const QList<QScreen *> screens = own ? own->virtualSiblings() : QGuiApplication::screens();
    QList<QRect> areas;
    for (const QScreen *screen : screens)
        areas.append(screen->availableGeometry());
    const int primary = std::max(0, int(screens.indexOf(QGuiApplication::primaryScreen())));
    const QRect fit = FitRect(wanted, areas, primary);
    return {place.X >= 0 ? fit.x() : now.x(), place.Y >= 0 ? fit.y() : now.y(), place.W > 0 ? fit.width() : place.W,
            place.H > 0 ? fit.height() : place.H};
}

QSize FrameExtra(const QWidget *window)
{
    return window->frameGeometry().size() - window->size();
}

QSize InnerSize(const QWidget *window, int outerW, int outerH)
{
    const QSize extra = FrameExtra(window);
    return {outerW > 0 ? outerW - extra.width() : window->width(),
            outerH > 0 ? outerH - extra.height() : window->height()};
}

// Waits for the window's frame to become known, then gives the window the
// outer size it was meant to have, once. Goes away unused when the window is
// hidden first (no frame, or no window manager).
class OuterSizeKeeper : public QObject {
public:
    static constexpr const char *Name = "OuterSizeKeeper";

    OuterSizeKeeper(QWidget *window, int outerW, int outerH)
        : QObject(window), FWindow(window), FOuterW(outerW), FOuterH(outerH)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != FWindow)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide) {
            Finish();
        } else if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
                   && !FrameExtra(FWindow).isNull()) {
            Finish();
            if (!(FWindow->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                FWindow->resize(InnerSize(FWindow, FOuterW, FOuterH));
        }
        return false;
    }

private:
    void Finish()
    {
        FWindow->removeEventFilter(this);
        deleteLater();
    }

    QWidget *FWindow;
    int FOuterW, FOuterH;
};

} // namespace

void CapturePlace(const QWidget *window, TWinPlace &place)
{
    const QRect outer = window->frameGeometry();
    place = {outer.x(), outer.y(), outer.width(), outer.height(), window->isMaximized()};
}

QRect FitRect(const QRect &wanted, const QList<QRect> &areas, int primaryIndex)
{
    QRegion outside(wanted);
    for (const QRect &area : areas)
        outside -= area;
    if (outside.isEmpty())
        return wanted;

    // The area overlapped most, else the nearest. The primary is weighed
    // first, so that it wins a tie; an empty area (no room) never wins.
    int best = -1;
    qint64 bestOverlap = 0, bestDistance = 0;
    const auto weigh = [&](int i) {
        if (areas[i].isEmpty())
            return;
        const qint64 overlap = Area(wanted.intersected(areas[i]));
        const qint64 distance = DistanceSquared(wanted, areas[i]);
        if (best < 0 || overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    };
    if (primaryIndex >= 0 && primaryIndex < areas.size())
        weigh(primaryIndex);
    for (int i = 0; i < areas.size(); ++i)
        weigh(i);
    if (best < 0)
        return wanted;

    const QRect &area = areas[best];
    const int w = std::min(wanted.width(), area.width());
    const int h = std::min(wanted.height(), area.height());
    const int x = int(std::clamp<qint64>(wanted.x(), area.left(), qint64(area.left()) + area.width() - w));
    const int y = int(std::clamp<qint64>(wanted.y(), area.top(), qint64(area.top()) + area.height() - h));
    return {x, y, w, h};
}

void ApplyPos(QWidget *window, const TWinPlace &place)
{
    const Fitted fit = FitToScreens(window, {place.X, place.Y, -1, -1, false});
    window->move(fit.X, fit.Y);
}

void ApplyPlace(QWidget *window, const TWinPlace &place)
{
    if (place.Maxis) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    const Fitted fit = FitToScreens(window, place);
    window->move(fit.X, fit.Y);
    if (fit.W <= 0 && fit.H <= 0)
        return;
    window->resize(InnerSize(window, fit.W, fit.H));
    delete window->findChild<QObject *>(QLatin1String(OuterSizeKeeper::Name), Qt::FindDirectChildrenOnly);
    if (FrameExtra(window).isNull() && !window->isVisible())
        new OuterSizeKeeper(window, fit.W, fit.H);
}
