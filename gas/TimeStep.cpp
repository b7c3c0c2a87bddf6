// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeStep.h"

#include "Collisions.h"
#include "GasState.h"
#include "GasWindow.h"
#include "ImpactMeter.h"
#include "SettleWatch.h"

#include <cmath>

void StepMolecs()
{
    // Bounds are whole numbers, so comparing order keys is comparing values.
    const std::int64_t minX = Real48(MinX).OrderKey(), maxX = Real48(MaxX).OrderKey();
    const std::int64_t minY = Real48(MinY).OrderKey(), maxY = Real48(MaxY).OrderKey();
    std::int32_t impacts = 0;
    Extended momentum = 0, squares = 0;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        TMolec &m = Molecs[i];
        m.Phase = std::uint8_t((m.Phase + 1) & 3);
        // The trial position is the new position unless the velocity turns:
        // then the molecule steps back from where it stood.
        const Real48 nx = Real48::Sum(m.X, m.VX);
        const Real48 ny = Real48::Sum(m.Y, m.VY);
        const std::int64_t kx = nx.OrderKey(), ky = ny.OrderKey();
        if (kx < minX || kx > maxX) {
            m.VX = m.VX.Negated();
            m.X = Real48::Sum(m.X, m.VX);
        } else {
            m.X = nx;
        }
        if (ky < minY || ky > maxY) {
            if (ky < minY) {  // only the top wall counts
                ++impacts;
                const Extended p = 2 * MolecMass(i) * ext::Fabs(m.VY.Load());
                momentum += p;
                squares += p * p;
            }
            m.VY = m.VY.Negated();
            m.Y = Real48::Sum(m.Y, m.VY);
        } else {
            m.Y = ny;
        }
    }
    if (CollisionsFlag)
        CollideMolecs();
    TopMomentumTotal += momentum;
    TopMomentumSquares += squares;
    // Modular: a hidden counter runs for hours and wraps past 2^31 - 1.
    ImpactCount = std::int32_t(std::uint32_t(ImpactCount) + std::uint32_t(impacts));
    ImpactTotal += std::uint64_t(impacts);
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
