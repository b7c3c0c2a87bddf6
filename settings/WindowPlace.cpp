#include "WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// How much of the title bar must stay on the screen: enough to grab it.
constexpr int GripWidth = 100;
constexpr int GripHeight = 20;

// The available area (without panels) of the screen whose area holds the
// window's top-left corner; the window's own screen when none does.
QRect AvailableArea(const QWidget *window, QPoint topLeft)
{
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// A stored placement as far as it fits the area: never larger than it, and
// some of the title bar inside it. A huge stored size would otherwise become
// buffers of gigabytes in the program and the X server. Fields that are not
// applied (the caller's tests) are left alone.
struct Fitted {
    int X, Y, W, H;
};

Fitted FitToScreen(const QWidget *window, const TWinPlace &place)
{
    const QPoint now = window->pos();
    Fitted fit{place.X >= 0 ? place.X : now.x(), place.Y >= 0 ? place.Y : now.y(), place.W, place.H};
    const QRect area = AvailableArea(window, {fit.X, fit.Y});
    if (area.isEmpty())
        return fit;
    if (fit.W > 0)
        fit.W = std::min(fit.W, area.width());
    if (fit.H > 0)
        fit.H = std::min(fit.H, area.height());
    const int width = fit.W > 0 ? fit.W : window->frameGeometry().width();
    const int grip = std::clamp(width, 1, GripWidth);
    // 64-bit: a stored 2147483647 plus a width must not wrap.
    if (place.X >= 0)
        fit.X = int(std::clamp<qint64>(fit.X, qint64(area.left()) + grip - width, qint64(area.right()) + 1 - grip));
    if (place.Y >= 0)
        fit.Y = std::clamp(fit.Y, area.top(), std::max(area.top(), area.bottom() + 1 - GripHeight));
    return fit;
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

void ApplyPos(QWidget *window, const TWinPlace &place)
{
    const Fitted fit = FitToScreen(window, {place.X, place.Y, -1, -1, false});
    window->move(fit.X, fit.Y);
}

void ApplyPlace(QWidget *window, const TWinPlace &place)
{
    if (place.Maxis) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    const Fitted fit = FitToScreen(window, place);
    window->move(fit.X, fit.Y);
    if (fit.W <= 0 && fit.H <= 0)
        return;
    window->resize(InnerSize(window, fit.W, fit.H));
    delete window->findChild<QObject *>(QLatin1String(OuterSizeKeeper::Name), Qt::FindDirectChildrenOnly);
    if (FrameExtra(window).isNull() && !window->isVisible())
        new OuterSizeKeeper(window, fit.W, fit.H);
}
