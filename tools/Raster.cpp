// SPDX-License-Identifier: GPL-3.0-or-later
#include "Raster.h"

#include <algorithm>
#include <array>
#include <map>

// Describes shapes as signed distances, negative inside, and turns them into pixels. The distance
// functions serve as a Shape: FillShape samples it once per pixel for hard edges, while Coverage
// samples it many times and gives a fraction that suits the alpha of Blend. RgbaImage holds its
// channels as separate planes of 0 to 1, and Quantize reduces such a picture to an 8-bit indexed
// one by repeatedly splitting its set of colours. In this capsule, r is the distance from the
// segment a to b at which the edge lies.
double Capsule(Vec p, Vec a, Vec b, double r)
{
    const Vec ab = b - a, ap = p - a;
    const double len2 = Dot(ab, ab);
    // Clamping t gives round ends: with a = (0, 0), b = (10, 0), r = 3 and p = (12, 0), t is 1 and
    // the result 2 - 3 = -1, inside. A segment of no length becomes a disc around a.
    const double t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
    return Length(ap - ab * t) - r;
}

double Arc(Vec p, Vec c, double r, double w, double a0, double a1)
{
    const Vec d = p - c;
    // Without a1 > a0 the shape is the whole ring.
    if (a1 > a0) {
        constexpr double degree = 3.14159265358979323846 / 180;
        double a = std::atan2(-d.Y, d.X) / degree;  // counter-clockwise on screen
        // Bring the angle into a0 up to a0 + 360, so that a span may cross zero: for 300 to 420, a
        // point at 30 degrees becomes 390 and lies inside.
        while (a < a0)
            a += 360;
        while (a >= a0 + 360)
            a -= 360;
        if (a > a1) {  // beyond an open end: distance to the nearer end point
            const Vec e0 = c + Vec{std::cos(a0 * degree), -std::sin(a0 * degree)} * r;
            const Vec e1 = c + Vec{std::cos(a1 * degree), -std::sin(a1 * degree)} * r;
            return std::min(Length(p - e0), Length(p - e1)) - w / 2;
        }
    }
    return std::abs(Length(d) - r) - w / 2;
}

double Disc(Vec p, Vec c, double r) { return Length(p - c) - r; }

// l, t, r, b are the edges and k the corner radius, at most half the shorter side. The box is
// shrunk by k and the distance then reduced by k, which rounds the corners: for 0 to 10 with k =
// 2, the corner point gives q = (2, 2) and 2.83 - 2 = 0.83, outside.
double RoundBox(Vec p, double l, double t, double r, double b, double k)
{
    const Vec c{(l + r) / 2, (t + b) / 2};
    const Vec half{(r - l) / 2 - k, (b - t) / 2 - k};
    const Vec q{std::abs(p.X - c.X) - half.X, std::abs(p.Y - c.Y) - half.Y};
    const Vec outside{std::max(q.X, 0.0), std::max(q.Y, 0.0)};
    return Length(outside) + std::min(std::max(q.X, q.Y), 0.0) - k;
}

// Tests the centres of n x n cells in the pixel, n at least 1; with n = 4, four hits give 4 / 16 =
// 0.25.
double Coverage(const Shape &shape, int x, int y, int n)
{
    int inside = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            inside += shape({x + (i + 0.5) / n, y + (j + 0.5) / n}) < 0;
    return double(inside) / (n * n);
}

void IndexedImage::FillRect(int l, int t, int r, int b, std::uint8_t i)
{
    for (int y = std::max(t, 0); y < std::min(b, H); ++y)
        for (int x = std::max(l, 0); x < std::min(r, W); ++x)
            At(x, y) = i;
}

void IndexedImage::FillShape(const Shape &shape, std::uint8_t i)
{
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (shape({x + 0.5, y + 0.5}) < 0)
                At(x, y) = i;
}

// Characters absent from keys leave their pixel as it was. indexes needs an entry for each
// character of keys, and rows may differ in length.
void IndexedImage::Draw(int left, int top, const std::vector<const char *> &rows, const char *keys,
                        const std::vector<std::uint8_t> &indexes)
{
    for (std::size_t j = 0; j < rows.size(); ++j)
        for (int i = 0; rows[j][i]; ++i)
            for (int k = 0; keys[k]; ++k)
                if (rows[j][i] == keys[k])
                    Set(left + i, top + int(j), indexes[std::size_t(k)]);
}

RgbaImage::RgbaImage(int w, int h)
    : W(w), H(h), R(std::size_t(w) * h), G(std::size_t(w) * h), B(std::size_t(w) * h), A(std::size_t(w) * h)
{
}

