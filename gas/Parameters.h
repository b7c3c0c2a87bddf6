// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The count, size and speed the user picks by table index. Each operation
// stops the animation timer, changes the model, redraws and restarts the
// timer through the animation window (GasWindow), so no tick runs mid-change.

#include <cstdint>

// Clamp the index into its table (0..15, 0..15, 0..10), store it in the
// setting, select the panel's list entry, then apply the table value.
void SetNbIndex(std::int32_t index);
void SetSizeIndex(std::int32_t index);
void SetSpeedIndex(std::int32_t index);

// Apply a table value; only the index operations call them.
void SetMolecCount(std::int32_t count);   // adds or drops molecules at the end
void SetMolecSize(std::int32_t radius);   // rescales sprites, clamps centres; the piston is not re-applied
void SetMolecSpeed(std::int32_t speed);   // rescales every velocity by new / old, clamps centres
