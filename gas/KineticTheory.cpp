// SPDX-License-Identifier: GPL-3.0-or-later
#include "KineticTheory.h"

#include "Collisions.h"
#include "GasState.h"
#include "ImpactMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Turns molecule velocities and wall momentum into temperature and pressure, and gives the
// matching speed distribution. Temperature averages KineticEnergy over the molecules; pressure
// divides momentum by time and ReachLength. Without molecules, ticks or length the result is NaN.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
}

Extended KineticEnergy(std::int32_t first, std::int32_t last)
{
    Extended sum = 0;
    for (std::int32_t i = std::max(first, 1); i <= std::min(last, NbMolecs); ++i) {
        const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
        sum += MolecMass(i) * (vx * vx + vy * vy) / 2;
    }
    return sum;
}

double TemperatureOf(std::int32_t first, std::int32_t last)
{
    const std::int32_t n = std::min(last, NbMolecs) - std::max(first, 1) + 1;
    if (n <= 0)
        return Nan;
    const Extended perTick = KineticEnergy(first, last) / n;
    return double(perTick * TicksPerSecond * TicksPerSecond / BoltzmannScale);
}

double Temperature() { return TemperatureOf(1, NbMolecs); }

double ReachLength() { return std::max(0, MaxX - MinX); }

double ReachArea() { return ReachLength() * std::max(0, MaxY - MinY); }

double PressureOf(Extended momentum, std::int64_t ticks)
{
    const double length = ReachLength();
    if (ticks <= 0 || length <= 0)
        return Nan;
    // u px per tick over ticks: times 20 for per second, and the ticks are
    // ticks / 20 seconds.
    return double(momentum * TicksPerSecond * TicksPerSecond / (ticks * length));
}

double MaxwellBoltzmann2D(double v, double mass, double t)
{
    // Written as a negation so that a NaN temperature, from a gas without molecules, also gives 0.
    if (!(t > 0) || v < 0)
        return 0;
    const double kt = BoltzmannScale * t;
    return mass * v / kt * std::exp(-mass * v * v / (2 * kt));
}
