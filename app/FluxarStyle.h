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
//    text field from the inner frame to it, so " 500 molécules" fits.

#include <QProxyStyle>

class FluxarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *data = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
};
