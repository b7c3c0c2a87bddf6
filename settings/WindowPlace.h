#pragma once
// Moves placements between live top-level windows and their TWinPlace
// records. Positions and sizes are those of the outer frame, as the user
// sees the window; the main window's handlers are the only callers.

#include "WinPlace.h"

class QWidget;

// The window's outer bounds as they are now (also when it is maximised or
// hidden) and whether it is maximised.
void CapturePlace(const QWidget *window, TWinPlace &place);

// A maximised place maximises the window and sets nothing else, so that its
// restored bounds stay those of its design. Otherwise X and Y are applied
// when >= 0, W and H when > 0, each on its own; a field that fails its test
// leaves the window's current value. A placement applies only as far as it
// fits the available area of the screen it lands on (the one holding its
// top-left corner, else the window's own): the outer size is cut to that
// area, and the position keeps at least 100 x 20 pixels of the title bar
// inside it, so that a hand-edited or damaged size cannot take gigabytes.
//
// A window that has not been shown yet cannot know its frame, so its size is
// set as if it had none and put right, once, when the window system first
// reports the frame: without that, a window saved with a frame would grow by
// the frame at every run.
void ApplyPlace(QWidget *window, const TWinPlace &place);

// Only the position (X, Y when >= 0), fitted to the screen as above: the
// control panel has a fixed size.
void ApplyPos(QWidget *window, const TWinPlace &place);
