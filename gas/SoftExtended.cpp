// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoftExtended.h"

#include <cmath>

SoftExtended SoftExtended::Sqrt(SoftExtended a)
{
    if (a.IsNan() || (a.FNeg && a.FSig != 0))
        return Nan();
    if (!a.IsFinite() || a.FSig == 0)
        return a;  // +inf, +0 and -0 are their own roots
    // a = m * 2^(2k) with m of 127 or 128 bits, so that the integer root r
    // of m has exactly 64: r = floor(sqrt(m)), and m - r^2 > r tells whether
    // the root lies above r + 1/2 (it can never lie on it: no tie).
    const bool odd = a.FExp & 1;
    const U128 m = U128(a.FSig) << (odd ? 64 : 63);
    const int exp = a.FExp >> 1;  // floor(FExp / 2)
    // A double's root is within a few units of 2^11 of r: one Newton step
    // in integers brings it to within one, the checks make it exact.
    U128 r = U128(std::sqrt(double(m)));
    if (r >> 64)
        r = ~std::uint64_t(0);
    r = (r + m / r) >> 1;
    if (r >> 64)
        r = ~std::uint64_t(0);
    while (r * r > m)
        --r;
    while (m - r * r > 2 * r)  // (r + 1)^2 <= m
        ++r;
    if (m - r * r > r) {
        ++r;
        if (r >> 64)  // rounded up to 2^64
            return Make(false, Top, exp + 1);
    }
    return Make(false, std::uint64_t(r), exp);
}
