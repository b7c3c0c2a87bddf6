// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look on top of the desktop's style:
//  - tooltips wake up after 400 ms rather than the platform's default;
//  - a menu item that can carry a check mark shows nothing while it is off
//    (no empty box), the mark while it is on;
//  - drop-down lists open as a plain list below the box, not as a menu
//    over the whole window;
//  - a list marked with the "narrowArrow" property (the control panel's,
//    whose boxes are 77 to 97 px wide by design) gets a 12 px arrow and a
//    text field from the inner frame to it, so " 500 molécules" fits;
//  - the control with the keyboard focus, in the active window, has a 2 px
//    navy ring just outside it, from the moment the window is activated
//    (not only after a first Tab) and whatever the control is: a pupil
//    working without a mouse must see where the keys go. The desktop's own
//    focus cue is a 1 px line of 2.35:1 against the unfocused edge; the
//    ring changes each of its pixels by at least 7:1 (13.9:1 on the plain
//    window face).

#include <QColor>
#include <QPointer>
#include <QProxyStyle>

class QFocusFrame;

class FluxarStyle : public QProxyStyle {
public:
    // The ring's colour and width (px), outside the control's own rect.
    static inline const QColor RingColor{0, 0, 128};
    static constexpr int RingWidth = 2;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *data = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    void polish(QApplication *app) override;
    void unpolish(QApplication *app) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

private:
    void FollowFocus(QWidget *now);

    // One ring for the program, moved to whichever control has the focus;
    // it lives in that control's window and goes with it.
    QPointer<QFocusFrame> FRing;
    QMetaObject::Connection FFocusWatch;
};
