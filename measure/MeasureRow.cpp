// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasureRow.h"

#include "GasState.h"

MeasureRow CurrentRow(const RateMeasure &measure, double prediction)
{
    MeasureRow row;
    row.Volume = GasVolume();
    row.Width = BoxRight - BoxLeft;
    row.Count = NbMolecs;
    row.Speed = int(MolecSpeed.Load() + 0.5L);
    row.Radius = MolecRadius;
    row.Rate = measure.Rate;
    row.Sigma = measure.Sigma;
    row.Prediction = prediction;
    row.Seconds = double(measure.Ticks) / TicksPerSecond;
    row.Impacts = std::int64_t(measure.Impacts);
    return row;
}
