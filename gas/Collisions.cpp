// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool CollisionsFlag = false;
std::uint64_t CollisionTotal = 0;

namespace {

constexpr int MaxCells = 4096;

// Pairs are pushed a thousandth of a pixel beyond touching: the 6-byte
// rounding of the new places cannot leave them overlapping by a hair, and a
// chain of pushes ends in a few passes instead of creeping on.
constexpr double Slack = 1e-3;

// The tick's working copy: centres and velocities as doubles, exact copies
// of the 6-byte values until changed, written back once at the end. A
// molecule's velocity is read when it first meets another (Met == Stamp).
double Px[MaxMolecs + 1], Py[MaxMolecs + 1], Vx[MaxMolecs + 1], Vy[MaxMolecs + 1];
std::uint32_t Met[MaxMolecs + 1], Stamp = 0;
bool Pushed[MaxMolecs + 1], Turned[MaxMolecs + 1];
// The grid: molecule numbers cell by cell, with their centres beside them
// (kept up to date as molecules are pushed) so that the search reads memory
// in order. Cell c holds places CellStart[c] .. CellStart[c + 1] - 1; a
// molecule pushed out of its cell stays listed in it until the grid is
// filled again.
std::int32_t CellOf[MaxMolecs + 1], RowOf[MaxMolecs + 1], ColOf[MaxMolecs + 1], PlaceOf[MaxMolecs + 1];
std::int32_t ByCell[MaxMolecs];
// The centres beside them as floats, with Room places past the last
// molecule, so that the search looks at a whole window of places at once,
// without a branch per place (the places past the last are far away).
constexpr int Room = 8;
float CellX[MaxMolecs + Room], CellY[MaxMolecs + Room];
std::int32_t CellStart[MaxCells + 1];
// The molecules pushed at the last pass and at this one.
std::int32_t Moved[MaxMolecs], MovedNext[MaxMolecs];
std::int32_t MovedCount = 0, MovedNextCount = 0;
bool MovedMark[MaxMolecs + 1];
// Molecules pushed out of the cell the grid lists them in, this tick.
std::int32_t Strays[MaxMolecs];
std::int32_t StrayCount = 0;
bool Stray[MaxMolecs + 1];
constexpr int MaxStrays = 16;
double Depth = 0;  // overlap found at this pass, px

struct Grid {
    double Left = 0, Top = 0, Size = 1, Inverse = 1;
    std::int32_t Cols = 1, Rows = 1;
};
Grid TheGrid;

void PlanGrid(double diameter)
{
    const double width = std::max(1, BoxRight - BoxLeft), height = std::max(1, PistonY - BoxTop);
    // About one molecule per cell: fewer cells than molecules would compare
    // more pairs, more would cost more to clear.
    double size = std::max({diameter, std::sqrt(width * height / std::max(1, NbMolecs)), 1.0});
    size = std::max(size, std::sqrt(width * height / MaxCells) * 1.01);
    Grid g;
    g.Left = BoxLeft;
    g.Top = BoxTop;
    g.Size = size;
    g.Inverse = 1 / size;
    g.Cols = std::clamp(std::int32_t(width / size) + 1, 1, MaxCells);
    g.Rows = std::clamp(std::int32_t(height / size) + 1, 1, MaxCells / g.Cols);
    TheGrid = g;
}

inline std::int32_t ColAt(double x)
{
    return std::clamp(std::int32_t((x - TheGrid.Left) * TheGrid.Inverse), 0, TheGrid.Cols - 1);
}

inline std::int32_t RowAt(double y)
{
    return std::clamp(std::int32_t((y - TheGrid.Top) * TheGrid.Inverse), 0, TheGrid.Rows - 1);
}

inline void KeepInRange(std::int32_t i)
{
    // As ClampMolecs does: the lower bound first.
    if (Px[i] < MinX)
        Px[i] = MinX;
    else if (Px[i] > MaxX)
        Px[i] = MaxX;
    if (Py[i] < MinY)
        Py[i] = MinY;
    else if (Py[i] > MaxY)
        Py[i] = MaxY;
}

// Lists every molecule in its cell. At the tick's start (take), first takes
// every centre from the gas, into the range: a molecule faster than half the
// range's height can step back from a wall past the other one (the plain
// step does that only in a range shorter than two steps, but bounces make
// some molecules that fast).
void FillGrid(bool take)
{
    const Grid &g = TheGrid;
    const std::int32_t cells = g.Cols * g.Rows;
    std::fill(CellStart, CellStart + cells + 1, 0);
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        if (take) {
            const double x = Molecs[i].X.ToDouble(), y = Molecs[i].Y.ToDouble();
            Px[i] = x;
            Py[i] = y;
            KeepInRange(i);
            Pushed[i] = Px[i] != x || Py[i] != y;
            Turned[i] = false;
        }
        const std::int32_t row = RowAt(Py[i]), col = ColAt(Px[i]);
        const std::int32_t c = row * g.Cols + col;
        RowOf[i] = row;
        ColOf[i] = col;
        CellOf[i] = c;
        ++CellStart[c];
    }
    // Running sums: each cell's end; placing from the back brings each down
    // to the cell's start and keeps the molecules' order within it.
    for (std::int32_t c = 1; c < cells; ++c)
        CellStart[c] += CellStart[c - 1];
    CellStart[cells] = NbMolecs;
    for (std::int32_t i = NbMolecs; i >= 1; --i) {
        const std::int32_t place = --CellStart[CellOf[i]];
        ByCell[place] = i;
        PlaceOf[i] = place;
        CellX[place] = float(Px[i]);
        CellY[place] = float(Py[i]);
    }
    std::fill(CellX + NbMolecs, CellX + NbMolecs + Room, -1e9f);
    std::fill(CellY + NbMolecs, CellY + NbMolecs + Room, -1e9f);
}


