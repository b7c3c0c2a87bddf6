// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 6-byte real that holds molecule positions and velocities.
//
// Layout (6 bytes): byte 0 is the exponent, biased by 129 (0 means the value
// 0 whatever the other bytes hold); bytes 1..5 hold a 39-bit fraction, least
// significant byte first; the top bit of byte 5 is the sign.
//   value = (-1)^s * (1 + f / 2^39) * 2^(e - 129)
//
// Loading into Extended (64-bit significand, see Extended.h) is exact. Every
// store rounds to 40 significant bits, to nearest with ties away from zero;
// a biased exponent of 0 or less stores 0, one above 255 throws
// Real48Overflow (the gas model never gets near it). Arithmetic between a
// load and a store is plain Extended, so `a = a + b` rounds once, at the
// store, exactly like the model asks for.
//
// Loads, stores and Sum exist for both forms of Extended (LoadAs<E>, From<E>,
// Sum<E>), so that a benchmark can run the software one beside the x87 one.

#include "Extended.h"

#include <array>
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <utility>

struct Real48Overflow : std::overflow_error {
    Real48Overflow() : std::overflow_error("6-byte real overflow") {}
};

class Real48 {
public:
    constexpr Real48() = default;
    Real48(Extended v) { Store(v); }  // NOLINT: stores convert implicitly, like the language we mirror
    // Integers and doubles directly: the software Extended is a class, and
    // C++ allows only one user conversion on the way.
    template <class T>
        requires std::integral<T> || std::same_as<T, double>
    Real48(T v) : Real48(Extended(v)) {}  // NOLINT
    template <class T>
        requires std::integral<T> || std::same_as<T, double>
    Real48 &operator=(T v) { Store(Extended(v)); return *this; }

    Real48 &operator=(Extended v) { Store(v); return *this; }
    operator Extended() const { return Load(); }  // NOLINT
    explicit operator double() const { return ToDouble(); }

    Extended Load() const { return LoadAs<Extended>(); }
    void Store(Extended v) { *this = From(v); }
    // E is long double (only where it is the x87 format) or SoftExtended.
    template <class E>
    E LoadAs() const;
    template <class E>
    static Real48 From(E v);

    // a + b computed in extended precision and stored: the same result as
    // Real48(a.Load() + b.Load()), done on the significands in integers when
    // the extended sum is exact (exponents at most 23 apart), which is the
    // common case of a position plus a velocity.
    template <class E = Extended>
    static Real48 Sum(Real48 a, Real48 b);
    // The value as a double: exact (40 significant bits fit in 53), and done
    // on the bits, without the x87 unit.
    double ToDouble() const;
    // The value negated (exact).
    Real48 Negated() const { return (FWord & 0xff) ? FromWord(FWord ^ SignBit) : Real48(); }
    // An integer that orders like the values: a < b exactly when
    // a.OrderKey() < b.OrderKey().
    std::int64_t OrderKey() const
    {
        const auto magnitude = std::int64_t(((FWord & 0xff) << 39) | ((FWord >> 8) & FractionMask));
        return (FWord & SignBit) ? -magnitude : magnitude;
    }

    // The raw bytes, for tests and for anything that needs the exact form.
    std::array<std::uint8_t, 6> Bytes() const;
    static Real48 FromBytes(const std::array<std::uint8_t, 6> &bytes);

private:
    static constexpr std::uint64_t FractionMask = (std::uint64_t(1) << 39) - 1;
    static constexpr std::uint64_t SignBit = std::uint64_t(1) << 47;
    static Real48 FromWord(std::uint64_t w)
    {
        Real48 r;
        r.FWord = w;
        return r;
    }
    // The value with biased exponent e and 40-bit magnitude sig * 2^(e-129-39)
    // where sig may have any width: rounded to 40 bits, ties away from zero.
    static Real48 FromScaled(bool negative, std::uint64_t sig, int e);
    // The value (-1)^negative * n * 2^(e - 39), n of exactly 40 bits, or 0
    // below the range.
    static Real48 Pack(bool negative, std::uint64_t n, int e);
    [[noreturn]] static void ThrowOverflow();
    // The six bytes as the low 48 bits of a word (byte 0 lowest): whole-word
    // loads and stores keep the tick free of partial-width memory traffic.
    std::uint64_t FWord = 0;
};

// Loads and stores sit on the hot path of every tick: keep them inline.
constexpr int RealBias48 = 129;

namespace real48_detail {


// 2^k for k in -MinPow2..MaxPow2: scaling by them is exact, and a load is one
// integer conversion and one multiplication by 2^(e - 129 - 39).
constexpr int MinPow2 = 180, MaxPow2 = 180;
struct Powers {
    long double Of[MinPow2 + MaxPow2 + 1];
    constexpr Powers() : Of{}
    {
        long double s = 1.0L;
        for (int k = 0; k <= MaxPow2; ++k, s *= 2)
            Of[MinPow2 + k] = s;
        s = 1.0L;
        for (int k = 0; k <= MinPow2; ++k, s /= 2)
            Of[MinPow2 - k] = s;
    }
};
inline constexpr Powers PowerTable{};
inline long double Pow2(int k) { return PowerTable.Of[MinPow2 + k]; }

} // namespace real48_detail

