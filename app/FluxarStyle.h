#pragma once
// The program's look on top of the desktop's style:
//  - tooltips wake up after 400 ms rather than the platform's default;
//  - a menu item that can carry a check mark shows nothing while it is off
//    (no empty box), the mark while it is on;
//  - drop-down lists open as a plain list below the box, not as a menu
//    over the whole window.

#include <QProxyStyle>

class FluxarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *data = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};
