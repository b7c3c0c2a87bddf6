// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxarStyle.h"

#include <QApplication>
#include <QFocusFrame>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>

int FluxarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *data) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay: return 400;
    case SH_ComboBox_Popup: return 0;
    // Above the control, in its window: a ring under the control would be
    // cut by the small panels and rows the controls sit in.
    case SH_FocusFrame_AboveWidget: return 1;
    case SH_FocusFrame_Mask:
        // Only the ring belongs to the frame: the control inside it is seen
        // and clicked as if the frame were not there.
        if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(data); mask && option) {
            mask->region = QRegion(option->rect) - QRegion(option->rect.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth));
            return 1;
        }
        return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, data);
    }
}

int FluxarStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin: return RingWidth;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void FluxarStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    // Styles may draw a menu's check mark as either element, so both count. The cast to QMenu
    // keeps real check boxes out of it, as they must still show their empty box.
    const bool menuCheck = element == PE_IndicatorCheckBox || element == PE_IndicatorMenuCheckMark;
    if (menuCheck && qobject_cast<const QMenu *>(widget) && !(option->state & State_On))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FluxarStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    if (element != CE_FocusFrame) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Square corners: every pixel of the band changes, none half-blended.
    painter->fillRect(option->rect, RingColor);
}

QRect FluxarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                  const QWidget *widget) const
{
    const QRect base = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox || !widget || !widget->property("narrowArrow").toBool())
        return base;
    // Pixels: a 2 px frame all round, the arrow 12 px wide at the right.
    constexpr int Frame = 2;
    constexpr int Arrow = 12;
    const QRect r = option->rect;
    switch (sub) {
    case SC_ComboBoxArrow:
        // QRect::right() is the last pixel inside, hence the + 1. In a box 77 px wide starting at
        // 0, the arrow covers 63 to 74 and the frame 75 and 76.
        return visualRect(option->direction, r, QRect(r.right() - Frame - Arrow + 1, r.top() + Frame, Arrow,
                                                      r.height() - 2 * Frame));
    case SC_ComboBoxEditField:
        // In the same box the text field runs from 2 to 62, right up to the arrow. visualRect
        // mirrors both for right-to-left layouts.
        return visualRect(option->direction, r, QRect(r.left() + Frame, r.top() + Frame,
                                                      r.width() - 2 * Frame - Arrow, r.height() - 2 * Frame));
    default: return base;
    }
}

void FluxarStyle::polish(QApplication *app)
{
    QProxyStyle::polish(app);
    FFocusWatch = connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { FollowFocus(now); });
    FollowFocus(QApplication::focusWidget());
}

void FluxarStyle::unpolish(QApplication *app)
{
    disconnect(FFocusWatch);
    delete FRing;
    QProxyStyle::unpolish(app);
}

void FluxarStyle::FollowFocus(QWidget *now)
{
    if (!now) {
        if (FRing)
            FRing->setWidget(nullptr);  // no window of the program is active
        return;
    }
    // The desktop's own cue too, which it keeps for a focus moved by a key.
    now->window()->setAttribute(Qt::WA_KeyboardFocusChange);
#ifdef Q_OS_WASM
    // In a web page (Qt 6.4) a frame widget raised over the animation's
    // scene freezes the page as the animation opens: there the focus keeps
    // the style's own cue only.
    return;
#endif
    if (!FRing)
        FRing = new QFocusFrame;
    FRing->setWidget(now);
}
