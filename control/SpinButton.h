// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A two-part spin button: the up half above the down half, each with its
// glyph. A click runs the half's signal once, on release over the half.
// Held down, the half repeats after 400 ms and then every 100 ms while the
// pointer stays over it, pauses while the pointer is off it, and runs once
// more on a release over it.
//
// From the keyboard it takes the focus with Tab (never with a click, which
// would take it from the list beside it); focused, Up and "+" run the up
// half, Down and "-" the down half. A screen reader sees the two halves as
// the buttons "Plus : <list>" and "Moins : <list>" (SpinButtonAccessible).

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
    QRect HalfRect(Half half) const;
    Half Pressed() const { return FPressed; }
    // One tick of the repeat timer, as if it had fired.
    void RepeatTick();
    const QTimer &RepeatTimer() const { return FRepeat; }
    // Runs a half once, as a click on it does (keys, accessibility actions).
    void Activate(Half half);
    // The list the button steps, as the halves' names end: "nombre de molécules".
    void SetListName(const QString &name) { FListName = name; }
    const QString &ListName() const { return FListName; }
    // The objects a screen reader reaches the halves through.
    QObject *HalfObject(Half half) const;

signals:
    void UpClick();
    void DownClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap FUpGlyph, FDownGlyph;
    QTimer FRepeat;
    Half FPressed = None;
    bool FOver = false;  // the pointer is over the pressed half
    QString FListName;
    QObject *FUpHalf, *FDownHalf;
};
