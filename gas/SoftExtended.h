// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The x87 extended format done in integers, for machines without it
// (WebAssembly's long double has a 113-bit significand, ARM's 53): the gas
// model must give the same molecules, bit for bit, everywhere.
//
// Format: a 64-bit significand and the exponent range of the x87 80-bit
// real, 2^-16382 .. 2^16384 for normal values, gradual underflow down to
// 2^-16445, overflow to infinity. Every operation rounds once, to nearest
// with ties to even at 64 bits (the x87's default precision control on
// Linux): + - * / and sqrt are correctly rounded, as fadd, fmul, fdiv and
// fsqrt are. Conversions from integers and double are exact; to double
// rounds to nearest even, to an integer truncates toward zero, as a C cast.
// NaNs carry no payload; only their being NaN is kept.
//
// Held normalised whatever the value: Sig has its top bit set (a subnormal
// keeps the few bits its rounding left), value = Sig * 2^(Exp - 63).

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    constexpr SoftExtended(int v) : SoftExtended(Signed(v)) {}  // NOLINT: exact, as for long double
    constexpr SoftExtended(long v) : SoftExtended(Signed(v)) {}  // NOLINT
    constexpr SoftExtended(long long v) : SoftExtended(Signed(v)) {}  // NOLINT
    constexpr SoftExtended(unsigned v) : SoftExtended(FromInteger(false, v)) {}  // NOLINT
    constexpr SoftExtended(unsigned long v) : SoftExtended(FromInteger(false, v)) {}  // NOLINT
    constexpr SoftExtended(unsigned long long v) : SoftExtended(FromInteger(false, v)) {}  // NOLINT
    constexpr SoftExtended(double v);  // NOLINT: exact

    // Toward zero, as a cast; out of range or NaN gives the x87's integer
    // indefinite (the smallest value), as fistp does.
    constexpr explicit operator std::int64_t() const;
    constexpr explicit operator int() const;
    // Nearest, ties to even, subnormals and overflow as IEEE double has them.
    constexpr explicit operator double() const;

    // The parts, for the 6-byte real's loads and stores and for tests:
    // value = (-1)^negative * significand * 2^(exponent - 63), significand
    // with its top bit set (0 for a zero). Not for infinities and NaNs.
    static constexpr SoftExtended FromParts(bool negative, std::uint64_t significand, int exponent)
    {
        return Make(negative, significand, exponent);
    }
    constexpr bool Negative() const { return FNeg; }
    constexpr std::uint64_t Significand() const { return FSig; }
    constexpr int Exponent() const { return FExp; }
    constexpr bool IsZero() const { return FSig == 0 && FExp != SpecialExp; }
    constexpr bool IsFinite() const { return FExp != SpecialExp; }
    constexpr bool IsNan() const { return FExp == SpecialExp && FSig != 0; }

    friend constexpr SoftExtended operator-(SoftExtended a);
    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend constexpr bool operator==(SoftExtended a, SoftExtended b);
    friend constexpr bool operator<(SoftExtended a, SoftExtended b);
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b);
    constexpr SoftExtended &operator+=(SoftExtended b);
    constexpr SoftExtended &operator-=(SoftExtended b);
    constexpr SoftExtended &operator*=(SoftExtended b);
    constexpr SoftExtended &operator/=(SoftExtended b);

    static SoftExtended Sqrt(SoftExtended a);
    static constexpr SoftExtended Fabs(SoftExtended a) { a.FNeg = false; return a; }
    static constexpr SoftExtended Floor(SoftExtended a);
    static constexpr SoftExtended Round(SoftExtended a);  // half away from zero, as roundl
    static constexpr SoftExtended Ldexp(SoftExtended a, int k);
    static constexpr int Ilogb(SoftExtended a);  // FP_ILOGB0, FP_ILOGBNAN and INT_MAX as ilogbl

