// SPDX-License-Identifier: GPL-3.0-or-later
// The integer form of the extended format against figures worked out by
// hand and, where this machine has the x87 unit, against it over millions of
// seeded random operands chosen to hit the hard cases: ties, cancellation,
// carries into the exponent, exponents far apart, zeros, signs, powers of
// two, subnormals, exact squares and roots near a halfway point.

#include "Extended.h"
#include "SoftExtended.h"

#include "TestRegistry.h"
#include "TestSeed.h"

#include <QTest>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

Q_DECLARE_METATYPE(SoftExtended)
#if LDBL_MANT_DIG == 64
Q_DECLARE_METATYPE(long double)
#endif

namespace {
using U64 = std::uint64_t;
constexpr U64 Top = U64(1) << 63;

SoftExtended Parts(bool neg, U64 sig, int exp) { return SoftExtended::FromParts(neg, sig, exp); }

QString Show(SoftExtended x)
{
    if (x.IsNan())
        return "nan";
    if (!x.IsFinite())
        return x.Negative() ? "-inf" : "inf";
    return QString("%1%2 * 2^(%3 - 63)").arg(x.Negative() ? "-" : "+").arg(x.Significand(), 16, 16, QChar('0')).arg(x.Exponent());
}

bool Same(SoftExtended a, SoftExtended b)
{
    if (a.IsNan() || b.IsNan())
        return a.IsNan() && b.IsNan();
    return a.Negative() == b.Negative() && a.Significand() == b.Significand() && a.Exponent() == b.Exponent() &&
           a.IsFinite() == b.IsFinite();
}
} // namespace

class TestSoftExtended : public QObject {
    Q_OBJECT
private slots:
    void handWorked_data();
    void handWorked();
    void conversions();
    void againstX87();
    void x87RoundHalfAwayFromZero_data();
    void x87RoundHalfAwayFromZero();
};

