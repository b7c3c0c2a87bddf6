// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gas model's extended arithmetic: 64-bit significand, 15-bit exponent,
// every operation rounded to nearest, ties to even. Where the hardware has
// that format (the x87's long double) it is long double, fast; elsewhere
// (WebAssembly, ARM), or with FLUXAR_SOFT_EXTENDED defined, the same format
// done in integers (SoftExtended), so that every platform draws the same
// molecules bit for bit.
//
// The functions below are the ones the model uses, for both types, so that
// code can be written once (and a benchmark can run both in one program).
// Constants that are not exact in binary must be written as quotients of
// integers, Extended(3) / 5 rather than 0.6L: the division rounds once, as
// the compiler rounds a long double literal, whatever the platform's long
// double is.

#include "SoftExtended.h"

#include <cfloat>
#include <cmath>

#if LDBL_MANT_DIG == 64 && !defined(FLUXAR_SOFT_EXTENDED)
using Extended = long double;
#else
using Extended = SoftExtended;
#endif

namespace ext {
inline long double Sqrt(long double x) { return sqrtl(x); }
inline long double Fabs(long double x) { return fabsl(x); }
inline long double Floor(long double x) { return floorl(x); }
// Half away from zero, as roundl should: MinGW's roundl adds 1/2 and
// truncates, which makes -1 of the long double just above -1/2. The
// distance to the truncated value is exact.
inline long double Round(long double x)
{
    const long double t = truncl(x);
    return fabsl(x - t) >= 0.5L ? t + (x < 0 ? -1.0L : 1.0L) : t;
}
inline long double Ldexp(long double x, int k) { return ldexpl(x, k); }
inline int Ilogb(long double x) { return ilogbl(x); }

inline SoftExtended Sqrt(SoftExtended x) { return SoftExtended::Sqrt(x); }
constexpr SoftExtended Fabs(SoftExtended x) { return SoftExtended::Fabs(x); }
constexpr SoftExtended Floor(SoftExtended x) { return SoftExtended::Floor(x); }
constexpr SoftExtended Round(SoftExtended x) { return SoftExtended::Round(x); }
constexpr SoftExtended Ldexp(SoftExtended x, int k) { return SoftExtended::Ldexp(x, k); }
constexpr int Ilogb(SoftExtended x) { return SoftExtended::Ilogb(x); }
} // namespace ext
