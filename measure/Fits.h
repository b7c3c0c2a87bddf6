#pragma once
// Least-squares fits of the measured rates, each point weighted by 1 / sigma^2
// (all weights 1 when a point has no uncertainty, e.g. one with no impact).
// R^2 = 1 - sum w (y - f)^2 / sum w (y - mean_w y)^2.

#include <vector>

struct FitPoint {
    double X, Y, Sigma;
};

struct FitResult {
    bool Valid = false;   // too few points, or no fit possible
    double K = 0, SigmaK = 0;
    double B = 0, SigmaB = 0;  // only for the excluded-volume fit
    double R2 = 0;
    // The fitted curve at x.
    double (*Curve)(const FitResult &, double x) = nullptr;
    double At(double x) const { return Curve(*this, x); }
};

// y = k x: the line through the origin (rate against 1/V, count or speed).
// At least one point.
FitResult FitThroughOrigin(const std::vector<FitPoint> &points);
// y = k / x: Boyle's law, the rate against the volume. At least one point.
FitResult FitInverse(const std::vector<FitPoint> &points);
// y = k / (x - b): the rate against the volume with an excluded volume b, as
// in the van der Waals equation. Gauss-Newton from the straight line through
// (x, 1/y); b stays below the smallest x. At least three points.
FitResult FitExcluded(const std::vector<FitPoint> &points);
