// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pressure and temperature of the gas in the program's own units.
//
// Units: mass in u (nitrogen 28, oxygen 32), length in px, time in seconds
// of the gas (20 ticks, see TicksPerSecond). In two dimensions a molecule
// has two degrees of freedom of translation, so
//   k T = <1/2 m v^2>,
// with k = BoltzmannScale u px^2 s^-2 K^-1: a value fixed once so that the
// gas the program starts with (speed 5 px per tick, the drawn population)
// reads about 300 K. Pressure is the momentum the top wall receives per
// second and per px of the length the centres reach on it:
//   P = (u px / s) / (s px) = u s^-2,
// so that an ideal gas has P A = N k T, A the area the centres reach.
//
// Both read the gas and change nothing.

#include "Extended.h"

#include <cstdint>

constexpr double BoltzmannScale = 280;  // u px^2 s^-2 K^-1

// Sum of 1/2 m v^2 over molecules first..last (1-based, inclusive),
// u px^2 per tick^2.
Extended KineticEnergy(std::int32_t first, std::int32_t last);
// k T / BoltzmannScale of molecules first..last, K; NaN for none.
double TemperatureOf(std::int32_t first, std::int32_t last);
// The whole gas, both species, K; NaN without molecules.
double Temperature();

// The length of the top wall the centres reach, MaxX - MinX, and the area
// they reach, (MaxX - MinX) (MaxY - MinY), px and px^2; 0 when inverted.
double ReachLength();
double ReachArea();

// P in u s^-2 from momentum in u px per tick received over ticks by the
// length ReachLength(); NaN without ticks or length.
double PressureOf(Extended momentum, std::int64_t ticks);

// The two-dimensional Maxwell-Boltzmann density of speeds v (px/s) for a
// mass m (u) at temperature t (K): (m v / kT) exp(-m v^2 / 2kT), per px/s.
double MaxwellBoltzmann2D(double v, double mass, double t);