void Meet(std::int32_t i)
{
    if (Met[i] != Stamp) {
        Met[i] = Stamp;
        Vx[i] = Molecs[i].VX.ToDouble();
        Vy[i] = Molecs[i].VY.ToDouble();
    }
}

void NoteMoved(std::int32_t i)
{
    Pushed[i] = true;
    CellX[PlaceOf[i]] = float(Px[i]);
    CellY[PlaceOf[i]] = float(Py[i]);
    if (!MovedMark[i]) {
        MovedMark[i] = true;
        MovedNext[MovedNextCount++] = i;
    }
}

// The bounce of Bounce, in any real type.
template <class R>
bool BounceVelocities(R &vax, R &vay, R &vbx, R &vby, R ma, R mb, R dx, R dy)
{
    // Negative while the distance shrinks.
    const R closing = (vbx - vax) * dx + (vby - vay) * dy;
    if (!(closing < 0))
        return false;
    // Each takes the other's share of twice the relative velocity along the
    // line of centres.
    const R k = 2 * closing / ((dx * dx + dy * dy) * (ma + mb));
    vax += k * mb * dx;
    vay += k * mb * dy;
    vbx -= k * ma * dx;
    vby -= k * ma * dy;
    return true;
}

// Molecules a and b, if they overlap (their centres as they are now): the
// bounce, then apart.
[[gnu::noinline]] void Touch(std::int32_t a, std::int32_t b, double diameter)
{
    if (a > b)  // handled the same whichever finds the pair
        std::swap(a, b);
    double dx = Px[b] - Px[a], dy = Py[b] - Py[a];
    const double d2 = dx * dx + dy * dy;
    if (d2 >= diameter * diameter)
        return;
    const double ma = double(MolecMass(a)), mb = double(MolecMass(b));
    Meet(a);
    Meet(b);
    if (d2 > 0 && BounceVelocities(Vx[a], Vy[a], Vx[b], Vy[b], ma, mb, dx, dy)) {
        ++CollisionTotal;
        Turned[a] = Turned[b] = true;
    }
    double d = std::sqrt(d2);
    Depth += diameter - d;
    if (d == 0) {  // one on the other: apart along x, the lower number leftward
        dx = 1;
        dy = 0;
        d = 1;
    }
    const double push = (diameter - std::sqrt(d2) + Slack) / d;
    const double sa = mb / (ma + mb) * push, sb = ma / (ma + mb) * push;
    Px[a] -= dx * sa;
    Py[a] -= dy * sa;
    Px[b] += dx * sb;
    Py[b] += dy * sb;
    KeepInRange(a);
    KeepInRange(b);
    // A wall that held one back leaves the rest of the way to the other.
    const double ex = Px[b] - Px[a], ey = Py[b] - Py[a];
    const double e2 = ex * ex + ey * ey;
    if (e2 < diameter * diameter && e2 > 0) {
        const double e = std::sqrt(e2);
        const double rest = (diameter - e + Slack) / e;
        const double ax = Px[a], ay = Py[a];
        Px[a] -= ex * rest;
        Py[a] -= ey * rest;
        KeepInRange(a);
        if (Px[a] == ax && Py[a] == ay) {
            Px[b] += ex * rest;
            Py[b] += ey * rest;
            KeepInRange(b);
        }
    }
    NoteMoved(a);
    NoteMoved(b);
}