template <class E>
inline E Real48::LoadAs() const
{
    const std::uint64_t w = FWord;
    const int e = int(w & 0xff);
    if constexpr (std::is_same_v<E, SoftExtended>) {
        if (e == 0)
            return 0;
        // The 40-bit significand with its hidden bit, moved to the top.
        const std::uint64_t sig = (((w >> 8) & FractionMask) | (std::uint64_t(1) << 39)) << 24;
        return SoftExtended::FromParts(w & SignBit, sig, e - RealBias48);
    } else {
        static_assert(std::is_same_v<E, long double> && LDBL_MANT_DIG == 64, "long double only as the x87 format");
        if (e == 0)
            return 0.0L;
        const std::uint64_t f = w >> 8;
        // 40-bit significand with its hidden bit, signed, so that one integer
        // load and one exact scaling give the value.
        auto sig = std::int64_t((f & ((std::uint64_t(1) << 39) - 1)) | (std::uint64_t(1) << 39));
        const auto negative = std::int64_t(f >> 39);
        sig = (sig ^ -negative) + negative;
        return (long double)sig * real48_detail::Pow2(e - RealBias48 - 39);
    }
}

template <class E>
inline Real48 Real48::From(E v)
{
    if constexpr (std::is_same_v<E, SoftExtended>) {
        if (!v.IsFinite())
            ThrowOverflow();
        if (v.IsZero())
            return Real48();
        // Keep 40 of the 64 bits, adding the first dropped one: ties away from zero.
        std::uint64_t n = (v.Significand() >> 23) + 1;
        n >>= 1;
        int e = v.Exponent();
        if (n >> 40) {  // carried into the exponent
            n >>= 1;
            ++e;
        }
        return Pack(v.Negative(), n, e);
    } else {
        static_assert(std::is_same_v<E, long double> && LDBL_MANT_DIG == 64, "long double only as the x87 format");
        // Ties away from zero only look at the first dropped bit, so the top 41
        // bits of the significand decide everything. A double holds 53: convert
        // the magnitude to double (an 8-byte spill the CPU forwards, where the
        // 10-byte x87 form would stall the tick) and undo the conversion's own
        // rounding with the exact residue, so the double's bits are |v| truncated.
        const long double a = v < 0 ? -v : v;
        const double d = double(a);
        const bool roundedUp = a - (long double)d < 0;  // exact: d is within one ulp of a
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        const int biased = int(bits >> 52) & 0x7ff;  // a -0.0 keeps its sign bit
        if (biased == 0x7ff)
            ThrowOverflow();  // infinity, NaN, or far beyond the format
        int e = biased - 1023;
        if (e < -131)  // zero, or below the smallest 6-byte real even after rounding
            return Real48();
        if (e > 127)
            ThrowOverflow();
        std::uint64_t sig = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
        sig -= roundedUp;
        if (sig < (std::uint64_t(1) << 52)) {  // d was a power of two: |v| lies just below it
            sig = (std::uint64_t(1) << 53) - 1;
            --e;
        }
        // Keep 40 bits, adding the first dropped one (bit 12): ties away from zero.
        std::uint64_t n = (sig + (std::uint64_t(1) << 12)) >> 13;
        if (n == (std::uint64_t(1) << 40)) {  // carried into the exponent
            n >>= 1;
            ++e;
        }
        return Pack(v < 0, n, e);
    }
}

inline Real48 Real48::Pack(bool negative, std::uint64_t n, int e)
{
    const int exp = e + RealBias48;
    if (exp <= 0)
        return Real48();
    if (exp > 255)
        ThrowOverflow();
    std::uint64_t f = n & FractionMask;
    if (negative)
        f |= std::uint64_t(1) << 39;
    return FromWord((f << 8) | std::uint64_t(exp));
}

inline double Real48::ToDouble() const
{
    const std::uint64_t w = FWord;
    const int e = int(w & 0xff);
    if (e == 0)
        return 0.0;
    const std::uint64_t bits = (w & SignBit) << 16 | std::uint64_t(e - RealBias48 + 1023) << 52 |
                               ((w >> 8) & FractionMask) << 13;
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

[[gnu::always_inline]] inline Real48 Real48::FromScaled(bool negative, std::uint64_t sig, int e)
{
    if (sig == 0)
        return Real48();
    const int top = 63 - __builtin_clzll(sig);  // sig's leading bit
    if (top > 39) [[likely]] {
        const int shift = top - 39;
        sig = (sig >> (shift - 1)) + 1;  // keep one more bit and add it: ties away
        sig >>= 1;
        e += shift;
        if (sig >> 40) {  // carried into the exponent
            sig >>= 1;
            ++e;
        }
    } else {
        sig <<= 39 - top;
        e -= 39 - top;
    }
    if (e <= 0)
        return Real48();
    if (e > 255)
        ThrowOverflow();
    return FromWord(((sig & FractionMask) | (std::uint64_t(negative) << 39)) << 8 | std::uint64_t(e));
}

template <class E>
[[gnu::always_inline]] inline Real48 Real48::Sum(Real48 a, Real48 b)
{
    int ea = int(a.FWord & 0xff), eb = int(b.FWord & 0xff);
    if (ea < eb) {
        std::swap(a, b);
        std::swap(ea, eb);
    }
    if (eb == 0)
        return a;  // b is 0
    const int shift = ea - eb;
    if (shift > 23)
        return From(a.LoadAs<E>() + b.LoadAs<E>());  // the extended sum rounds: let Extended do it
    const std::uint64_t hidden = std::uint64_t(1) << 39;
    const std::uint64_t sa = (((a.FWord >> 8) & FractionMask) | hidden) << shift;
    const std::uint64_t sb = ((b.FWord >> 8) & FractionMask) | hidden;
    const bool na = a.FWord & SignBit, nb = b.FWord & SignBit;
    // Both at the scale of b: exact, at most 64 bits, so extended precision
    // would not have rounded either. Written without branches on the signs,
    // which are a coin toss for velocities.
    const bool differ = na != nb;
    const bool flip = differ & (sa < sb);  // only when the exponents are equal
    std::uint64_t sig = differ ? sa - sb : sa + sb;
    sig = flip ? sb - sa : sig;
    return FromScaled(flip ? nb : na, sig, eb);
}
