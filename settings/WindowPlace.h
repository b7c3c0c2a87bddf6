// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moves placements between live top-level windows and their TWinPlace
// records. Positions and sizes are those of the outer frame, as the user
// sees the window; the main window's handlers are the only callers.

#include "WinPlace.h"

#include <QList>
#include <QRect>

class QWidget;

// The window's outer bounds as they are now (also when it is maximised or
// hidden) and whether it is maximised.
void CapturePlace(const QWidget *window, TWinPlace &place);

// A maximised place maximises the window and sets nothing else, so that its
// restored bounds stay those of its design. Otherwise X and Y are applied
// when >= 0, W and H when > 0, each on its own; a field that fails its test
// leaves the window's current value. The bounds so made (the window's own
// for fields not applied) are fitted to the screens as FitRect does, and
// the applied fields take the result, so that a window saved on a screen
// that is gone (a projector) opens wholly on one that is there, and a
// hand-edited or damaged size cannot take gigabytes.
//
// A window that has not been shown yet cannot know its frame, so its size is
// set as if it had none and put right, once, when the window system first
// reports the frame: without that, a window saved with a frame would grow by
// the frame at every run.
void ApplyPlace(QWidget *window, const TWinPlace &place);

// Only the position (X, Y when >= 0), fitted to the screens as above with the
// window's outer size as it is: the control panel has a fixed size.
void ApplyPos(QWidget *window, const TWinPlace &place);

// Where a window of outer bounds wanted opens, given the available areas
// (without panels) of the screens, in screen pixels. Bounds wholly inside
// the areas taken together stay as they are, also across two screens side
// by side. Otherwise the window goes to the screen it overlaps most (none
// overlapping: the nearest; the primary, areas[primaryIndex], when there is
// a tie), its size cut to that screen's area, and is moved the least that
// puts it wholly inside the area. With no area, wanted comes back unchanged.
QRect FitRect(const QRect &wanted, const QList<QRect> &areas, int primaryIndex);