void TestSoftExtended::handWorked_data()
{
    QTest::addColumn<SoftExtended>("result");
    QTest::addColumn<SoftExtended>("expected");
    const SoftExtended one = 1, two = 2, three = 3;
    const SoftExtended tiny = Parts(false, Top, -16445);  // the smallest subnormal
    // 2^-64 is half a unit of 1's last bit: the tie goes to 1, which is even.
    QTest::newRow("1 + 2^-64 ties to even") << one + Parts(false, Top, -64) << one;
    QTest::newRow("1 + 3 * 2^-65 rounds up") << one + Parts(false, 3 * (Top >> 1), -64) << Parts(false, Top + 1, 0);
    // (1 + 2^-63) + 2^-64: a tie whose even neighbour is above.
    QTest::newRow("odd + tie rounds up") << Parts(false, Top + 1, 0) + Parts(false, Top, -64) << Parts(false, Top + 2, 0);
    QTest::newRow("carry into the exponent") << Parts(false, ~U64(0), 0) + Parts(false, Top, -64) << two;
    QTest::newRow("gap far beyond 64") << one + Parts(false, Top, -500) << one;
    QTest::newRow("1 - 2^-500 rounds back to 1") << one - Parts(false, Top, -500) << one;
    // Below 1 the unit is 2^-64: 1 - 0.75 of it is nearer 1 - 2^-64 than 1.
    QTest::newRow("borrow below the exponent") << one - Parts(false, 3 * (Top >> 1), -65) << Parts(false, ~U64(0), -1);
    QTest::newRow("cancellation gives +0") << three - three << Parts(false, 0, 0);
    QTest::newRow("-0 + -0 stays -0") << -SoftExtended(0) + -SoftExtended(0) << Parts(true, 0, 0);
    // 1/3 = 0.010101...: 64 bits 0xAAAA...AA, then 1010...: above half, up.
    QTest::newRow("1/3") << one / three << Parts(false, 0xAAAAAAAAAAAAAAABULL, -2);
    // 0.6 = 0.1001 1001...: 0x9999...99, then 1001...: above half, up.
    QTest::newRow("3/5") << three / 5 << Parts(false, 0x999999999999999AULL, -1);
    QTest::newRow("-7 / 2") << SoftExtended(-7) / two << Parts(true, 7 * (Top >> 2), 1);
    // (2^32 + 1)^2 = 2^64 + 2^33 + 1: 65 bits, the last a tie to even (down).
    QTest::newRow("product tie") << SoftExtended((U64(1) << 32) + 1) * SoftExtended((U64(1) << 32) + 1)
                                 << Parts(false, Top + (U64(1) << 32), 64);
    QTest::newRow("2^64 - 1 exact") << SoftExtended(~U64(0)) << Parts(false, ~U64(0), 63);
    QTest::newRow("-2^63 exact") << SoftExtended(INT64_MIN) << Parts(true, Top, 63);
    // sqrt 2 = 1.6A09E667F3BCC908 B2FB...: the 64 bits end ...6484, next bit 0.
    QTest::newRow("sqrt 2") << SoftExtended::Sqrt(two) << Parts(false, 0xB504F333F9DE6484ULL, 0);
    QTest::newRow("sqrt of an exact square") << SoftExtended::Sqrt(SoftExtended(U64(3037000499) * 3037000499)) << SoftExtended(3037000499LL);
    QTest::newRow("sqrt -0") << SoftExtended::Sqrt(-SoftExtended(0)) << Parts(true, 0, 0);
    QTest::newRow("half the smallest subnormal ties to 0") << tiny / two << Parts(false, 0, 0);
    QTest::newRow("1.5 smallest subnormals tie to 2") << tiny * 3 / two << Parts(false, Top, -16444);
    QTest::newRow("overflow") << Parts(false, Top, 16383) * two << SoftExtended(HUGE_VAL);
    QTest::newRow("floor -0.5") << SoftExtended::Floor(-one / two) << SoftExtended(-1);
    QTest::newRow("floor -0") << SoftExtended::Floor(-SoftExtended(0)) << Parts(true, 0, 0);
    QTest::newRow("round 2.5 away") << SoftExtended::Round(SoftExtended(5) / two) << three;
    QTest::newRow("round -2.5 away") << SoftExtended::Round(SoftExtended(-5) / two) << -three;
    QTest::newRow("round just below half") << SoftExtended::Round(Parts(false, ~U64(0), -2)) << Parts(false, 0, 0);
    QTest::newRow("round -0.4 keeps the sign") << SoftExtended::Round(SoftExtended(-2) / 5) << Parts(true, 0, 0);
    QTest::newRow("ldexp into subnormals, tie to even") << SoftExtended::Ldexp(three, -16446) << Parts(false, Top, -16444);
}

void TestSoftExtended::handWorked()
{
    QFETCH(SoftExtended, result);
    QFETCH(SoftExtended, expected);
    if (!Same(result, expected))
        QFAIL(qPrintable(Show(result) + " instead of " + Show(expected)));
}

void TestSoftExtended::conversions()
{
    const SoftExtended one = 1;
    // double keeps 53 bits: 2^-53 is half its unit at 1.
    QCOMPARE(double(one + Parts(false, Top, -53)), 1.0);
    QCOMPARE(double(one + Parts(false, Top + 1, -53)), 1.0 + 0x1p-52);
    QCOMPARE(double(Parts(false, Top + (U64(3) << 10), 0)), 1.0 + 0x1p-51);  // tie, odd below: up
    QCOMPARE(double(SoftExtended(~U64(0))), 0x1p64);
    QCOMPARE(double(Parts(false, Top, -1075)), 0.0);           // half the smallest subnormal: to even, 0
    QCOMPARE(double(Parts(false, 3 * (Top >> 1), -1075)), 0x1p-1073);  // 1.5 units: to 2
    QVERIFY(std::isinf(double(Parts(false, ~U64(0), 1023))));
    QCOMPARE(double(SoftExtended(0x1p-1074)), 0x1p-1074);
    QCOMPARE(double(SoftExtended(-0.1)), -0.1);
    QVERIFY(std::signbit(double(SoftExtended(-0.0))));
    QCOMPARE(std::int64_t(SoftExtended(-27) / 10), std::int64_t(-2));
    QCOMPARE(std::int64_t(SoftExtended(~U64(0) >> 1)), INT64_MAX);
    QCOMPARE(int(SoftExtended(1e10)), INT32_MIN);  // out of range, as the x87 gives it
    QCOMPARE(SoftExtended::Ilogb(SoftExtended(0.75)), -1);
    QVERIFY(SoftExtended(-0.0) == SoftExtended(0));
    QVERIFY(SoftExtended(-1) < SoftExtended(-0.5));
    const SoftExtended nan = SoftExtended(0) / SoftExtended(0);
    QVERIFY(!(nan == nan) && !(nan < one) && !(nan >= one));
}