private:
    static constexpr int SpecialExp = 1 << 20;  // infinities (FSig 0) and NaNs
    static constexpr int MaxExp = 16383, MinNormalExp = -16382, MinExp = -16445;
    static constexpr std::uint64_t Top = std::uint64_t(1) << 63;
    using U128 = unsigned __int128;
    // std::bit_cast, which the WebAssembly toolchain's library (Debian's
    // Emscripten 3.1.6) lacks; its compiler has the builtin, as GCC has.
    static constexpr std::uint64_t BitsOf(double d) { return __builtin_bit_cast(std::uint64_t, d); }
    static constexpr double DoubleOf(std::uint64_t b) { return __builtin_bit_cast(double, b); }
    enum { Less, Equal, Greater, Unordered };

    static constexpr SoftExtended Make(bool neg, std::uint64_t sig, int exp)
    {
        SoftExtended r;
        r.FNeg = neg;
        r.FSig = sig;
        r.FExp = exp;
        return r;
    }
    static constexpr SoftExtended Infinity(bool neg) { return Make(neg, 0, SpecialExp); }
    static constexpr SoftExtended Nan() { return Make(false, 1, SpecialExp); }
    static constexpr SoftExtended Signed(long long v)
    {
        return FromInteger(v < 0, v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v));
    }
    static constexpr SoftExtended FromInteger(bool neg, std::uint64_t m)
    {
        if (m == 0)
            return Make(false, 0, 0);
        const int lead = 63 - std::countl_zero(m);
        return Make(neg, m << (63 - lead), lead);
    }
    // The value (-1)^neg * m * 2^(exp - 127), m with its top bit set, rounded
    // once to the format: the one rounding every operation ends with.
    static constexpr SoftExtended Pack(bool neg, int exp, U128 m);
    static constexpr SoftExtended Add(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Mul(SoftExtended a, SoftExtended b);
    static constexpr SoftExtended Div(SoftExtended a, SoftExtended b);
    static constexpr int Compare(SoftExtended a, SoftExtended b);
    // a's magnitude kept to whole numbers: rounded toward zero.
    static constexpr SoftExtended Trunc(SoftExtended a);

    std::uint64_t FSig = 0;
    std::int32_t FExp = 0;
    bool FNeg = false;
};

// Declared at namespace scope, not only as hidden friends, so that a type
// converting to SoftExtended (the 6-byte real) mixes with integers as it
// mixes with long double: `r < 0`, `2 * r`.
constexpr SoftExtended operator-(SoftExtended a) { a.FNeg = !a.FNeg; return a; }
constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return SoftExtended::Add(a, b); }
constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }
constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return SoftExtended::Mul(a, b); }
constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return SoftExtended::Div(a, b); }
constexpr SoftExtended &SoftExtended::operator+=(SoftExtended b) { return *this = *this + b; }
constexpr SoftExtended &SoftExtended::operator-=(SoftExtended b) { return *this = *this - b; }
constexpr SoftExtended &SoftExtended::operator*=(SoftExtended b) { return *this = *this * b; }
constexpr SoftExtended &SoftExtended::operator/=(SoftExtended b) { return *this = *this / b; }
// IEEE comparisons: a NaN is unordered (every one false but !=), -0 == +0.
constexpr bool operator==(SoftExtended a, SoftExtended b) { return SoftExtended::Compare(a, b) == SoftExtended::Equal; }
constexpr bool operator<(SoftExtended a, SoftExtended b) { return SoftExtended::Compare(a, b) == SoftExtended::Less; }
constexpr bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
constexpr bool operator<=(SoftExtended a, SoftExtended b)
{
    const int c = SoftExtended::Compare(a, b);
    return c == SoftExtended::Less || c == SoftExtended::Equal;
}
constexpr bool operator>=(SoftExtended a, SoftExtended b) { return b <= a; }

constexpr SoftExtended SoftExtended::Pack(bool neg, int exp, U128 m)
{
    if (exp > MaxExp)
        return Infinity(neg);
    int shift = 64;  // bits of m below the last one kept
    if (exp < MinNormalExp) {
        shift += MinNormalExp - exp;
        if (shift > 128)
            return Make(neg, 0, 0);  // below half the smallest subnormal
    }
    U128 q = shift == 128 ? 0 : m >> shift;
    const U128 rest = shift == 128 ? m : m & ((U128(1) << shift) - 1);
    const U128 half = U128(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    if (shift == 64) {
        if (q >> 64) {  // carried into the exponent
            q >>= 1;
            ++exp;
            if (exp > MaxExp)
                return Infinity(neg);
        }
        return Make(neg, std::uint64_t(q), exp);
    }
    // Subnormal: q counts units of 2^MinExp (a carry may make it normal).
    if (q == 0)
        return Make(neg, 0, 0);
    const auto sig = std::uint64_t(q);
    const int lead = 63 - std::countl_zero(sig);
    return Make(neg, sig << (63 - lead), MinExp + lead);
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b)
{
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsNan() || b.IsNan() || (!a.IsFinite() && !b.IsFinite() && a.FNeg != b.FNeg))
            return Nan();
        return a.IsFinite() ? b : a;
    }
    if (b.FSig == 0)
        return a.FSig == 0 ? Make(a.FNeg && b.FNeg, 0, 0) : a;
    if (a.FSig == 0)
        return b;
    if (a.FExp < b.FExp || (a.FExp == b.FExp && a.FSig < b.FSig)) {
        const SoftExtended t = a;
        a = b;
        b = t;
    }
    // |a| >= |b|. Both put 63 bits up, with room for a carry above and 63
    // guard bits below; whatever b loses past those is kept as one sticky
    // bit, which cannot sway a rounding 63 bits higher.
    const int gap = a.FExp - b.FExp;
    const U128 ma = U128(a.FSig) << 63;
    U128 mb = U128(b.FSig) << 63;
    if (gap >= 127)
        mb = 1;
    else if (gap > 0)
        mb = (mb >> gap) | ((mb & ((U128(1) << gap) - 1)) != 0);
    U128 m = a.FNeg == b.FNeg ? ma + mb : ma - mb;
    if (m == 0)
        return Make(false, 0, 0);  // exact cancellation gives +0 when rounding to nearest
    const auto hi = std::uint64_t(m >> 64), lo = std::uint64_t(m);
    const int lead = hi ? 127 - std::countl_zero(hi) : 63 - std::countl_zero(lo);
    m <<= 127 - lead;
    // ma's top bit sat at 126, worth 2^a.FExp.
    return Pack(a.FNeg, a.FExp + lead - 126, m);
}

