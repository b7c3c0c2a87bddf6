#include "ImpactMeter.h"

#include "GasState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
ImpactMeter *Plugged = nullptr;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
} // namespace

void SetTickMeter(ImpactMeter *meter) { Plugged = meter; }
ImpactMeter *TickMeter() { return Plugged; }

double PredictedRate()
{
    const std::int32_t height = MaxY - MinY;
    if (height <= 0)
        return NoValue;
    long double sum = 0;
    for (std::int32_t i = 1; i <= NbMolecs; ++i)
        sum += fabsl(Molecs[i].VY);
    return double(sum / (2.0L * height) * TicksPerSecond);
}

double GasVolume() { return double(BoxRight - BoxLeft) * double(PistonY - BoxTop); }

ImpactMeter::ImpactMeter() : FSetup(Current()), FPrediction(PredictedRate())
{
    FTotals[0] = ImpactTotal;
    FPredictions[0] = FPrediction;
}

ImpactMeter::Setup ImpactMeter::Current()
{
    return {NbMolecs, MolecRadius, MinX, MaxX, MinY, MaxY, BoxLeft, BoxRight, BoxTop, PistonY,
            MolecSpeed.OrderKey(), MolecsCreated};
}

void ImpactMeter::Sample()
{
    ++FSamples;
    const Setup now = Current();
    if (!(now == FSetup)) [[unlikely]] {
        FSetup = now;
        FPrediction = PredictedRate();
        FStart = FSamples - 1;
    }
    FTotals[FSamples & Mask] = ImpactTotal;
    FPredictions[FSamples & Mask] = FPrediction;
}

void ImpactMeter::Restart() { FStart = FSamples; }

std::int64_t ImpactMeter::MeasuredTicks() const { return std::min<std::int64_t>(FSamples - FStart, Capacity - 1); }

RateMeasure ImpactMeter::Measure(std::int64_t ticks) const
{
    RateMeasure m;
    m.Ticks = std::clamp<std::int64_t>(ticks, 0, MeasuredTicks());
    if (m.Ticks == 0) {
        m.Rate = m.Sigma = NoValue;
        return m;
    }
    m.Impacts = ImpactsBetween(FSamples - m.Ticks, FSamples);
    const double seconds = double(m.Ticks) / TicksPerSecond;
    m.Rate = double(m.Impacts) / seconds;
    m.Sigma = std::sqrt(double(m.Impacts)) / seconds;
    return m;
}

std::uint64_t ImpactMeter::ImpactsBetween(std::int64_t from, std::int64_t to) const
{
    return FTotals[to & Mask] - FTotals[from & Mask];
}

double ImpactMeter::PredictionAt(std::int64_t s) const { return FPredictions[s & Mask]; }
