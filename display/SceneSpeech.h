// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The scene said in words, for a screen reader: "50 molécules, piston à
// 80 %, 4,2 chocs par seconde, en pause". The rate is the model's own for
// the gas as it stands (impacts per second on the top wall: the orbits'
// without collisions, kinetic theory's with them), not a count over the
// last ticks, so the words change when the gas does and not at every tick.
// It is left out while the box is not laid out.

#include <QString>

// Impacts per second on the top wall, one decimal, French: "4,2 chocs",
// "1,5 choc".
QString RateWords(double rate);
// The whole text, from the gas state, PCPiston and ScenePaused.
QString SceneStateText();
