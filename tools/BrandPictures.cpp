// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrandPictures.h"

#include "MoleculePictures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A fixed sequence, so the pictures never change between runs.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed) : FState(seed) {}
    double Next()  // 0..1
    {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(FState >> 11) / double(std::uint64_t(1) << 53);
    }

private:
    std::uint64_t FState;
};

struct Placed {
    double X, Y, Radius, Angle;  // centre, sphere radius, axis angle (radians, counter-clockwise)
};

// Signed distance to the outline of a molecule (two spheres of radius r).
double MoleculeShape(Vec p, const Placed &m)
{
    const double gap = MoleculeGap * m.Radius / 2;
    const Vec axis{std::cos(m.Angle) * gap, -std::sin(m.Angle) * gap};
    return std::min(Disc(p, Vec{m.X, m.Y} + axis, m.Radius), Disc(p, Vec{m.X, m.Y} - axis, m.Radius));
}

// Shade of a point of molecule m, -1 outside; lighting turns with the axis.
double MoleculeShadeAt(Vec p, const Placed &m)
{
    const double dx = p.X - m.X, dy = p.Y - m.Y;
    const double c = std::cos(m.Angle), s = std::sin(m.Angle);
    return MoleculeLight((dx * c - dy * s) / m.Radius, (-dx * s - dy * c) / m.Radius, MoleculeGap);
}

Rgb SpeciesColour(Species species, double light)
{
    // The sprites' ramps, continuous: dark to bright.
    const std::vector<Rgb> palette = MoleculePalette(species);
    const double f = std::clamp(light, 0.0, 1.0) * 12;
    const int i = std::min(int(f), 11);
    const double t = f - i;
    const Rgb a = palette[std::size_t(i + 1)], b = palette[std::size_t(i + 2)];
    auto mix = [t](int u, int v) { return std::uint8_t(std::lround(u + (v - u) * t)); };
    return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B)};
}

// Draws a shaded molecule with soft edges, n x n samples a pixel.
void PaintMolecule(RgbaImage &img, const Placed &m, Species species, int n = 4)
{
    const int x0 = int(std::floor(m.X - 2 * m.Radius)), x1 = int(std::ceil(m.X + 2 * m.Radius));
    const int y0 = int(std::floor(m.Y - 2 * m.Radius)), y1 = int(std::ceil(m.Y + 2 * m.Radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double r = 0, g = 0, b = 0;
            int inside = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const double light = MoleculeShadeAt({x + (i + 0.5) / n, y + (j + 0.5) / n}, m);
                    if (light < 0)
                        continue;
                    const Rgb c = SpeciesColour(species, light);
                    r += c.R;
                    g += c.G;
                    b += c.B;
                    ++inside;
                }
            if (inside)
                img.Blend(x, y, {std::uint8_t(std::lround(r / inside)), std::uint8_t(std::lround(g / inside)),
                                 std::uint8_t(std::lround(b / inside))},
                          double(inside) / (n * n));
        }
}

void FillShape(RgbaImage &img, const Shape &shape, Rgb c, int n = 4)
{
    for (int y = 0; y < img.H; ++y)
        for (int x = 0; x < img.W; ++x)
            img.Blend(x, y, c, Coverage(shape, x, y, n));
}