constexpr SoftExtended SoftExtended::Mul(SoftExtended a, SoftExtended b)
{
    const bool neg = a.FNeg != b.FNeg;
    if (a.IsNan() || b.IsNan())
        return Nan();
    if (!a.IsFinite() || !b.IsFinite())
        return a.IsZero() || b.IsZero() ? Nan() : Infinity(neg);
    if (a.FSig == 0 || b.FSig == 0)
        return Make(neg, 0, 0);
    U128 m = U128(a.FSig) * b.FSig;  // 2^126 .. 2^128, worth 2^(ea + eb - 126)
    int exp = a.FExp + b.FExp + 1;
    if (!(m >> 127)) {
        m <<= 1;
        --exp;
    }
    return Pack(neg, exp, m);
}

constexpr SoftExtended SoftExtended::Div(SoftExtended a, SoftExtended b)
{
    const bool neg = a.FNeg != b.FNeg;
    if (a.IsNan() || b.IsNan() || (!a.IsFinite() && !b.IsFinite()) || (a.IsZero() && b.IsZero()))
        return Nan();
    if (!a.IsFinite() || b.IsZero())
        return Infinity(neg);
    if (!b.IsFinite() || a.IsZero())
        return Make(neg, 0, 0);
    // A 64-bit quotient with its top bit set, then 64 more bits from the
    // remainder, then whether anything is left: enough to round exactly.
    const bool smaller = a.FSig < b.FSig;
    const U128 n = U128(a.FSig) << (smaller ? 64 : 63);
    const U128 q = n / b.FSig, r = n % b.FSig;
    const U128 n2 = r << 64;
    const U128 q2 = n2 / b.FSig, r2 = n2 % b.FSig;
    const U128 m = q << 64 | q2 | (r2 != 0);
    return Pack(neg, a.FExp - b.FExp - smaller, m);
}

constexpr int SoftExtended::Compare(SoftExtended a, SoftExtended b)
{
    if (a.IsNan() || b.IsNan())
        return Unordered;
    if (a.IsZero() && b.IsZero())
        return Equal;
    if (a.FNeg != b.FNeg)
        return a.FNeg ? Less : Greater;
    // Same sign: order the magnitudes (an infinity has the largest exponent,
    // a zero is below every other value), then flip for negatives.
    int c = Equal;
    if (a.IsZero() != b.IsZero())
        c = a.IsZero() ? Less : Greater;
    else if (a.FExp != b.FExp)
        c = a.FExp < b.FExp ? Less : Greater;
    else if (a.FSig != b.FSig)
        c = a.FSig < b.FSig ? Less : Greater;
    if (a.FNeg && c != Equal)
        c = c == Less ? Greater : Less;
    return c;
}

constexpr SoftExtended::SoftExtended(double v)
{
    const auto bits = BitsOf(v);
    const bool neg = bits >> 63;
    const int biased = int(bits >> 52) & 0x7ff;
    const std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7ff) {
        *this = frac ? Nan() : Infinity(neg);
    } else if (biased == 0) {  // zero or subnormal: frac * 2^-1074
        *this = Make(neg, 0, 0);
        if (frac) {
            *this = FromInteger(neg, frac);
            FExp -= 1074;
        }
    } else {
        *this = Make(neg, (frac | std::uint64_t(1) << 52) << 11, biased - 1023);
    }
}

