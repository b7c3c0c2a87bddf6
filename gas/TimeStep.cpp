// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeStep.h"

#include "Collisions.h"
#include "GasState.h"
#include "GasWindow.h"
#include "ImpactMeter.h"
#include "MoveMolecs.h"
#include "SettleWatch.h"

void StepMolecs()
{
    const TopWallImpacts<Extended> top = MoveMolecs<Extended>();
    if (CollisionsFlag)
        CollideMolecs();
    TopMomentumTotal += top.Momentum;
    TopMomentumSquares += top.Squares;
    // Modular: a hidden counter runs for hours and wraps past 2^31 - 1.
    ImpactCount = std::int32_t(std::uint32_t(ImpactCount) + std::uint32_t(top.Count));
    ImpactTotal += std::uint64_t(top.Count);
    if (ImpactMeter *meter = TickMeter())
        meter->Sample();
    if (SettleWatch *watch = TickWatch())
        watch->Sample();
    if (CounterFlag) {
        TheGasWindow().SetCounterPosition(ImpactCount);
        if (ImpactCount > ImpactMax)
            ImpactCount = 0;
    }
}

void SetImpactMax()
{
    ImpactMax = NbMolecs / 2;
    TheGasWindow().SetCounterMax(ImpactMax);
}

void TimeJump()
{
    GasWindow &w = TheGasWindow();
    w.StopTimer();
    for (int i = 0; i < TimeJumpTicks; ++i)
        StepMolecs();
    w.StartTimer();
    w.Beep();
}
