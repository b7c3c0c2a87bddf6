// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The animation window's drawing area: shows SceneBitmap as it is and passes
// the mouse on. It draws nothing of its own.
//
// It holds the window's keyboard focus (the window's keys reach the window
// from it) and speaks for the scene: its accessible name and value are
// SceneStateText(). A screen reader hears a change when the words differ:
// at once after a change from the keyboard (Changed), at most every
// SpeakGapMs while keys repeat, and otherwise checked every CheckMs while
// shown, never at each tick.

#include <QString>
#include <QTimer>
#include <QWidget>

class SceneView : public QWidget {
    Q_OBJECT
public:
    static constexpr int SpeakGapMs = 300;
    static constexpr int CheckMs = 1000;

    explicit SceneView(QWidget *parent = nullptr);
    // The scene changed: say it now, or at the end of the gap.
    void Changed();
    // Sends the name and value changes when the words differ from the last
    // ones said.
    void SpeakIfChanged();
    const QString &Spoken() const { return FSpoken; }

signals:
    // The words went out to the screen reader.
    void Said(const QString &words);
    void MousePressed(Qt::MouseButtons buttons, int x, int y);
    void MouseMoved(Qt::MouseButtons buttons, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString FSpoken;
    QTimer FGap, FCheck;
    bool FPending = false;
};
