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

    double RateTimesVolume() const { return Rate * Volume; }
};

// The gas as it is now with this measurement and prediction.
MeasureRow CurrentRow(const RateMeasure &measure, double prediction);
