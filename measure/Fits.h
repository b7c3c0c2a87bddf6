// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Least-squares fits of the measured rates, each point weighted by
// 1 / sigma^2, where sigma is the scatter expected of that point, worked out
// from the gas (the meter's uncertainty), never from the count it happened
// to read: a low count must not weigh more. When any point has no positive
// sigma all weights are 1 and the parameters' uncertainties come from the
// scatter of the points instead.
// R^2 = 1 - sum w (y - f)^2 / sum w (y - mean_w y)^2.
//
// The fits take the points they are given: to leave rows out (taken before
// the gas settled, say), pass only the others.

#include <vector>

struct FitPoint {
    double X, Y;
    double Sigma;  // expected standard deviation of Y, same unit; > 0
};

// Fewer points than this give a curve but no uncertainty and no R^2: two
// points always lie on the curve.
constexpr int AssessedPoints = 3;

struct FitResult {
    bool Valid = false;     // a curve: enough points, and a fit possible
    bool Assessed = false;  // SigmaK, SigmaB and R2 mean something (else NaN)
    double K = 0, SigmaK = 0;
    double B = 0, SigmaB = 0;  // only for the excluded-volume fit
    double R2 = 0;             // NaN too when the points do not vary at all
    // The fitted curve at x.
    double (*Curve)(const FitResult &, double x) = nullptr;
    double At(double x) const { return Curve(*this, x); }
};

// y = k x: the line through the origin (rate against 1/V, count or speed).
// At least one point.
FitResult FitThroughOrigin(const std::vector<FitPoint> &points);
// y = k / x: Boyle's law, the rate against the volume. At least one point.
FitResult FitInverse(const std::vector<FitPoint> &points);
// y = k x^2: the pressure against the speed (each impact gives more, and
// impacts come more often). At least one point.
FitResult FitSquare(const std::vector<FitPoint> &points);
// y = k sqrt(x): the rate against the temperature (the speeds go as sqrt T).
// At least one point, none below 0.
FitResult FitRoot(const std::vector<FitPoint> &points);
// y = k / (x - b): the rate against the volume with an excluded volume b, as
// in the van der Waals equation. Gauss-Newton on the weighted residuals of y,
// from the straight line through (x, 1/y) of the points with y > 0; b stays
// below the smallest x. A point with y = 0 (no impact) counts like any
// other. At least three points.
FitResult FitExcluded(const std::vector<FitPoint> &points);
