// SPDX-License-Identifier: GPL-3.0-or-later
#include "Real48.h"

#include "TestRegistry.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <random>

using Bytes = std::array<std::uint8_t, 6>;
Q_DECLARE_METATYPE(Bytes)

class TestReal48 : public QObject {
    Q_OBJECT
private slots:
    void storedBytes_data();
    void storedBytes();
    void rounding_data();
    void rounding();
    void loadIsExact();
    void overflowThrows();
    void storeMatchesTheBitLevelRule();
    void sumMatchesExtendedArithmetic();
    void sumRoundsTwice();
    void orderKeyOrdersLikeValues();
};

void TestReal48::storedBytes_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<Bytes>("bytes");
    // Worked out by hand from (1 + f / 2^39) * 2^(e - 129), f rounded to nearest.
    QTest::newRow("0.1") << 0 << Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
    QTest::newRow("1/3") << 1 << Bytes{0x7F, 0xAB, 0xAA, 0xAA, 0xAA, 0x2A};
    QTest::newRow("-0.1") << 2 << Bytes{0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC};
    QTest::newRow("1") << 3 << Bytes{0x81, 0, 0, 0, 0, 0};
    QTest::newRow("563") << 4 << Bytes{0x8A, 0, 0, 0, 0xC0, 0x0C};
    QTest::newRow("-2.5") << 5 << Bytes{0x82, 0, 0, 0, 0, 0xA0};
    QTest::newRow("0") << 6 << Bytes{0, 0, 0, 0, 0, 0};
    QTest::newRow("-0") << 7 << Bytes{0, 0, 0, 0, 0, 0};
}

void TestReal48::storedBytes()
{
    QFETCH(int, which);
    QFETCH(Bytes, bytes);
    // Computed in extended precision, as the model does, then stored.
    const Extended values[] = {Extended(1) / 10, Extended(1) / 3, Extended(-1) / 10, 1, 563, -2.5, 0.0, -0.0};
    QCOMPARE(Real48(values[which]).Bytes(), bytes);
}

void TestReal48::rounding_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("expectExponentByte");
    QTest::addColumn<qint64>("expectFraction");  // 39 bits
    QTest::addColumn<bool>("expectNegative");

    // 1 + 2^-40: exactly half a unit: ties go away from zero, not to even.
    QTest::newRow("tie up") << "1+2^-40" << 129 << qint64(1) << false;
    QTest::newRow("tie negative") << "-(1+2^-40)" << 129 << qint64(1) << true;
    QTest::newRow("below tie") << "1+2^-40-2^-62" << 129 << qint64(0) << false;
    QTest::newRow("above tie") << "1+2^-40+2^-62" << 129 << qint64(1) << false;
    QTest::newRow("carry into exponent") << "2-2^-41" << 130 << qint64(0) << false;
    QTest::newRow("smallest") << "2^-128" << 1 << qint64(0) << false;
    QTest::newRow("flushed") << "2^-129" << 0 << qint64(0) << false;
    QTest::newRow("flushed far") << "2^-5000" << 0 << qint64(0) << false;
    QTest::newRow("largest") << "2^126" << 255 << qint64(0) << false;
    QTest::newRow("integer exact") << "2147483647" << 129 + 30 << qint64(0x7FFFFFFE00LL) << false;
}

static Extended Parse(const QString &what)
{
    const Extended one = 1;
    if (what == "1+2^-40") return one + ext::Ldexp(Extended(1), -40);
    if (what == "-(1+2^-40)") return -(one + ext::Ldexp(Extended(1), -40));
    if (what == "1+2^-40-2^-62") return one + ext::Ldexp(Extended(1), -40) - ext::Ldexp(Extended(1), -62);
    if (what == "1+2^-40+2^-62") return one + ext::Ldexp(Extended(1), -40) + ext::Ldexp(Extended(1), -62);
    if (what == "2-2^-41") return 2 - ext::Ldexp(Extended(1), -41);
    if (what == "2^-128") return ext::Ldexp(Extended(1), -128);
    if (what == "2^-129") return ext::Ldexp(Extended(1), -129);
    if (what == "2^-5000") return ext::Ldexp(Extended(1), -5000);
    if (what == "2^126") return ext::Ldexp(Extended(1), 126);
    if (what == "2147483647") return 2147483647;
    qFatal("unknown value");
}