#if LDBL_MANT_DIG == 64
namespace {
// The x87 form in memory: 64-bit significand with its integer bit, then
// sign and 15-bit exponent biased by 16383 (0: subnormal, 0x7fff: inf, NaN).
SoftExtended FromX87(long double x)
{
    unsigned char b[sizeof(long double)] = {};
    std::memcpy(b, &x, sizeof x);
    U64 sig;
    std::uint16_t se;
    std::memcpy(&sig, b, 8);
    std::memcpy(&se, b + 8, 2);
    const bool neg = se >> 15;
    const int e = se & 0x7fff;
    if (e == 0x7fff)
        return (sig << 1) ? SoftExtended(NAN) : SoftExtended(neg ? -HUGE_VAL : HUGE_VAL);
    if (e == 0) {
        if (sig == 0)
            return Parts(neg, 0, 0);
        const int lead = 63 - __builtin_clzll(sig);
        return Parts(neg, sig << (63 - lead), -16382 - 63 + lead);
    }
    return Parts(neg, sig, e - 16383);
}

long double ToX87(SoftExtended x)
{
    if (x.IsNan())
        return NAN;
    if (!x.IsFinite())
        return x.Negative() ? -HUGE_VALL : HUGE_VALL;
    U64 sig = x.Significand();
    int e = x.Exponent() + 16383;
    if (sig == 0) {
        e = 0;
    } else if (e <= 0) {  // subnormal; operands made below its range become 0
        sig = 1 - e < 64 ? sig >> (1 - e) : 0;
        e = 0;
    }
    const std::uint16_t se = std::uint16_t((x.Negative() ? 0x8000 : 0) | e);
    long double r = 0;
    unsigned char b[sizeof(long double)] = {};
    std::memcpy(b, &sig, 8);
    std::memcpy(b + 8, &se, 2);
    std::memcpy(&r, b, sizeof r);
    return r;
}

// Operands that make the hard cases common: few significant bits (ties in
// products and sums), runs of ones (carries), exponents near each other, far
// apart, at the ends of the range; zeros, infinities and NaNs now and then.
class Operands {
public:
    explicit Operands(U64 seed) : FGen(seed) {}
    U64 Bits() { return FGen(); }
    int Below(int n) { return int(FGen() % U64(n)); }
    U64 Significand()
    {
        switch (Below(6)) {
        case 0: return Top;                                     // a power of two
        case 1: return Top | (Bits() >> Below(64));             // leading run of random bits
        case 2: return ~U64(0) << Below(64);                    // a run of ones
        case 3: return (Top | Bits() >> 1) & ~((U64(1) << Below(63)) - 1);  // few low bits
        case 4: return Top | U64(1) << Below(63);               // 1 + one far bit
        default: return Top | Bits();
        }
    }
    int Exponent()
    {
        switch (Below(10)) {
        case 0: return 16383 - Below(80);
        case 1: return -16382 - Below(64);                      // subnormal
        case 2: return -16382 + Below(80);
        case 3: return Below(32768) - 16382;
        default: return Below(160) - 80;
        }
    }
    long double Any()
    {
        const int k = Below(64);
        if (k == 0)
            return Bits() & 1 ? -0.0L : 0.0L;
        if (k == 1)
            return Bits() & 1 ? -HUGE_VALL : HUGE_VALL;
        if (k == 2)
            return NAN;
        return ToX87(Parts(Bits() & 1, Significand(), Exponent()));
    }
    // b near a: the same or a close exponent, the same or the other sign,
    // and a significand a few units off or sharing a's leading bits.
    long double Near(long double a)
    {
        const SoftExtended s = FromX87(a);
        if (!s.IsFinite() || s.IsZero() || Below(3) == 0)
            return Any();
        const int gap = Below(4) == 0 ? Below(140) : Below(3);
        U64 sig = s.Significand();
        switch (Below(3)) {
        case 0: sig += U64(Below(5)) - 2; break;
        case 1: sig ^= Bits() >> Below(64); break;
        default: sig = Significand(); break;
        }
        sig |= Top;
        return ToX87(Parts(Bits() & 1, sig, s.Exponent() - gap));
    }

private:
    std::mt19937_64 FGen;
};
} // namespace