// The word mark, in design units (cap height 36, baseline at y 62, x from
// 0), as one shape: geometric strokes 6 units wide.
double WordMark(Vec p)
{
    auto box = [&](double l, double t, double r, double b) { return RoundBox(p, l, t, r, b, 0.8); };
    auto clipY = [&](double d, double t, double b) { return std::max(d, std::max(t - p.Y, p.Y - b)); };
    double d = box(0, 26, 6, 62);                              // F
    d = std::min(d, box(0, 26, 23, 32));
    d = std::min(d, box(0, 41, 19, 47));
    d = std::min(d, box(28, 23, 34, 62));                      // l
    d = std::min(d, box(39, 37, 45, 51));                      // u
    d = std::min(d, clipY(Arc(p, {50.5, 50.5}, 8.5, 6), 50.5, 70));
    d = std::min(d, box(56, 37, 62, 62));
    const double x = std::min(Capsule(p, {67, 34}, {86, 65}, 3.2), Capsule(p, {86, 34}, {67, 65}, 3.2));
    d = std::min(d, clipY(x, 37, 62));                         // x
    d = std::min(d, Arc(p, {101.5, 50.5}, 8.5, 6));             // a
    d = std::min(d, box(107, 37, 113, 62));
    d = std::min(d, box(118, 37, 124, 62));                    // r
    d = std::min(d, Arc(p, {128, 47}, 7, 6, 40, 180));
    return d;
}

} // namespace

IndexedImage WatermarkTile()
{
    constexpr int Size = 190;
    // Index 0 the ground, 1 the figures: two close greys, so black text on
    // top stays easy to read.
    IndexedImage img(Size, Size, 1, {{236, 236, 236}, {222, 222, 222}}, 0);
    std::vector<Placed> placed;
    Sequence seq(20261215);
    auto wrapped = [](double d) { return d - Size * std::round(d / Size); };
    while (placed.size() < 16) {
        const Placed m{seq.Next() * Size, seq.Next() * Size, 5 + seq.Next() * 4, seq.Next() * 2 * Pi};
        bool free = true;
        for (const Placed &o : placed)
            free = free && std::hypot(wrapped(m.X - o.X), wrapped(m.Y - o.Y)) > 2.4 * (m.Radius + o.Radius);
        if (free)
            placed.push_back(m);
    }
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            for (const Placed &m : placed) {
                // Nearest copy of the molecule on the torus: the tile repeats.
                const Vec p{m.X + wrapped(x + 0.5 - m.X), m.Y + wrapped(y + 0.5 - m.Y)};
                // The outline, and the seam between the two atoms.
                const double along = (p.X - m.X) * std::cos(m.Angle) - (p.Y - m.Y) * std::sin(m.Angle);
                if (std::abs(MoleculeShape(p, m)) < 0.8 || (MoleculeShape(p, m) < 0 && std::abs(along) < 0.5))
                    img.At(x, y) = 1;
            }
    return img;
}

IndexedImage Logo()
{
    constexpr int W = 190, H = 103;
    RgbaImage img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double t = double(y) / (H - 1);
            img.Blend(x, y, {std::uint8_t(250 - 22 * t), std::uint8_t(251 - 20 * t), std::uint8_t(253 - 14 * t)}, 1);
        }
    // The black box of the animation at the right, with its walls and piston.
    constexpr double L = 132, R = 182, T = 10, B = 95, Wall = 4, Piston = 78;
    FillShape(img, [&](Vec p) { return RoundBox(p, L - Wall, T - Wall, R + Wall, B, 1.5); }, {128, 128, 128});
    FillShape(img, [&](Vec p) { return RoundBox(p, L, T, R, B, 0.01); }, {192, 192, 192});
    FillShape(img, [&](Vec p) { return RoundBox(p, L, T, R, Piston, 0.01); }, {0, 0, 0});
    FillShape(img, [&](Vec p) { return RoundBox(p, L, Piston, R, Piston + 4, 0.01); }, {128, 128, 128});
    const Placed nitrogen[] = {{143, 22, 4.4, 0.5}, {168, 30, 4.4, 2.2}, {150, 47, 4.4, 1.1},
                               {171, 58, 4.4, 0.1}, {143, 67, 4.4, 2.9}};
    const Placed oxygen[] = {{166, 44, 4.4, 1.9}};
    for (const Placed &m : nitrogen)
        PaintMolecule(img, m, Species::Nitrogen);
    for (const Placed &m : oxygen)
        PaintMolecule(img, m, Species::Oxygen);
    // The name, slanted like something in motion, scaled into the left part.
    constexpr double Scale = 0.80, Slant = 0.16, Left = 9, Base = 60;
    const Shape word = [&](Vec p) {
        const double y = (p.Y - Base) / Scale + 62;
        const double x = (p.X - Left) / Scale + (y - 62) * Slant;
        return WordMark({x, y}) * Scale;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 127; ++x) {
            const double t = std::clamp((y - 31.0) / 29.0, 0.0, 1.0);
            img.Blend(x, y, {std::uint8_t(44 - 26 * t), std::uint8_t(74 - 46 * t), std::uint8_t(170 - 80 * t)},
                      Coverage(word, x, y, 6));
        }
    // A red and a blue stroke under the name: the two gases.
    FillShape(img, [&](Vec p) { return RoundBox(p, 10, 70, 62, 73, 1.5); }, {200, 20, 20});
    FillShape(img, [&](Vec p) { return RoundBox(p, 65, 70, 119, 73, 1.5); }, {20, 60, 200});
    return Quantize(img, 256);
}

