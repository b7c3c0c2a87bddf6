// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Weights 1 / sigma^2, or all 1 when any sigma is not positive; then the
// parameters' uncertainties come from the scatter of the points instead.
std::vector<double> Weights(const std::vector<FitPoint> &points, bool &fromSigmas)
{
    fromSigmas = std::all_of(points.begin(), points.end(), [](const FitPoint &p) { return p.Sigma > 0; });
    std::vector<double> w;
    for (const FitPoint &p : points)
        w.push_back(fromSigmas ? 1.0 / (p.Sigma * p.Sigma) : 1.0);
    return w;
}

double Residuals(const std::vector<FitPoint> &points, const std::vector<double> &w, const FitResult &fit)
{
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double r = points[i].Y - fit.At(points[i].X);
        sum += w[i] * r * r;
    }
    return sum;
}

void SetR2(const std::vector<FitPoint> &points, const std::vector<double> &w, FitResult &fit)
{
    double sw = 0, swy = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        sw += w[i];
        swy += w[i] * points[i].Y;
    }
    const double mean = swy / sw;
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        total += w[i] * (points[i].Y - mean) * (points[i].Y - mean);
    // Points that do not vary leave nothing to explain: no R^2.
    fit.R2 = total > 0 ? 1 - Residuals(points, w, fit) / total : std::numeric_limits<double>::quiet_NaN();
}

// Two points lie on any curve of two parameters, and one on any of one: no
// uncertainty or R^2 from fewer than AssessedPoints.
void Assess(const std::vector<FitPoint> &points, const std::vector<double> &w, FitResult &fit)
{
    fit.Assessed = int(points.size()) >= AssessedPoints;
    if (fit.Assessed) {
        SetR2(points, w, fit);
        return;
    }
    fit.SigmaK = fit.SigmaB = fit.R2 = std::numeric_limits<double>::quiet_NaN();
}

// Unweighted fits scale the covariance by the residual variance.
double CovarianceScale(const std::vector<FitPoint> &points, const std::vector<double> &w, const FitResult &fit,
                       bool fromSigmas, int parameters)
{
    const int freedom = int(points.size()) - parameters;
    if (fromSigmas)
        return 1;
    return freedom > 0 ? Residuals(points, w, fit) / freedom : 0;
}

// y = k g(x) for a fixed g: k = sum w g y / sum w g^2.
FitResult FitScaled(const std::vector<FitPoint> &points, double (*g)(double),
                    double (*curve)(const FitResult &, double))
{
    FitResult fit;
    fit.Curve = curve;
    if (points.empty())
        return fit;
    bool fromSigmas = false;
    const std::vector<double> w = Weights(points, fromSigmas);
    double sgy = 0, sgg = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double gx = g(points[i].X);
        sgy += w[i] * gx * points[i].Y;
        sgg += w[i] * gx * gx;
    }
    if (!(sgg > 0) || !std::isfinite(sgg))
        return fit;
    fit.K = sgy / sgg;
    fit.SigmaK = std::sqrt(CovarianceScale(points, w, fit, fromSigmas, 1) / sgg);
    Assess(points, w, fit);
    fit.Valid = true;
    return fit;
}

double Identity(double x) { return x; }
double Inverse(double x) { return 1 / x; }
double Square(double x) { return x * x; }
double Root(double x) { return std::sqrt(x); }
double LineCurve(const FitResult &f, double x) { return f.K * x; }
double InverseCurve(const FitResult &f, double x) { return f.K / x; }
double SquareCurve(const FitResult &f, double x) { return f.K * x * x; }
double RootCurve(const FitResult &f, double x) { return f.K * std::sqrt(x); }
double ExcludedCurve(const FitResult &f, double x) { return f.K / (x - f.B); }

} // namespace

FitResult FitThroughOrigin(const std::vector<FitPoint> &points) { return FitScaled(points, Identity, LineCurve); }

FitResult FitInverse(const std::vector<FitPoint> &points) { return FitScaled(points, Inverse, InverseCurve); }

FitResult FitSquare(const std::vector<FitPoint> &points) { return FitScaled(points, Square, SquareCurve); }

