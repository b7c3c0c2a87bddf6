// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The molecule sprites: two overlapping shaded spheres seen in four
// orientations, as 4-bit colour frames and 1-bit masks.

#include "Raster.h"

enum class Species { Oxygen, Nitrogen };

// The 16 entries of a colour frame: 0 white (the transparent ground), 1..13
// the species' shades from dark to bright, 14 and 15 white.
std::vector<Rgb> MoleculePalette(Species species);
// Frame 1..4: the axis turned counter-clockwise by 0, 45, 90, 135 degrees.
IndexedImage MoleculeFrame(Species species, int frame);
// White (bit 1) exactly on the non-white pixels of the frame of that number.
IndexedImage MoleculeMask(int frame);

// Light on a molecule whose axis is horizontal: (a, b) in units of the
// sphere radius from the pair's centre, a to the right, b upward; spheres
// centred at a = -gap/2 and a = +gap/2. Returns -1 outside the pair, else
// 0 (darkest) .. 1 (brightest). Other pictures draw molecules with it too.
double MoleculeLight(double a, double b, double gap);
// Centre distance over sphere radius of the sprites (28 px for 35.5 px).
constexpr double MoleculeGap = 28.0 / 35.5;
