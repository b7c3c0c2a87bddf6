// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A two-part spin button: the up half above the down half, each with its
// glyph. A click runs the half's signal once, on release over the half.
// Held down, the half repeats after 400 ms and then every 100 ms while the
// pointer stays over it, pauses while the pointer is off it, and runs once
// more on a release over it.

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    enum Half { None, Up, Down };
    static constexpr int FirstRepeatMs = 400;
    static constexpr int RepeatMs = 100;

    explicit TSpinButton(QWidget *parent = nullptr);
    void SetUpGlyph(const QPixmap &glyph);
    void SetDownGlyph(const QPixmap &glyph);
    Half HalfAt(QPoint p) const;
    Half Pressed() const { return FPressed; }
    // One tick of the repeat timer, as if it had fired.
    void RepeatTick();
    const QTimer &RepeatTimer() const { return FRepeat; }

signals:
    void UpClick();
    void DownClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Fire(Half half);
    QRect HalfRect(Half half) const;

    QPixmap FUpGlyph, FDownGlyph;
    QTimer FRepeat;
    Half FPressed = None;
    bool FOver = false;  // the pointer is over the pressed half
};