FitResult FitRoot(const std::vector<FitPoint> &points) { return FitScaled(points, Root, RootCurve); }

FitResult FitExcluded(const std::vector<FitPoint> &points)
{
    FitResult fit;
    fit.Curve = ExcludedCurve;
    if (points.size() < 3)
        return fit;
    bool fromSigmas = false;
    const std::vector<double> w = Weights(points, fromSigmas);
    double minX = points[0].X, maxX = points[0].X;
    for (const FitPoint &p : points) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
    }
    // b must stay below every x.
    const double ceiling = minX - 1e-9 * std::abs(minX) - 1e-300;

    // Start: 1/y = x/k - b/k is a straight line in x; sigma(1/y) = sigma / y^2.
    // A point with no impact has no 1/y: it waits for the refinement.
    double s = 0, sx = 0, sz = 0, sxx = 0, sxz = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const FitPoint &p = points[i];
        if (!(p.Y > 0))
            continue;
        const double z = 1 / p.Y, wz = w[i] * p.Y * p.Y * p.Y * p.Y;
        s += wz;
        sx += wz * p.X;
        sz += wz * z;
        sxx += wz * p.X * p.X;
        sxz += wz * p.X * z;
    }
    const double det = s * sxx - sx * sx;
    const double slope = (s * sxz - sx * sz) / det, intercept = (sxx * sz - sx * sxz) / det;
    if (det > 0 && slope > 0 && std::isfinite(intercept)) {
        fit.K = 1 / slope;
        fit.B = std::min(-intercept / slope, ceiling);
    } else {
        // Too few rates above zero for a line: from b = 0 (or well below the
        // points), with the k that suits it best.
        fit.B = minX > 0 ? 0 : minX - std::max(1.0, maxX - minX);
        double sgy = 0, sgg = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double g = 1 / (points[i].X - fit.B);
            sgy += w[i] * g * points[i].Y;
            sgg += w[i] * g * g;
        }
        if (!(sgg > 0) || !std::isfinite(sgg))
            return fit;
        fit.K = sgy / sgg;
    }

    // Gauss-Newton on the weighted residuals of y, halving a step that makes
    // things worse or would put b at or past a point.
    double a11 = 0, a12 = 0, a22 = 0;
    auto normal = [&](double &g1, double &g2) {
        a11 = a12 = a22 = g1 = g2 = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double d = points[i].X - fit.B;
            const double jk = 1 / d, jb = fit.K / (d * d);
            const double r = points[i].Y - fit.K / d;
            a11 += w[i] * jk * jk;
            a12 += w[i] * jk * jb;
            a22 += w[i] * jb * jb;
            g1 += w[i] * jk * r;
            g2 += w[i] * jb * r;
        }
    };
    double current = Residuals(points, w, fit);
    for (int iteration = 0; iteration < 100; ++iteration) {
        double g1, g2;
        normal(g1, g2);
        const double d = a11 * a22 - a12 * a12;
        if (!(d > 0))
            break;
        double dk = (a22 * g1 - a12 * g2) / d, db = (a11 * g2 - a12 * g1) / d;
        bool improved = false;
        for (int halving = 0; halving < 40 && !improved; ++halving, dk /= 2, db /= 2) {
            FitResult trial = fit;
            trial.K += dk;
            trial.B += db;
            if (!(trial.B < minX))
                continue;
            const double next = Residuals(points, w, trial);
            if (next <= current) {
                improved = next < current;
                fit = trial;
                current = next;
                break;
            }
        }
        if (!improved || std::abs(dk) <= 1e-15 * std::abs(fit.K))
            break;
    }
    double g1, g2;
    normal(g1, g2);
    const double d = a11 * a22 - a12 * a12;
    if (!(d > 0) || !std::isfinite(fit.K) || !std::isfinite(fit.B))
        return fit;
    const double scale = CovarianceScale(points, w, fit, fromSigmas, 2);
    fit.SigmaK = std::sqrt(scale * a22 / d);
    fit.SigmaB = std::sqrt(scale * a11 / d);
    Assess(points, w, fit);
    fit.Valid = true;
    return fit;
}