// c over the existing pixel, clipped to the picture. Alpha 0.5 over 0.5 gives 0.75, with the new
// colour weighing 2/3 and the old one 1/3.
void RgbaImage::Blend(int x, int y, Rgb c, double alpha)
{
    if (x < 0 || y < 0 || x >= W || y >= H || alpha <= 0)
        return;
    const std::size_t i = std::size_t(y) * W + x;
    const double a = std::min(alpha, 1.0);
    const double outA = a + A[i] * (1 - a);
    if (outA <= 0)
        return;
    // Colours kept straight (not premultiplied): blend in premultiplied form.
    R[i] = (c.R / 255.0 * a + R[i] * A[i] * (1 - a)) / outA;
    G[i] = (c.G / 255.0 * a + G[i] * A[i] * (1 - a)) / outA;
    B[i] = (c.B / 255.0 * a + B[i] * A[i] * (1 - a)) / outA;
    // Last, because the three colour lines need the old alpha.
    A[i] = outA;
}

const std::vector<Rgb> &SystemPalette16()
{
    static const std::vector<Rgb> palette = {
        {0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return palette;
}

namespace {

std::uint8_t ToByte(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

struct Box {
    std::vector<std::pair<std::array<int, 3>, long>> Colors;  // colour, pixel count
};

// Ties go to the earlier channel; range returns the width found.
int WidestChannel(const Box &box, int &range)
{
    int best = 0;
    range = -1;
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (const auto &e : box.Colors) {
            lo = std::min(lo, e.first[std::size_t(c)]);
            hi = std::max(hi, e.first[std::size_t(c)]);
        }
        if (hi - lo > range) {
            range = hi - lo;
            best = c;
        }
    }
    return best;
}

} // namespace

// Alpha is not read. maxColors may be at most 256, since pixels hold 8-bit indexes; a picture with
// no more distinct colours than maxColors keeps them all exactly.
IndexedImage Quantize(const RgbaImage &img, int maxColors)
{
    std::map<std::array<int, 3>, long> histogram;
    std::vector<std::array<int, 3>> colors(img.R.size());
    for (std::size_t i = 0; i < img.R.size(); ++i) {
        colors[i] = {ToByte(img.R[i]), ToByte(img.G[i]), ToByte(img.B[i])};
        ++histogram[colors[i]];
    }
    std::vector<Box> boxes(1);
    for (const auto &e : histogram)
        boxes[0].Colors.push_back(e);
    // Split the box with the widest channel range at its weighted median until
    // there are enough boxes or none can be split.
    while (int(boxes.size()) < maxColors) {
        int pick = -1, pickRange = 0, channel = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            int range;
            const int c = WidestChannel(boxes[b], range);
            if (boxes[b].Colors.size() > 1 && range > pickRange) {
                pick = int(b);
                pickRange = range;
                channel = c;
            }
        }
        if (pick < 0)
            break;
        Box &box = boxes[std::size_t(pick)];
        std::sort(box.Colors.begin(), box.Colors.end(), [channel](const auto &a, const auto &b) {
            if (a.first[std::size_t(channel)] != b.first[std::size_t(channel)])
                return a.first[std::size_t(channel)] < b.first[std::size_t(channel)];
            // Ordering ties by the whole colour makes the cut repeatable.
            return a.first < b.first;
        });
        long total = 0;
        for (const auto &e : box.Colors)
            total += e.second;
        long seen = 0;
        std::size_t cut = 1;
        // Stopping before the last colour leaves both halves non-empty. Counts 6, 2, 2 cut after
        // the first (12 >= 10); counts 1, 1, 8 never reach half and cut before the last.
        for (std::size_t k = 0; k + 1 < box.Colors.size(); ++k) {
            seen += box.Colors[k].second;
            cut = k + 1;
            if (seen * 2 >= total)
                break;
        }
        Box upper;
        upper.Colors.assign(box.Colors.begin() + long(cut), box.Colors.end());
        box.Colors.resize(cut);
        // May move the boxes in memory, so box must not be used after it.
        boxes.push_back(std::move(upper));
    }
    IndexedImage out(img.W, img.H, 8, {});
    std::map<std::array<int, 3>, std::uint8_t> lookup;
    for (const Box &box : boxes) {
        // Mean weighted by pixel count: 10 three times and 20 once give 12.5, stored as 13.
        double r = 0, g = 0, b = 0;
        long n = 0;
        for (const auto &e : box.Colors) {
            r += double(e.first[0]) * e.second;
            g += double(e.first[1]) * e.second;
            b += double(e.first[2]) * e.second;
            n += e.second;
        }
        const auto index = std::uint8_t(out.Palette.size());
        out.Palette.push_back({std::uint8_t(std::lround(r / n)), std::uint8_t(std::lround(g / n)),
                               std::uint8_t(std::lround(b / n))});
        for (const auto &e : box.Colors)
            lookup[e.first] = index;
    }
    // Each histogram colour sits in exactly one box, so every lookup finds an entry.
    for (std::size_t i = 0; i < colors.size(); ++i)
        out.Pixels[i] = lookup[colors[i]];
    return out;
}