constexpr SoftExtended::operator double() const
{
    if (IsNan())
        return DoubleOf(std::uint64_t(0x7ff8) << 48);
    const std::uint64_t sign = std::uint64_t(FNeg) << 63;
    if (!IsFinite() || FExp > 1023)
        return DoubleOf(sign | std::uint64_t(0x7ff) << 52);
    if (FSig == 0)
        return DoubleOf(sign);
    // Keep 53 bits, fewer below 2^-1022 (lowest bit 2^-1074).
    int shift = 11;
    if (FExp < -1022)
        shift += -1022 - FExp;
    if (shift > 64)
        return DoubleOf(sign);  // below half the smallest subnormal
    const U128 m = FSig;
    U128 q = m >> shift;
    const U128 rest = m & ((U128(1) << shift) - 1), half = U128(1) << (shift - 1);
    if (rest > half || (rest == half && (q & 1)))
        ++q;
    // q * 2^(FExp - 63 + shift): with the hidden bit at 52 (or a carry to
    // 53, or a subnormal) the bits add up as the double's encoding.
    std::uint64_t out;
    if (FExp >= -1022) {
        int exp = FExp;
        if (q >> 53) {
            q >>= 1;
            ++exp;
        }
        if (exp > 1023)
            return DoubleOf(sign | std::uint64_t(0x7ff) << 52);
        out = std::uint64_t(exp + 1023) << 52 | (std::uint64_t(q) & ((std::uint64_t(1) << 52) - 1));
    } else {
        out = std::uint64_t(q);  // a carry to 2^52 is the smallest normal's encoding
    }
    return DoubleOf(sign | out);
}

constexpr SoftExtended SoftExtended::Trunc(SoftExtended a)
{
    if (!a.IsFinite() || a.FSig == 0 || a.FExp >= 63)
        return a;
    if (a.FExp < 0)
        return Make(a.FNeg, 0, 0);
    return Make(a.FNeg, a.FSig & ~((Top >> a.FExp) - 1), a.FExp);
}

constexpr SoftExtended::operator std::int64_t() const
{
    const SoftExtended t = Trunc(*this);
    if (!t.IsFinite() || t.FExp > 63 || (t.FExp == 63 && !(t.FNeg && t.FSig == Top)))
        return INT64_MIN;
    if (t.FSig == 0)
        return 0;
    const std::uint64_t m = t.FSig >> (63 - t.FExp);
    return t.FNeg ? std::int64_t(0 - m) : std::int64_t(m);
}

constexpr SoftExtended::operator int() const
{
    const SoftExtended t = Trunc(*this);
    if (!t.IsFinite() || t.FExp > 31 || (t.FExp == 31 && !(t.FNeg && t.FSig == Top)))
        return INT32_MIN;
    return int(std::int64_t(t));
}

constexpr SoftExtended SoftExtended::Floor(SoftExtended a)
{
    const SoftExtended t = Trunc(a);
    return a.FNeg && t != a ? t - 1 : t;
}

constexpr SoftExtended SoftExtended::Round(SoftExtended a)
{
    if (!a.IsFinite() || a.FSig == 0 || a.FExp >= 63)
        return a;
    if (a.FExp < -1)
        return Make(a.FNeg, 0, 0);
    // Half a unit added to the magnitude, then the fraction dropped: exact
    // in integers, where the same sum in the format could round up first.
    const int fracBits = 63 - a.FExp;  // 1..64
    const auto units = std::uint64_t((U128(a.FSig) + (U128(1) << (fracBits - 1))) >> fracBits);
    const SoftExtended r = FromInteger(a.FNeg, units);
    return units ? r : Make(a.FNeg, 0, 0);
}

constexpr SoftExtended SoftExtended::Ldexp(SoftExtended a, int k)
{
    if (!a.IsFinite() || a.FSig == 0)
        return a;
    // Clamped so the exponent cannot wrap; far beyond the range is the same.
    k = k > 40000 ? 40000 : (k < -40000 ? -40000 : k);
    return Pack(a.FNeg, a.FExp + k, U128(a.FSig) << 64);
}

constexpr int SoftExtended::Ilogb(SoftExtended a)
{
    if (a.IsNan())
        return FP_ILOGBNAN;
    if (!a.IsFinite())
        return INT_MAX;
    if (a.FSig == 0)
        return FP_ILOGB0;
    return a.FExp;
}
