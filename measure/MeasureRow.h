// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the measurement table: the gas as it was and the rate measured.

#include "ImpactMeter.h"

struct MeasureRow {
    double Volume = 0;      // inner width x inner height, px^2
    double Width = 0;       // inner width, px: the excluded volume is Width * 2 * Radius
    int Count = 0;          // molecules
    int Speed = 0;          // nominal speed, px per tick
    int Radius = 0;         // px
    double Rate = 0;        // impacts per second on the top wall
    double Sigma = 0;       // its 1-sigma uncertainty
    double Prediction = 0;  // kinetic theory's rate; NaN when the box has no height
    double Seconds = 0;     // length of the measurement
    // Impacts counted over Seconds (Rate = Impacts / Seconds): with Width
    // and Radius, what a spreadsheet needs to redo the fits.
    std::int64_t Impacts = 0;
    // The duration asked, s (0: none asked), and whether the gas had spread
    // again since its last change before the measurement began. A row that
    // missed either is marked in the table and starts out of the fits.
    double Asked = 0;
    bool Spread = true;
    bool InFit = true;      // used by the fits; the teacher's choice, by a tick in the table

    bool Marked() const { return !Spread || Seconds < Asked; }
    double RateTimesVolume() const { return Rate * Volume; }
};

// The gas as it is now with this measurement and prediction.
MeasureRow CurrentRow(const RateMeasure &measure, double prediction);
