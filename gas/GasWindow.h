// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the gas model asks of the animation window around a change: the model
// decides when, the window knows how. The animation window implements it;
// until one is plugged in the calls do nothing.

#include <cstdint>

enum class GasList { Count, Size, Speed };

class GasWindow {
public:
    virtual ~GasWindow() = default;
    virtual void StopTimer() = 0;
    virtual void StartTimer() = 0;
    // Rebuilds the sprites at 2 * MolecRadius px and ends with ComputeBounds().
    virtual void ScaleSprites() = 0;
    // Renders the current state and shows it.
    virtual void DrawScene() = 0;
    // Selects entry index of the panel's list without running its change handler.
    virtual void SelectListItem(GasList list, std::int32_t index) = 0;
    virtual void SetCounterMax(std::int32_t max) = 0;
    virtual void SetCounterPosition(std::int32_t position) = 0;
    virtual void Beep() = 0;
};

// nullptr plugs the do-nothing window back in. Not owned.
void SetGasWindow(GasWindow *window);
GasWindow &TheGasWindow();