Rgba8Image ProgramIcon(int size)
{
    RgbaImage img(size, size);
    const double u = size / 16.0;  // design on a 16-unit grid
    const int n = size <= 32 ? 8 : 4;
    auto scaled = [u](double l, double t, double r, double b, double k) {
        return [=](Vec p) { return RoundBox(p, l * u, t * u, r * u, b * u, k * u); };
    };
    FillShape(img, scaled(0.5, 0.5, 15.5, 15.5, 1.2), {88, 88, 88}, n);    // walls
    FillShape(img, scaled(1, 1, 15, 15, 0.8), {150, 150, 150}, n);
    FillShape(img, scaled(2.5, 2.5, 13.5, 14, 0.01), {206, 206, 206}, n);  // floor
    FillShape(img, scaled(2.5, 2.5, 13.5, 9.5, 0.01), {0, 0, 0}, n);       // gas
    FillShape(img, scaled(2.5, 9.5, 13.5, 11.5, 0.01), {112, 112, 112}, n); // piston and rod
    FillShape(img, scaled(6.75, 11.5, 9.25, 14, 0.01), {112, 112, 112}, n);
    FillShape(img, scaled(2.5, 9.5, 13.5, 10.1, 0.01), {190, 190, 190}, n);
    const Placed molecules[] = {{5.5 * u, 5.0 * u, 1.65 * u, 0.6}, {10.2 * u, 7.0 * u, 1.65 * u, 2.3}};
    PaintMolecule(img, molecules[0], Species::Nitrogen, n);
    PaintMolecule(img, molecules[1], Species::Oxygen, n);
    return ToRgba8(img);
}

IndexedImage PointingHand()
{
    // The index finger up along the left edge, its tip's corner on the hot
    // spot, the other fingers folded; a cuff at the wrist.
    IndexedImage img(32, 32, 1, {}, 0);
    img.Draw(0, 0,
             {"BBBB",
              "BWWWB",
              "BWWWB",
              "BWWWB",
              "BWWWB",
              "BWWWB",
              "BWWWB",
              "BWWWB.BBB",
              "BWWWBBWWWB",
              "BWWWBWWWWBBBB",
              "BWWWBWWWBWWWWB",
              "BWWWBWWWBWWWBBBB",
              "BWWWBWWWBWWWBWWWB",
              "BWWWWWWWBWWWBWWWB",
              "BWWWWWWWWWWWBWWWB",
              "BWWWWWWWWWWWWWWWB",
              "BWWWWWWWWWWWWWWWB",
              "BWWWWWWWWWWWWWWWB",
              ".BWWWWWWWWWWWWWWB",
              ".BWWWWWWWWWWWWWB",
              "..BWWWWWWWWWWWWB",
              "..BBBBBBBBBBBBBB",
              "..BWWWWWWWWWWWWB",
              "..BWWWWWWWWWWWWB",
              "..BBBBBBBBBBBBBB"},
             "BW", {1, 2});
    return img;
}
