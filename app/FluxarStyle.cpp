// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxarStyle.h"

#include <QMenu>
#include <QStyleOption>

// Changes three things in the desktop's style and passes every other request on to QProxyStyle.
// The overrides keep no state: each answer depends on the arguments, the widget's type and its
// "narrowArrow" property.
int FluxarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *data) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay: return 400;
    case SH_ComboBox_Popup: return 0;
    default: return QProxyStyle::styleHint(hint, option, widget, data);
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