void TestReal48::rounding()
{
    QFETCH(QString, what);
    QFETCH(int, expectExponentByte);
    QFETCH(qint64, expectFraction);
    QFETCH(bool, expectNegative);
    const Bytes b = Real48(Parse(what)).Bytes();
    QCOMPARE(int(b[0]), expectExponentByte);
    if (expectExponentByte == 0)
        return;  // a zero exponent means 0, whatever the rest says
    qint64 f = 0;
    for (int i = 5; i >= 1; --i)
        f = (f << 8) | b[i];
    QCOMPARE(f & ((qint64(1) << 39) - 1), expectFraction);
    QCOMPARE(bool(f >> 39), expectNegative);
}

void TestReal48::loadIsExact()
{
    // Any stored pattern loads exactly and stores back to the same bytes.
    const Bytes patterns[] = {
        {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, {0x01, 0x01, 0, 0, 0, 0x80},
        {0xFF, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC},
    };
    for (const Bytes &p : patterns) {
        const Extended v = Real48::FromBytes(p);
        QCOMPARE(Real48(v).Bytes(), p);
    }
    // Exponent 0 is zero whatever the fraction bytes hold.
    QCOMPARE(double(Real48::FromBytes({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).Load()), 0.0);
    // Rounding happens at the store, not in between: the sum of two stored
    // values is exact in extended precision before it is stored again.
    const Real48 a = Extended(1) / 3;
    const Extended sum = a + a;
    QCOMPARE(double(sum - (a.Load() * 2)), 0.0);
}

void TestReal48::overflowThrows()
{
    QVERIFY_THROWS_EXCEPTION(Real48Overflow, Real48{ext::Ldexp(Extended(1), 127)});
    QVERIFY_THROWS_EXCEPTION(Real48Overflow, Real48{-ext::Ldexp(Extended(1), 200)});
    QVERIFY_THROWS_EXCEPTION(Real48Overflow, Real48{Extended(HUGE_VAL)});
}

// The rounding rule read straight off the bits (the x87's, or the software
// form's parts): keep the top 40 bits of the 64-bit significand, add the
// first dropped bit, carry into the exponent.
template <class E>
static Bytes ReferenceStore(E v)
{
    std::uint64_t mant;
    std::uint16_t se;
    if constexpr (std::is_same_v<E, SoftExtended>) {
        mant = v.Significand();
        const int biased = v.Exponent() + 16383;
        se = std::uint16_t((v.Negative() ? 0x8000 : 0) | (v.IsZero() || biased <= 0 ? 0 : biased));
    } else {
        std::memcpy(&mant, &v, 8);
        std::memcpy(&se, reinterpret_cast<const char *>(&v) + 8, 2);
    }
    if ((se & 0x7fff) == 0 || !(mant >> 63))
        return Bytes{};
    int e = (se & 0x7fff) - 16383 + 129;
    std::uint64_t kept = (mant >> 24) + ((mant >> 23) & 1);
    if (kept >> 40) {
        kept >>= 1;
        ++e;
    }
    if (e <= 0)
        return Bytes{};
    std::uint64_t f = (kept & ((std::uint64_t(1) << 39) - 1)) | (std::uint64_t(se >> 15) << 39);
    Bytes b{std::uint8_t(e)};
    for (int i = 1; i <= 5; ++i, f >>= 8)
        b[i] = std::uint8_t(f);
    return b;
}

// Random values with full 64-bit significands over the exponents that matter,
// plus the patterns near ties and carries that random bits rarely hit.
static Extended RandomExtended(std::mt19937_64 &gen, int minExp, int maxExp)
{
    std::uint64_t mant = gen() | (std::uint64_t(1) << 63);
    switch (gen() % 4) {
    case 0: mant = (mant & ~((std::uint64_t(1) << 24) - 1)) | (std::uint64_t(1) << 23); break;  // exact tie
    case 1: mant |= (std::uint64_t(1) << 24) - 1; break;  // just below a carry
    default: break;
    }
    const int e = minExp + int(gen() % std::uint64_t(maxExp - minExp + 1));
    const Extended v = ext::Ldexp((Extended)mant, e - 63);
    return (gen() & 1) ? -v : v;
}

void TestReal48::storeMatchesTheBitLevelRule()
{
    std::mt19937_64 gen(7);
    for (int i = 0; i < 200000; ++i) {
        const Extended v = RandomExtended(gen, -140, 126);
        const Bytes expected = ReferenceStore(v);
        if (Real48(v).Bytes() != expected)
            QFAIL(qPrintable(QStringLiteral("store of %1 differs").arg(double(v), 0, 'g', 20)));
    }
}

void TestReal48::sumMatchesExtendedArithmetic()
{
    std::mt19937_64 gen(11);
    for (int i = 0; i < 200000; ++i) {
        // Positions and velocities: exponents close together and far apart.
        const Real48 a = RandomExtended(gen, -40, 12);
        const Real48 b = (i % 5 == 0) ? a.Negated() : Real48(RandomExtended(gen, -40, 12));
        const Extended exact = a.Load() + b.Load();
        if (Real48::Sum(a, b).Bytes() != ReferenceStore(exact) || Real48::Sum(b, a).Bytes() != ReferenceStore(exact))
            QFAIL(qPrintable(QStringLiteral("%1 + %2 differs").arg(double(a), 0, 'g', 20).arg(double(b), 0, 'g', 20)));
    }
    QCOMPARE(Real48::Sum(Real48(5.0), Real48(-5.0)).Bytes(), Bytes{});
    QCOMPARE(Real48::Sum(Real48(0.0), Real48(-2.5)).Bytes(), Real48(-2.5).Bytes());
}

void TestReal48::sumRoundsTwice()
{
    // (1 + 2^-39) - (2^-40 + 2^-70) = 1 + 2^-40 - 2^-70: to 64 bits that is
    // 1 + 2^-40 (2^-70 is below half a unit), a tie at 40 bits, which goes
    // away from zero: 1 + 2^-39. Rounded once from wider (binary128), it
    // would store 1. Exponents 40 apart: the sum goes through Extended.
    const Real48 a = Real48::FromBytes({0x81, 0x01, 0, 0, 0, 0});
    const Real48 b = -(ext::Ldexp(Extended(1), -40) + ext::Ldexp(Extended(1), -70));
    QCOMPARE(Real48::Sum(a, b).Bytes(), a.Bytes());
    QCOMPARE(Real48(a + b).Bytes(), a.Bytes());
}

void TestReal48::orderKeyOrdersLikeValues()
{
    std::mt19937_64 gen(13);
    for (int i = 0; i < 100000; ++i) {
        const Real48 a = RandomExtended(gen, -20, 12);
        const Real48 b = (i % 3 == 0) ? Real48(std::int32_t(gen() % 2000) - 1000) : Real48(RandomExtended(gen, -20, 12));
        QCOMPARE(a.OrderKey() < b.OrderKey(), a.Load() < b.Load());
        QCOMPARE(a.OrderKey() == b.OrderKey(), a.Load() == b.Load());
    }
    QCOMPARE(Real48(0.0).OrderKey(), Real48(-0.0).OrderKey());
}

FLUXAR_TEST(TestReal48)
#include "TestReal48.moc"
