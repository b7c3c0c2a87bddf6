// SPDX-License-Identifier: GPL-3.0-or-later
#include "SupLabU.h"

#include <QEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
QHash<int, QCursor> &OwnCursors()
{
    // Built on the first call, so code that runs during static initialisation still gets a valid
    // table.
    static QHash<int, QCursor> cursors;
    return cursors;
}

Qt::CursorShape StandardShape(int number)
{
    switch (number) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor; // crDefault, crArrow and the unknown ones
    }
}
} // namespace

void RegisterScreenCursor(int number, const QCursor &cursor)
{
    if (number > 0)
        OwnCursors().insert(number, cursor);
}

QCursor ScreenCursor(int number)
{
    // Looking up a missing number adds nothing to the table: 1 gives the arrow until it is
    // registered. Zero and negative numbers skip the table, so -21 gives the pointing hand and -5
    // the arrow.
    if (number > 0)
        return OwnCursors().value(number, QCursor(Qt::ArrowCursor));
    return QCursor(StandardShape(number));
}

TSuperLab::TSuperLab(QWidget *parent) : QLabel(parent) {}

TSuperLab::TSuperLab(const QString &text, QWidget *parent) : QLabel(text, parent) {}

QColor TSuperLab::TextColor() const { return palette().color(foregroundRole()); }

void TSuperLab::SetTextColor(const QColor &color)
{
    // Edits a copy of the whole palette, so the label's other colours stay as they are.
    QPalette p = palette();
    p.setColor(foregroundRole(), color);
    setPalette(p);
}

void TSuperLab::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    // A second enter without a leave must not save the link look as the
    // label's own.
    if (FLinkActive || !FLinkEnabled)
        return;
    FLinkActive = true;
    // Must be read before setCursor() below, which sets this attribute itself; leaveEvent would
    // then never call unsetCursor().
    FOldCursorSet = testAttribute(Qt::WA_SetCursor);
    FOldCursor = cursor();
    setCursor(ScreenCursor(FLinkCursor));
    FOldColor = TextColor();
    SetTextColor(FLinkColor);
}

void TSuperLab::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!FLinkActive || !FLinkEnabled)
        return;
    FLinkActive = false;
    if (FOldCursorSet)
        setCursor(FOldCursor);
    else
        unsetCursor();
    SetTextColor(FOldColor);
}

void TSuperLab::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        event->accept(); // so that the release comes back here
    else
        QLabel::mousePressEvent(event);
}

void TSuperLab::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The accepted press keeps the mouse on this label, so a release outside it arrives here too.
    // Dragging off before letting go cancels the click: on a label 80 pixels wide, a release at x
    // = 95 emits nothing.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void TSuperLab::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!press || !FLinkEnabled || (event->modifiers() & ~Qt::KeypadModifier)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    emit clicked();
}
