#include "WindowPlace.h"

#include <QEvent>
#include <QWidget>

namespace {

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
    const QPoint now = window->pos();
    window->move(place.X >= 0 ? place.X : now.x(), place.Y >= 0 ? place.Y : now.y());
}

void ApplyPlace(QWidget *window, const TWinPlace &place)
{
    if (place.Maxis) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    ApplyPos(window, place);
    if (place.W <= 0 && place.H <= 0)
        return;
    window->resize(InnerSize(window, place.W, place.H));
    delete window->findChild<QObject *>(QLatin1String(OuterSizeKeeper::Name), Qt::FindDirectChildrenOnly);
    if (FrameExtra(window).isNull() && !window->isVisible())
        new OuterSizeKeeper(window, place.W, place.H);
}
