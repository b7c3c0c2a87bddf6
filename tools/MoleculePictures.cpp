// SPDX-License-Identifier: GPL-3.0-or-later
#include "MoleculePictures.h"

#include <algorithm>
#include <cmath>

namespace {

// Shade values, dark to bright. The animation shrinks a sprite by ANDing
// the pixels that fall on one screen pixel, and the AND of two shades can be
// far darker than both (180 & 192 = 128): a dark seam wherever two bands
// meet. So the darkest shade only draws the outline and the seam between
// the atoms, and the body's twelve shades keep within 192..255, where
// neighbours share most of their bits (216 & 217 = 216, 223 & 236 = 204 at
// worst).
constexpr std::uint8_t OxygenRed[13] = {148, 192, 195, 202, 203, 216, 217, 220, 223, 236, 237, 239, 247};
constexpr std::uint8_t NitrogenBlue[13] = {150, 192, 200, 201, 205, 217, 218, 222, 234, 235, 238, 250, 252};

constexpr int Size = 100;
constexpr double SphereRadius = 35.5;  // about 71 px across
constexpr double OutlineWidth = 2.5;   // px, the darkest shade along the edge
constexpr double SeamWidth = 2.0;      // px, the darkest shade where the atoms meet
constexpr double Half = 0.70710678118654752440;

struct Vec3 {
    double X, Y, Z;
};
double Dot3(Vec3 a, Vec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
Vec3 Normalized(Vec3 v)
{
    const double n = std::sqrt(Dot3(v, v));
    return {v.X / n, v.Y / n, v.Z / n};
}
double SmoothStep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

double MoleculeLight(double a, double b, double gap)
{
    const double c[2] = {-gap / 2, gap / 2};
    double z[2];
    for (int i = 0; i < 2; ++i) {
        const double r2 = 1 - (a - c[i]) * (a - c[i]) - b * b;
        z[i] = r2 >= 0 ? std::sqrt(r2) : -1;
    }
    if (z[0] < 0 && z[1] < 0)
        return -1;
    const int front = z[1] >= z[0] ? 1 : 0;  // the sphere nearer the viewer
    const Vec3 n{a - c[front], b, z[front]};
    const Vec3 point{a, b, z[front]};
    // A lamp at the upper right, in front and not far: the right sphere gets
    // more light than the left one, the brightest spot falls on its upper
    // part and the lower left is the darkest.
    const Vec3 lamp{2.4, 2.6, 3.2};
    const Vec3 toLamp{lamp.X - point.X, lamp.Y - point.Y, lamp.Z - point.Z};
    const double distance = std::sqrt(Dot3(toLamp, toLamp));
    const Vec3 light{toLamp.X / distance, toLamp.Y / distance, toLamp.Z / distance};
    const double falloff = 16.0 / (distance * distance);
    const Vec3 halfway = Normalized({light.X, light.Y, light.Z + 1});
    // The groove where the spheres meet gets less of the room's light.
    const Vec3 other{point.X - c[1 - front], point.Y, point.Z};
    const double groove = 0.55 + 0.45 * SmoothStep(0.0, 0.45, std::sqrt(Dot3(other, other)) - 1);
    const double diffuse = std::max(0.0, Dot3(n, light)) * falloff;
    const double specular = std::pow(std::max(0.0, Dot3(n, halfway)), 14);
    return std::clamp(groove * (0.06 + 0.78 * diffuse) + 0.42 * specular, 0.0, 1.0);
}

std::vector<Rgb> MoleculePalette(Species species)
{
    std::vector<Rgb> palette(16, Rgb{255, 255, 255});
    for (int i = 0; i < 13; ++i)
        palette[std::size_t(i + 1)] = species == Species::Oxygen
                                          ? Rgb{OxygenRed[i], 0, 0}
                                          : Rgb{0, std::uint8_t(18 + i), NitrogenBlue[i]};
    return palette;
}

IndexedImage MoleculeFrame(Species species, int frame)
{
    // Cosine and sine of the turn, exact for the right angles so that frame
    // 3 is frame 1 turned pixel for pixel (and frame 4 frame 2).
    static constexpr double Cos[4] = {1, Half, 0, -Half};
    static constexpr double Sin[4] = {0, Half, 1, Half};
    const double c = Cos[frame - 1], s = Sin[frame - 1];
    IndexedImage img(Size, Size, 4, MoleculePalette(species), 0);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const double dx = x + 0.5 - Size / 2.0, dy = y + 0.5 - Size / 2.0;
            // Into the molecule's own axes: a along the axis, b upward.
            const double a = dx * c - dy * s;
            const double b = -dx * s - dy * c;
            const double light = MoleculeLight(a / SphereRadius, b / SphereRadius, MoleculeGap);
            if (light < 0)
                continue;
            const double gap = MoleculeGap * SphereRadius / 2;
            const double d0 = std::hypot(a + gap, b), d1 = std::hypot(a - gap, b);
            const bool outline = std::min(d0, d1) > SphereRadius - OutlineWidth;
            const bool seam = std::max(d0, d1) < SphereRadius && std::abs(a) < SeamWidth / 2;
            img.At(x, y) = std::uint8_t(outline || seam ? 1 : 2 + std::lround(light * 11));
        }
    return img;
}

IndexedImage MoleculeMask(int frame)
{
    const IndexedImage colour = MoleculeFrame(Species::Oxygen, frame);
    IndexedImage mask(Size, Size, 1, {{0, 0, 0}, {255, 255, 255}}, 0);
    for (std::size_t i = 0; i < colour.Pixels.size(); ++i)
        mask.Pixels[i] = !(colour.Palette[colour.Pixels[i]] == Rgb{255, 255, 255});
    return mask;
}
