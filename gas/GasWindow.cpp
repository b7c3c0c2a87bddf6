// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasWindow.h"

#include "GasState.h"

namespace {
// Stands in until the animation window plugs itself in; keeps the one promise
// the model relies on, that rescaling the sprites leaves the bounds current.
class NoWindow final : public GasWindow {
public:
    void StopTimer() override {}
    void StartTimer() override {}
    void ScaleSprites() override { ComputeBounds(); }
    void DrawScene() override {}
    void SelectListItem(GasList, std::int32_t) override {}
    void SetCounterMax(std::int32_t) override {}
    void SetCounterPosition(std::int32_t) override {}
    void Beep() override {}
};
NoWindow Nothing;
GasWindow *Current = &Nothing;
} // namespace

void SetGasWindow(GasWindow *window) { Current = window ? window : &Nothing; }
GasWindow &TheGasWindow() { return *Current; }
