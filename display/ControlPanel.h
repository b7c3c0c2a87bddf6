// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the animation window needs of the floating control panel. The panel
// lives in a folder above this one, so it implements this and the program
// wires the two single instances together at start-up.

#include "GasWindow.h"

class QWidget;

class ControlPanel {
public:
    virtual ~ControlPanel() = default;
    virtual QWidget *PanelWindow() = 0;
    // Shows the panel (its show handler sets ControlShown, the sticky buttons
    // and the attachment) / closes it (its close handler clears ControlShown).
    virtual void ShowPanel() = 0;
    virtual void ClosePanel() = 0;
    // Mapped again by the window manager after it had counted as hidden:
    // counts as shown (ControlShown, the sticky buttons) where it stands.
    virtual void ShownAgain() = 0;
    // Selects an entry of one of the three lists without running its handler.
    virtual void SelectListItem(GasList list, int index) = 0;
    // Flips the counter button and runs its click handler.
    virtual void ToggleCounterButton() = 0;
    // Flips the full-screen button without running its handler.
    virtual void FlipFullScreenButton() = 0;
    // Clicks the time-jump button.
    virtual void ClickBoostButton() = 0;
};
