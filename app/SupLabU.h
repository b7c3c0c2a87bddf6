// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text label that looks like a hyperlink while the pointer is over it: the
// link cursor and the link colour replace the label's own, which come back
// when the pointer leaves. It does nothing on a click by itself; each window
// connects its own handler to clicked(). Given the keyboard focus (the menu
// window's links take it; the splash's do not, every key closes the splash),
// Enter and Space act as a click.
//
// Also the program's table of numbered screen cursors, which link labels
// name by number: 1 is the pointing hand "C_Main" that the main window
// registers at start-up; negative numbers are the platform's standard cursors.

#include <QColor>
#include <QCursor>
#include <QLabel>

// Standard cursor numbers (negative; positive ones are the program's own).
enum : int {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crHourGlass = -11,
    crHandPoint = -21,
    crLinkHand = 1, // the program's "C_Main"
};

// Registers a cursor of the program's own under a number > 0 (a number <= 0
// names a standard cursor and is ignored). Replaces an earlier one.
void RegisterScreenCursor(int number, const QCursor &cursor);
// The cursor of that number; an unknown number gives the arrow.
QCursor ScreenCursor(int number);

class TSuperLab : public QLabel {
    Q_OBJECT
    // Cursor number shown under the pointer; -11, the busy cursor, until the
    // window sets it (the program's windows set 1, the pointing hand).
    Q_PROPERTY(int LinkCursor READ LinkCursor WRITE SetLinkCursor)
    // Text colour under the pointer; blue (0, 0, 255) by default.
    Q_PROPERTY(QColor LinkColor READ LinkColor WRITE SetLinkColor)
    // False: the label never changes its look (an inert entry).
    Q_PROPERTY(bool LinkEnabled READ LinkEnabled WRITE SetLinkEnabled)

public:
    explicit TSuperLab(QWidget *parent = nullptr);
    explicit TSuperLab(const QString &text, QWidget *parent = nullptr);

    // Changes take effect at the next enter, never during the link look.
    int LinkCursor() const { return FLinkCursor; }
    void SetLinkCursor(int number) { FLinkCursor = number; }
    QColor LinkColor() const { return FLinkColor; }
    void SetLinkColor(const QColor &color) { FLinkColor = color; }
    bool LinkEnabled() const { return FLinkEnabled; }
    void SetLinkEnabled(bool enabled) { FLinkEnabled = enabled; }

    // The link look is shown now.
    bool LinkActive() const { return FLinkActive; }

signals:
    // Left button pressed and released over the label, as a push button.
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QColor TextColor() const;
    void SetTextColor(const QColor &color);

    bool FLinkActive = false;
    int FLinkCursor = crHourGlass;
    // The label's own cursor, and whether it had one at all: without one it
    // shows its parent's, and must go back to that rather than to a copy.
    QCursor FOldCursor;
    bool FOldCursorSet = false;
    QColor FLinkColor{0, 0, 255};
    QColor FOldColor;
    bool FLinkEnabled = true;
};
