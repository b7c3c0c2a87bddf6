// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureRow.h"

#include "GasState.h"
#include "KineticTheory.h"

MeasureRow CurrentRow(const RateMeasure &measure)
{
    MeasureRow row;
    row.Volume = GasVolume();
    row.Width = BoxRight - BoxLeft;
    row.Count = NbMolecs;
    row.Speed = int(MolecSpeed.Load() + 0.5);
    row.Radius = MolecRadius;
    row.Rate = measure.Rate;
    row.Sigma = measure.Sigma;
    row.Prediction = measure.Prediction;
    row.Seconds = double(measure.Ticks) / TicksPerSecond;
    row.Impacts = std::int64_t(measure.Impacts);
    row.Collisions = measure.Collisions;
    row.Temperature = Temperature();
    const double area = ReachArea();
    row.PressureTheory = area > 0 ? NbMolecs * BoltzmannScale * row.Temperature / area : MeasureRow::None;
    if (measure.Ticks > 0) {
        row.Pressure = measure.Pressure;
        row.PressureSigma = measure.PressureSigma;
        row.Momentum = double(measure.Momentum);
        row.Z = measure.Pressure / row.PressureTheory;
        row.ZSigma = measure.PressureSigma / row.PressureTheory;
    }
    return row;
}
