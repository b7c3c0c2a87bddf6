// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves of one tick (StepMolecs without the collisions and the counters):
// every molecule steps by its velocity, turning round at the bounds of its
// range; the top wall's impacts are counted with their momentum. A template
// on the extended arithmetic E (Extended, or the other form where this
// machine has both), so that the software form can be measured, and
// checked, beside the x87 one in the same program.

#include "Collisions.h"
#include "GasState.h"

#include <cstdint>

template <class E>
struct TopWallImpacts {
    std::int32_t Count = 0;
    E Momentum = 0;  // sum of 2 m |VY|, u px per tick
    E Squares = 0;   // sum of their squares
};

template <class E>
[[gnu::always_inline]] inline TopWallImpacts<E> MoveMolecs()
{
    // Bounds are whole numbers, so comparing order keys is comparing values.
    const std::int64_t minX = Real48(MinX).OrderKey(), maxX = Real48(MaxX).OrderKey();
    const std::int64_t minY = Real48(MinY).OrderKey(), maxY = Real48(MaxY).OrderKey();
    TopWallImpacts<E> top;
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        TMolec &m = Molecs[i];
        m.Phase = std::uint8_t((m.Phase + 1) & 3);
        // The trial position is the new position unless the velocity turns:
        // then the molecule steps back from where it stood.
        const Real48 nx = Real48::Sum<E>(m.X, m.VX);
        const Real48 ny = Real48::Sum<E>(m.Y, m.VY);
        const std::int64_t kx = nx.OrderKey(), ky = ny.OrderKey();
        if (kx < minX || kx > maxX) {
            m.VX = m.VX.Negated();
            m.X = Real48::Sum<E>(m.X, m.VX);
        } else {
            m.X = nx;
        }
        if (ky < minY || ky > maxY) {
            if (ky < minY) {  // only the top wall counts
                ++top.Count;
                const E p = 2 * MolecMass<E>(i) * ext::Fabs(m.VY.LoadAs<E>());
                top.Momentum += p;
                top.Squares += p * p;
            }
            m.VY = m.VY.Negated();
            m.Y = Real48::Sum<E>(m.Y, m.VY);
        } else {
            m.Y = ny;
        }
    }
    return top;
}