// Molecule a (at place p of the grid, centre x, y) against the places
// from .. to - 1: a cheap look at the grid's copy of the centres first.
// Four lanes at a time where the processor has them (GCC and Clang vectors).
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));

// Bit k set where lane k of a comparison's result is true (all ones).
inline unsigned Bits(Ints4 lanes)
{
#if defined(__SSE2__)
    return unsigned(_mm_movemask_ps(_mm_castsi128_ps(__m128i(lanes))));
#else
    const Ints4 hit = lanes & Ints4{1, 2, 4, 8};
    return unsigned(hit[0] | hit[1] | hit[2] | hit[3]);
#endif
}

template <int Window>
inline void TouchRange(std::int32_t a, double x, double y, std::int32_t from, std::int32_t to, double diameter)
{
    // A little wide: the float centres are within a thousandth of a pixel
    // of the true ones, and Touch looks again at the pair exactly.
    const float limit = float((diameter + 0.01) * (diameter + 0.01));
    const float fx = float(x), fy = float(y);
    // Branch-free over a fixed window: the stretches are short, and a loop
    // of varying length mispredicts its end every time.
    unsigned near = 0;
    for (int k = 0; k < Window; k += 4) {
        Floats4 xs, ys;
        std::memcpy(&xs, CellX + from + k, sizeof xs);
        std::memcpy(&ys, CellY + from + k, sizeof ys);
        const Floats4 dx = xs - fx, dy = ys - fy;
        near |= Bits(dx * dx + dy * dy < limit) << k;
    }
    const std::int32_t span = to - from;
    near &= span >= Window ? ~0u : (1u << std::max(span, 0)) - 1;
    while (near) {
        const std::int32_t q = from + __builtin_ctz(near);
        near &= near - 1;
        if (ByCell[q] != a)
            Touch(a, ByCell[q], diameter);
    }
    for (std::int32_t q = from + Window; q < to; ++q) {
        const float dx = CellX[q] - fx, dy = CellY[q] - fy;
        if (dx * dx + dy * dy < limit && ByCell[q] != a)
            Touch(a, ByCell[q], diameter);
    }
}

// Every pair once: each molecule with those after it in its row of cells up
// to the next cell, and with the three cells below; cells are numbered row
// by row, so each is one stretch of places. Taken molecule by molecule in
// the grid's order, so empty cells cost nothing. A molecule pushed
// meanwhile is looked at again at the next pass.
void TouchAll(double diameter)
{
    const Grid &g = TheGrid;
    for (std::int32_t p = 0; p < NbMolecs; ++p) {
        const std::int32_t a = ByCell[p];
        const std::int32_t c = CellOf[a], row = RowOf[a], col = ColOf[a];
        const double x = CellX[p], y = CellY[p];
        // About one molecule per cell: the rest of this cell and the next
        // hold one or two, the three below three.
        TouchRange<4>(a, x, y, p + 1, CellStart[std::min(c + 2, row * g.Cols + g.Cols)], diameter);
        if (row + 1 < g.Rows)
            TouchRange<8>(a, x, y, CellStart[c + g.Cols - (col > 0)], CellStart[c + g.Cols + 1 + (col + 1 < g.Cols)], diameter);
    }
}

