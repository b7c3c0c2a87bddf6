// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"

#include <algorithm>
#include <cmath>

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
std::int32_t CellOf[MaxMolecs + 1], PlaceOf[MaxMolecs + 1];
std::int32_t ByCell[MaxMolecs];
double CellX[MaxMolecs], CellY[MaxMolecs];
std::int32_t CellStart[MaxCells + 1];
// The molecules pushed at the last pass and at this one.
std::int32_t Moved[MaxMolecs], MovedNext[MaxMolecs];
std::int32_t MovedCount = 0, MovedNextCount = 0;
bool MovedMark[MaxMolecs + 1];
double Depth = 0;  // overlap found at this pass, px

struct Grid {
    double Left = 0, Top = 0, Size = 1;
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
    g.Cols = std::clamp(std::int32_t(width / size) + 1, 1, MaxCells);
    g.Rows = std::clamp(std::int32_t(height / size) + 1, 1, MaxCells / g.Cols);
    TheGrid = g;
}

std::int32_t CellAt(double x, double y)
{
    const Grid &g = TheGrid;
    const double inv = 1.0 / g.Size;
    const auto col = std::clamp(std::int32_t((x - g.Left) * inv), 0, g.Cols - 1);
    const auto row = std::clamp(std::int32_t((y - g.Top) * inv), 0, g.Rows - 1);
    return row * g.Cols + col;
}

void FillGrid()
{
    const Grid &g = TheGrid;
    const std::int32_t cells = g.Cols * g.Rows;
    std::fill(CellStart, CellStart + cells + 1, 0);
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        const std::int32_t c = CellAt(Px[i], Py[i]);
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
        CellX[place] = Px[i];
        CellY[place] = Py[i];
    }
}

void KeepInRange(std::int32_t i)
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
    CellX[PlaceOf[i]] = Px[i];
    CellY[PlaceOf[i]] = Py[i];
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
void Touch(std::int32_t a, std::int32_t b, double diameter)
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
inline void TouchRange(std::int32_t a, double x, double y, std::int32_t from, std::int32_t to, double diameter)
{
    const double limit = diameter * diameter;
    for (std::int32_t q = from; q < to; ++q) {
        const double dx = CellX[q] - x, dy = CellY[q] - y;
        if (dx * dx + dy * dy < limit && ByCell[q] != a)
            Touch(a, ByCell[q], diameter);
    }
}

// Every pair once: each molecule with those after it in its row of cells up
// to the next cell, and with the three cells below; cells are numbered row
// by row, so each is one stretch of places. A molecule pushed meanwhile is
// looked at again at the next pass.
void TouchAll(double diameter)
{
    const Grid &g = TheGrid;
    for (std::int32_t row = 0; row < g.Rows; ++row) {
        const bool below = row + 1 < g.Rows;
        for (std::int32_t col = 0; col < g.Cols; ++col) {
            const std::int32_t c = row * g.Cols + col;
            const std::int32_t end = CellStart[std::min(c + 2, row * g.Cols + g.Cols)];
            const std::int32_t downFrom = below ? CellStart[c + g.Cols - (col > 0)] : 0;
            const std::int32_t downTo = below ? CellStart[c + g.Cols + 1 + (col + 1 < g.Cols)] : 0;
            for (std::int32_t p = CellStart[c]; p < CellStart[c + 1]; ++p) {
                const std::int32_t a = ByCell[p];
                const double x = CellX[p], y = CellY[p];
                TouchRange(a, x, y, p + 1, end, diameter);
                TouchRange(a, x, y, downFrom, downTo, diameter);
            }
        }
    }
}

// The molecules pushed at the last pass against everything around them.
void TouchAround(double diameter)
{
    const Grid &g = TheGrid;
    for (std::int32_t k = 0; k < MovedCount; ++k) {
        const std::int32_t a = Moved[k];
        const std::int32_t col = CellOf[a] % g.Cols, row = CellOf[a] / g.Cols;
        for (std::int32_t nr = std::max(0, row - 1); nr <= std::min(g.Rows - 1, row + 1); ++nr) {
            const std::int32_t first = nr * g.Cols + std::max(0, col - 1), last = nr * g.Cols + std::min(g.Cols - 1, col + 1);
            TouchRange(a, Px[a], Py[a], CellStart[first], CellStart[last + 1], diameter);
        }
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
    const double fill = NbMolecs * M_PI * MolecRadius * MolecRadius / area;
    const double diameter = 2.0 * MolecRadius;
    return fill > MaxFill ? diameter * std::sqrt(MaxFill / fill) : diameter;
}

bool Bounce(TMolec &a, long double ma, TMolec &b, long double mb, long double dx, long double dy)
{
    long double vax = a.VX, vay = a.VY, vbx = b.VX, vby = b.VY;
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
    // A molecule faster than half the range's height can step back from a
    // wall past the other one (the plain step does that only in a range
    // shorter than two steps; bounces make some molecules that fast): it
    // goes back onto the range's edge.
    for (std::int32_t i = 1; i <= NbMolecs; ++i) {
        Px[i] = Molecs[i].X.ToDouble();
        Py[i] = Molecs[i].Y.ToDouble();
        const double x = Px[i], y = Py[i];
        KeepInRange(i);
        Pushed[i] = Px[i] != x || Py[i] != y;
        Turned[i] = false;
    }
    PlanGrid(diameter);
    FillGrid();
    MovedNextCount = 0;
    Depth = 0;
    TouchAll(diameter);
    // Each pass looks again around what the last one pushed. A gas that
    // fits settles in a few; one too crowded to fit stops making progress,
    // and is left for the next tick.
    for (int pass = 1; pass < SeparationPasses && MovedNextCount > 0; ++pass) {
        const double before = Depth;
        StartPass();
        // The grid still holds if no molecule pushed left its cell.
        for (std::int32_t k = 0; k < MovedCount; ++k) {
            if (CellAt(Px[Moved[k]], Py[Moved[k]]) != CellOf[Moved[k]]) {
                FillGrid();
                break;
            }
        }
        TouchAround(diameter);
        if (Depth > before * Progress)
            break;
    }
    for (std::int32_t k = 0; k < MovedNextCount; ++k)
        MovedMark[MovedNext[k]] = false;
    MovedNextCount = 0;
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
