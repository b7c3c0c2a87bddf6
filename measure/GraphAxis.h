// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the graph of the measurement table puts in abscissa, and in ordinate.

#include "MeasureRow.h"

enum class GraphAxis { Volume, InverseVolume, Count, Speed, Temperature };
enum class GraphValue { Rate, Pressure };

// The ordinate of a row and its 1-sigma uncertainty: impacts per second, or
// the pressure in u s^-2.
inline double ValueOf(const MeasureRow &row, GraphValue value) { return value == GraphValue::Pressure ? row.Pressure : row.Rate; }
inline double SigmaOf(const MeasureRow &row, GraphValue value) { return value == GraphValue::Pressure ? row.PressureSigma : row.Sigma; }