// The molecules pushed at the last pass against everything around where
// they are now: the molecules listed in the nine cells around, and the
// strays, which a push took out of the cell they are listed in.
void TouchAround(double diameter)
{
    const Grid &g = TheGrid;
    const double limit = diameter * diameter;
    for (std::int32_t k = 0; k < MovedCount; ++k) {
        const std::int32_t a = Moved[k];
        const std::int32_t col = ColAt(Px[a]), row = RowAt(Py[a]);
        for (std::int32_t nr = std::max(0, row - 1); nr <= std::min(g.Rows - 1, row + 1); ++nr) {
            const std::int32_t first = nr * g.Cols + std::max(0, col - 1), last = nr * g.Cols + std::min(g.Cols - 1, col + 1);
            TouchRange<8>(a, Px[a], Py[a], CellStart[first], CellStart[last + 1], diameter);
        }
        for (std::int32_t j = 0; j < StrayCount; ++j) {
            const std::int32_t b = Strays[j];
            const double dx = Px[b] - Px[a], dy = Py[b] - Py[a];
            if (dx * dx + dy * dy < limit && b != a)
                Touch(a, b, diameter);
        }
    }
}

void ForgetStrays()
{
    for (std::int32_t k = 0; k < StrayCount; ++k)
        Stray[Strays[k]] = false;
    StrayCount = 0;
}

// Lists the molecules pushed at the last pass that left their cell; when
// they are many, every molecule moved looking at each would cost more than
// filling the grid again.
void FindStrays()
{
    for (std::int32_t k = 0; k < MovedCount; ++k) {
        const std::int32_t i = Moved[k];
        if (!Stray[i] && (RowAt(Py[i]) != RowOf[i] || ColAt(Px[i]) != ColOf[i])) {
            Stray[i] = true;
            Strays[StrayCount++] = i;
        }
    }
    if (StrayCount > MaxStrays) {
        ForgetStrays();
        FillGrid(false);
    }
}

void StartPass()
{
    for (std::int32_t k = 0; k < MovedNextCount; ++k)
        MovedMark[MovedNext[k]] = false;
    std::copy(MovedNext, MovedNext + MovedNextCount, Moved);
    MovedCount = MovedNextCount;
    MovedNextCount = 0;
    Depth = 0;
}

} // namespace

double CollisionDiameter()
{
    const double area = double(std::max(1, BoxRight - BoxLeft)) * std::max(1, PistonY - BoxTop);
    const double fill = NbMolecs * std::numbers::pi * MolecRadius * MolecRadius / area;
    const double diameter = 2.0 * MolecRadius;
    return fill > MaxFill ? diameter * std::sqrt(MaxFill / fill) : diameter;
}

bool Bounce(TMolec &a, Extended ma, TMolec &b, Extended mb, Extended dx, Extended dy)
{
    Extended vax = a.VX, vay = a.VY, vbx = b.VX, vby = b.VY;
    if (!BounceVelocities(vax, vay, vbx, vby, ma, mb, dx, dy))
        return false;
    a.VX = vax;
    a.VY = vay;
    b.VX = vbx;
    b.VY = vby;
    return true;
}

void CollideMolecs()
{
    if (NbMolecs < 2 || MolecRadius <= 0)
        return;
    const double diameter = CollisionDiameter();
    if (++Stamp == 0) {  // wrapped: no molecule may look met already
        std::fill(std::begin(Met), std::end(Met), 0);
        Stamp = 1;
    }
    PlanGrid(diameter);
    FillGrid(true);
    MovedNextCount = 0;
    Depth = 0;
    TouchAll(diameter);
    // Each pass looks again around what the last one pushed. A gas that
    // fits settles in a few; the rest of a chain of pushes that stops making
    // progress waits for the next tick. A gas too crowded to fit is pushed
    // once a tick: more would not part it.
    const int passes = diameter < 2.0 * MolecRadius ? 1 : SeparationPasses;
    for (int pass = 1; pass < passes && MovedNextCount > 0; ++pass) {
        const double before = Depth;
        StartPass();
        FindStrays();
        TouchAround(diameter);
        if (Depth > before * Progress)
            break;
    }
    for (std::int32_t k = 0; k < MovedNextCount; ++k)
        MovedMark[MovedNext[k]] = false;
    MovedNextCount = 0;
    ForgetStrays();
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        TMolec &m = Molecs[i];
        if (Pushed[i]) {
            m.X = Px[i];
            m.Y = Py[i];
        }
        if (Turned[i]) {
            m.VX = Vx[i];
            m.VY = Vy[i];
        }
    }
}
