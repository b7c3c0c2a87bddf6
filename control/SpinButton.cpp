// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

// Paints a two-part button and turns mouse input into its signals. A left press records the half
// and starts the repeat timer; moves only update whether the pointer is still over that half,
// which gates both the repeats and the sunken look. Release ends the press and fires the half
// itself, so a short click needs no timer tick.
TSpinButton::TSpinButton(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    connect(&FRepeat, &QTimer::timeout, this, &TSpinButton::RepeatTick);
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

void TSpinButton::Fire(Half half)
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
    // The timer starts with the longer first delay; from the first tick on it runs at the short
    // interval, even while the pointer is off the half.
    FRepeat.setInterval(RepeatMs);
    if (FOver)
        Fire(FPressed);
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
    // The press is cleared before the signal goes out, so a slot already finds Pressed() at None;
    // hence the copy in half.
    FPressed = None;
    FOver = false;
    update();
    if (HalfAt(event->position().toPoint()) == half)
        Fire(half);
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
        // The glyph moves with the sunken bevel.
        if (option.state & QStyle::State_Sunken)
            at += QPoint(1, 1);
        painter.drawPixmap(at, glyph);
    }
}
