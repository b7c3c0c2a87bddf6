// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneView.h"

#include "SceneRenderer.h"

#include <QMouseEvent>
#include <QPainter>

// Paints the last frame drawn into SceneBitmap, unscaled at the top-left corner, and passes
// presses and moves on as signals in whole widget pixels.
SceneView::SceneView(QWidget *parent) : QWidget(parent)
{
    // Every frame covers the whole area: skip Qt's background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SceneView::paintEvent(QPaintEvent *)
{
    if (SceneBitmap.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, SceneBitmap);
}

void SceneView::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // buttons() gives every button held, so a press made while another is down reports both.
    emit MousePressed(event->buttons(), p.x(), p.y());
}

void SceneView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit MouseMoved(event->buttons(), p.x(), p.y());
}
