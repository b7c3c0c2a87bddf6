// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettleWatch.h"

#include "GasState.h"

#include <algorithm>
#include <cmath>

namespace {
SettleWatch *Plugged = nullptr;
// |VY| of every molecule, sorted in part when the gas changes: fixed, so that
// a tick never allocates.
long double Speeds[MaxMolecs];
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
        Speeds[i] = fabsl(Molecs[i + 1].VY);
    // The tenth slowest: index n / 10, the slowest of fewer than 10.
    long double *tenth = Speeds + n / 10;
    std::nth_element(Speeds, tenth, Speeds + n);
    const long double q = std::max(*tenth, fabsl(static_cast<long double>(MolecSpeed)) / 5);
    if (!(q > 0))
        return 0;  // a gas standing still never spreads: nothing to wait for
    return std::int64_t(std::ceil(double(SpreadRounds * 2.0L * height / q)));
}

SettleWatch::SettleWatch() : FSpreadAt(SpreadTicks()), FLayout(Current()) {}

SettleWatch::Layout SettleWatch::Current()
{
    return {NbMolecs, MolecRadius, MinX, MaxX, MinY, MaxY, BoxLeft, BoxRight, BoxTop, PistonY,
            MolecsCreated, static_cast<long double>(MolecSpeed)};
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
    if (sameBox && onlyAdded && now.Count == was.Count && now.Speed == was.Speed)
        return;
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