void TestSoftExtended::againstX87()
{
    // Constants written as quotients of integers are the literals they replace.
    QVERIFY(Same(FromX87(0.6L), SoftExtended(3) / 5));
    QVERIFY(Same(FromX87(0.4L), SoftExtended(2) / 5));
    QVERIFY(Same(FromX87(0.1L), SoftExtended(1) / 10));
    Operands gen(TestSeed());
    std::int64_t compared = 0;
    auto expect = [&](const char *op, long double a, long double b, SoftExtended soft, long double hard) {
        ++compared;
        if (Same(soft, FromX87(hard)))
            return true;
        qWarning("%s of %s and %s: %s, x87 %s", op, qPrintable(Show(FromX87(a))), qPrintable(Show(FromX87(b))),
                 qPrintable(Show(soft)), qPrintable(Show(FromX87(hard))));
        return false;
    };
    auto expectInt = [&](const char *op, long double a, std::int64_t soft, std::int64_t hard) {
        ++compared;
        if (soft == hard)
            return true;
        qWarning("%s of %s: %lld, x87 %lld", op, qPrintable(Show(FromX87(a))), static_cast<long long>(soft),
                 static_cast<long long>(hard));
        return false;
    };
    constexpr int Rounds = 150000;
    bool ok = true;
    for (int i = 0; i < Rounds && ok; ++i) {
        const long double a = gen.Any(), b = gen.Near(a);
        const SoftExtended sa = FromX87(a), sb = FromX87(b);
        QVERIFY(Same(sa, FromX87(ToX87(sa))));
        ok = expect("+", a, b, sa + sb, a + b) && expect("-", a, b, sa - sb, a - b) &&
             expect("*", a, b, sa * sb, a * b) && expect("/", a, b, sa / sb, a / b) &&
             expect("neg", a, b, -sa, -a) && expect("fabs", a, b, SoftExtended::Fabs(sa), fabsl(a)) &&
             expect("sqrt", a, b, SoftExtended::Sqrt(SoftExtended::Fabs(sa)), sqrtl(fabsl(a))) &&
             expect("floor", a, b, SoftExtended::Floor(sa), floorl(a)) &&
             expect("round", a, b, SoftExtended::Round(sa), ext::Round(a)) &&
             expectInt("<", a, sa < sb, a < b) && expectInt("<=", a, sa <= sb, a <= b) &&
             expectInt("==", a, sa == sb, a == b) && expectInt(">", a, sa > sb, a > b) &&
             expectInt("ilogb", a, SoftExtended::Ilogb(sa), ilogbl(a));
        const int k = gen.Below(200) - 100 + (gen.Below(8) == 0 ? gen.Below(65536) - 32768 : 0);
        ok = ok && expect("ldexp", a, k, SoftExtended::Ldexp(sa, k), ldexpl(a, k));
        // Products of half-width significands are exact squares; the
        // square of r + 1/2 unit, cut to 64 bits, lies next to a halfway root.
        const U64 r = gen.Bits() >> 32 | U64(1) << 31;
        const int e = gen.Below(400) - 200;
        const long double square = ldexpl((long double)(r * r), e * 2);
        const unsigned __int128 twice = (unsigned __int128)(r << 32 | gen.Bits() >> 32) * 2 + 1;
        const auto halfway = U64(((twice * twice) >> 66) + U64(gen.Below(3)) - 1);
        const long double nearHalf = ToX87(Parts(false, halfway | Top, e));
        ok = ok && expect("sqrt", square, 0, SoftExtended::Sqrt(FromX87(square)), sqrtl(square)) &&
             expect("sqrt", nearHalf, 0, SoftExtended::Sqrt(FromX87(nearHalf)), sqrtl(nearHalf));
        // Integers of every width in and out; doubles in and out.
        const auto n = std::int64_t(gen.Bits() >> gen.Below(64));
        const std::int64_t sn = gen.Bits() & 1 ? -n : n;
        const int shift = gen.Below(2);
        ok = ok && expect("from int64", sn, 0, SoftExtended(sn), (long double)sn) &&
             expect("from uint64", 0, 0, SoftExtended(U64(n) << shift), (long double)(U64(n) << shift));
        if (sa.IsFinite() && fabsl(a) < 0x1p63L)
            ok = ok && expectInt("to int64", a, std::int64_t(sa), std::int64_t(a));
        if (sa.IsFinite() && fabsl(a) < 0x1p31L)
            ok = ok && expectInt("to int", a, int(sa), int(a));
        const double d = double(a);
        const SoftExtended sd = d;
        // NaNs carry no payload here: only their being NaN is compared.
        const auto bits = [](double x) { return std::isnan(x) ? std::int64_t(0) : std::bit_cast<std::int64_t>(x); };
        ok = ok && expectInt("to double", a, bits(double(sa)), bits(d)) &&
             expect("from double", d, 0, sd, (long double)d);
    }
    qInfo("%lld operations compared with the x87 unit", static_cast<long long>(compared));
    QVERIFY(ok);
}

