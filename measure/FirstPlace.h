// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the measurement window opens the first time, given the outer frames
// of the animation window and of the control panel (empty: none shown) and
// the available area of the animation's screen, all in screen pixels.
//
// Beside the animation window, on the side with more room, as tall as the
// design allows and top-aligned with it, when that room is at least the
// window's narrowest width: nothing of the gas, the piston or the panel is
// covered. Otherwise (a maximised or full-screen animation, a small screen)
// it goes against the edge of the screen away from the animation's centre,
// three fifths of the screen wide at most, so that the other side of the
// box, and the piston across it, stay in view; and it keeps clear of the
// panel, which stays on top: shorter to end above it, or beside it, when
// that leaves the narrowest size. Its large figure is top-left, always
// in view.

#include <QRect>
#include <QSize>

QRect FirstPlace(const QRect &animation, const QRect &panel, const QRect &area, QSize wanted, QSize narrowest);
