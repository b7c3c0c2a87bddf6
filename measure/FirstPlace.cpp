// SPDX-License-Identifier: GPL-3.0-or-later
#include "FirstPlace.h"

#include <algorithm>

QRect FirstPlace(const QRect &animation, const QRect &panel, const QRect &area, QSize wanted, QSize narrowest)
{
    const int height = std::min(wanted.height(), area.height());
    const int right = area.right() - animation.right();
    const int left = animation.left() - area.left();
    if (std::max(right, left) >= narrowest.width()) {
        const int width = std::min(wanted.width(), std::max(right, left));
        const int top = std::clamp(animation.top(), area.top(), area.bottom() + 1 - height);
        const int x = right >= left ? animation.right() + 1 : animation.left() - width;
        return QRect(x, top, width, height);
    }

    const int width = std::min(wanted.width(), std::max(narrowest.width(), area.width() * 3 / 5));
    const bool onRight = animation.center().x() <= area.center().x();
    QRect place(onRight ? area.right() + 1 - width : area.left(), area.top(), width, height);
    if (panel.isEmpty() || !place.intersects(panel))
        return place;
    // Shorter, ending above the panel.
    if (panel.top() - area.top() >= narrowest.height()) {
        place.setBottom(std::min(place.bottom(), panel.top() - 1));
        return place;
    }
    // Beside the panel, on the side of the screen the window is on.
    const int besidePanel = onRight ? area.right() - panel.right() : panel.left() - area.left();
    if (besidePanel >= narrowest.width()) {
        const int w = std::min(width, besidePanel);
        return QRect(onRight ? area.right() + 1 - w : area.left(), area.top(), w, height);
    }
    return place;  // no room anywhere: the panel is small, the window stays whole
}