// The long double side that the comparison above takes as its reference,
// against values worked out by hand: a C library's roundl need not get
// them right (MinGW's gives -1 for the first two rows).
void TestSoftExtended::x87RoundHalfAwayFromZero_data()
{
    QTest::addColumn<long double>("x");
    QTest::addColumn<long double>("rounded");
    const long double belowHalf = 0.5L - 0x1p-65L;  // the long double just below 1/2
    QTest::newRow("just below -1/2") << -belowHalf << -0.0L;
    QTest::newRow("just below 1/2") << belowHalf << 0.0L;
    QTest::newRow("-1/2") << -0.5L << -1.0L;
    QTest::newRow("5/2") << 2.5L << 3.0L;
    QTest::newRow("just below 5/2") << 2.5L - 0x1p-62L << 2.0L;
    QTest::newRow("2^63 - 1/2") << 0x1p63L - 1 + 0.5L << 0x1p63L;
    QTest::newRow("2^64, already whole") << 0x1p64L << 0x1p64L;
    QTest::newRow("-0") << -0.0L << -0.0L;
}

void TestSoftExtended::x87RoundHalfAwayFromZero()
{
    QFETCH(long double, x);
    QFETCH(long double, rounded);
    const long double r = ext::Round(x);
    QVERIFY2(r == rounded && std::signbit(r) == std::signbit(rounded), qPrintable(QString::number(double(r))));
}
#else
void TestSoftExtended::againstX87() { QSKIP("no x87 extended long double on this machine"); }
void TestSoftExtended::x87RoundHalfAwayFromZero_data() {}
void TestSoftExtended::x87RoundHalfAwayFromZero() { QSKIP("no x87 extended long double on this machine"); }
#endif

FLUXAR_TEST(TestSoftExtended)
#include "TestSoftExtended.moc"
