// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinButton.h"

#include "SpinButtonAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent), FUpHalf(new TSpinHalf(Up, this)), FDownHalf(new TSpinHalf(Down, this))
{
    InstallSpinButtonAccessible();
    setFocusPolicy(Qt::TabFocus);
    connect(&FRepeat, &QTimer::timeout, this, &TSpinButton::RepeatTick);
}

QObject *TSpinButton::HalfObject(Half half) const
{
    return half == Up ? FUpHalf : half == Down ? FDownHalf : nullptr;
}

void TSpinButton::SetUpGlyph(const QPixmap &glyph)
{
    FUpGlyph = glyph;
    update();
}

void TSpinButton::SetDownGlyph(const QPixmap &glyph)
{
    FDownGlyph = glyph;
    update();
}

QRect TSpinButton::HalfRect(Half half) const
{
    // The down half takes the odd pixel, so the halves leave no gap: height 15 gives 7 rows and 8.
    const int upHeight = height() / 2;
    return half == Up ? QRect(0, 0, width(), upHeight) : QRect(0, upHeight, width(), height() - upHeight);
}

TSpinButton::Half TSpinButton::HalfAt(QPoint p) const
{
    if (HalfRect(Up).contains(p))
        return Up;
    if (HalfRect(Down).contains(p))
        return Down;
    return None;
}

void TSpinButton::Activate(Half half)
{
    if (half == Up)
        emit UpClick();
    else if (half == Down)
        emit DownClick();
}

void TSpinButton::RepeatTick()
{
    if (FPressed == None)
        return;
    FRepeat.setInterval(RepeatMs);
    if (FOver)
        Activate(FPressed);
}

void TSpinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FPressed != None)
        return;
    FPressed = HalfAt(event->position().toPoint());
    if (FPressed == None)
        return;
    FOver = true;
    FRepeat.start(FirstRepeatMs);
    update();
}

void TSpinButton::mouseMoveEvent(QMouseEvent *event)
{
    if (FPressed == None)
        return;
    const bool over = HalfAt(event->position().toPoint()) == FPressed;
    if (over != FOver) {
        FOver = over;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FPressed == None)
        return;
    FRepeat.stop();
    const Half half = FPressed;
    FPressed = None;
    FOver = false;
    update();
    if (HalfAt(event->position().toPoint()) == half)
        Activate(half);
}

void TSpinButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: case Qt::Key_Plus: Activate(Up); break;
    case Qt::Key_Down: case Qt::Key_Minus: Activate(Down); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void TSpinButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (Half half : {Up, Down}) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = HalfRect(half);
        option.state |= (FPressed == half && FOver) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QPixmap &glyph = half == Up ? FUpGlyph : FDownGlyph;
        if (glyph.isNull())
            continue;
        QPoint at = option.rect.center() - QPoint(glyph.width() / 2 - 1, glyph.height() / 2 - 1);
        if (option.state & QStyle::State_Sunken)
            at += QPoint(1, 1);
        painter.drawPixmap(at, glyph);
    }
    // The bevels draw no focus of their own: the style's focus frame
    // around both halves, as around the picture buttons.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
