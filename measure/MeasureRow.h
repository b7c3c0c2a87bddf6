// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the measurement table: the gas as it was and the rate measured.

#include "ImpactMeter.h"

#include <limits>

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

    // Pressure on the top wall over the same Seconds, u s^-2 (see
    // KineticTheory.h), its 1-sigma uncertainty, and the ideal gas's
    // N k T / A (A the area the centres reach). Temperature, K: exact, a sum
    // over every molecule. Z = P A / (N k T), 1 for an ideal gas, and its
    // uncertainty (P's; T and A have none). Momentum: what the top wall
    // received over Seconds, u px per tick (P = Momentum * 20^2 / (ticks *
    // (Width - 2 Radius))). NaN in a row kept before these were measured.
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    double Pressure = None;
    double PressureSigma = None;
    double PressureTheory = None;
    double Temperature = None;
    double Z = None;
    double ZSigma = None;
    double Momentum = None;
    bool Collisions = false;  // the molecules collided with each other

    bool Marked() const { return !Spread || Seconds < Asked; }
    double RateTimesVolume() const { return Rate * Volume; }
    // The pressure one impact makes over Seconds, u s^-2: what a reading
    // states when its sigma is 0 (see StatedSigma). The mean impulse of the
    // impacts counted; without any, the ideal gas's per impact predicted.
    double PressureStep() const
    {
        return Impacts > 0 ? Pressure / double(Impacts) : PressureTheory / (Prediction * Seconds);
    }
};

// The gas as it is now with this measurement.
MeasureRow CurrentRow(const RateMeasure &measure);
