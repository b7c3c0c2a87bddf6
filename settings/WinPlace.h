// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window's placement as the settings keep it.

#include <cstdint>

struct TWinPlace {
    std::int32_t X;  // left edge of the outer frame, screen pixels
    std::int32_t Y;  // top edge of the outer frame, screen pixels
    std::int32_t W;  // outer width, pixels
    std::int32_t H;  // outer height, pixels
    bool Maxis;      // the window was maximised

    friend bool operator==(const TWinPlace &, const TWinPlace &) = default;
};

// What a window gets when nothing is stored for it.
constexpr TWinPlace DefaultPlace{1, 1, 510, 400, false};
