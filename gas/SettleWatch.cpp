// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettleWatch.h"

#include "Collisions.h"
#include "GasState.h"

#include <algorithm>
#include <cmath>

namespace {
SettleWatch *Plugged = nullptr;
// |VY| of every molecule, sorted in part when the gas changes: fixed, so that
// a tick never allocates.
Extended Speeds[MaxMolecs];
} // namespace

void SetTickWatch(SettleWatch *watch) { Plugged = watch; }
SettleWatch *TickWatch() { return Plugged; }

std::int64_t SettleWatch::SpreadTicks()
{
    const std::int32_t height = MaxY - MinY;
    const std::int32_t n = std::min(NbMolecs, MaxMolecs);
    if (height <= 0 || n <= 0)
        return 0;
    for (std::int32_t i = 0; i < n; ++i)
        Speeds[i] = ext::Fabs(Molecs[i + 1].VY);
    // The tenth slowest: index n / 10, the slowest of fewer than 10.
    Extended *tenth = Speeds + n / 10;
    std::nth_element(Speeds, tenth, Speeds + n);
    const Extended q = std::max(*tenth, ext::Fabs(static_cast<Extended>(MolecSpeed)) / 5);
    if (!(q > 0))
        return 0;  // a gas standing still never spreads: nothing to wait for
    const double plain = double(SpreadRounds * Extended(2) * height / q);
    if (!CollisionsFlag)
        return std::int64_t(std::ceil(plain));
    Extended speeds = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
        speeds += ext::Sqrt(vx * vx + vy * vy);
    }
    const double mean = double(speeds / n);
    const double area = double(BoxRight - BoxLeft) * (PistonY - BoxTop);
    const double rate = n / area * CollisionDiameter() * std::sqrt(2.0) * mean;  // collisions per tick
    if (!(rate > 0))
        return std::int64_t(std::ceil(plain));
    const double colliding = CollisionRounds / rate + 2.0 * height / mean;
    return std::int64_t(std::ceil(std::min(plain, colliding)));
}

SettleWatch::SettleWatch() : FSpreadAt(SpreadTicks()), FLayout(Current()) {}

SettleWatch::Layout SettleWatch::Current()
{
    return {NbMolecs, MolecRadius, MinX, MaxX, MinY, MaxY, BoxLeft, BoxRight, BoxTop, PistonY,
            MolecsCreated, static_cast<Extended>(MolecSpeed), CollisionsFlag};
}

void SettleWatch::Sample()
{
    ++FTicks;
    Look();
}

void SettleWatch::Look()
{
    const Layout now = Current();
    const Layout &was = FLayout;
    const bool sameBox = now.Radius == was.Radius && now.MinX == was.MinX && now.MaxX == was.MaxX &&
                         now.MinY == was.MinY && now.MaxY == was.MaxY && now.Left == was.Left &&
                         now.Right == was.Right && now.Top == was.Top && now.Piston == was.Piston;
    // Molecules added are the only ones created: none was drawn anew.
    const bool onlyAdded = now.Created - was.Created == std::uint64_t(std::max(0, now.Count - was.Count));
    if (sameBox && onlyAdded && now.Count == was.Count && now.Speed == was.Speed && now.Collide == was.Collide)
        return;
    if (now.Collide != was.Collide) {
        FSpreadAt = FTicks + SpreadTicks();
        ++FDisturbances;
        FLayout = now;
        return;
    }
    if (sameBox && onlyAdded && now.Speed == was.Speed) {
        // Molecules added or removed: the others are where they were.
    } else if (sameBox && onlyAdded && now.Count == was.Count && was.Speed > 0 && now.Speed > 0) {
        // Every velocity scaled: a spread gas stays spread, a spreading one
        // gets there in old / new of the time left.
        const std::int64_t left = TicksLeft();
        FSpreadAt = FTicks + std::int64_t(std::ceil(double(left * was.Speed / now.Speed)));
    } else {
        FSpreadAt = FTicks + SpreadTicks();
        ++FDisturbances;
    }
    FLayout = now;
}
