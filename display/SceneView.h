// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animation window's drawing area: shows SceneBitmap as it is and passes
// the mouse on. It draws nothing of its own.

#include <QWidget>

class SceneView : public QWidget {
    Q_OBJECT
public:
    explicit SceneView(QWidget *parent = nullptr);

signals:
    void MousePressed(Qt::MouseButtons buttons, int x, int y);
    void MouseMoved(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
