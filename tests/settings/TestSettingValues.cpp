// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingValues.h"
#include "TestRegistry.h"

#include <QTest>

// Pins down how stored text becomes an integer or a boolean and how both are written back. The
// data rows feed one text each to ReadIntegerValue or ReadBoolValue together with a default; text
// outside the accepted forms, or a variant that holds no string, must give that default back.
class TestSettingValues : public QObject {
    Q_OBJECT
private slots:
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void valuesThatAreNotStringsTakeTheDefault();
    void writtenForms();
};

namespace {
// No row expects this number from a readable text, so a fallback cannot pass for a parsed value.
constexpr int Default = -99;
}

void TestSettingValues::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "510" << 510;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("plus sign") << "+7" << 7;
    // Longer than any 32-bit number, yet accepted: the value is limited, not the count of digits.
    QTest::newRow("leading zeros") << "000000000000000000012" << 12;
    QTest::newRow("0x prefix") << "0x1F" << 31;
    QTest::newRow("0X prefix, largest") << "0X7fffffff" << 2147483647;
    QTest::newRow("dollar, lower case") << "$1f" << 31;
    QTest::newRow("leading blanks") << "   12" << 12;
    QTest::newRow("blanks before a sign") << " -3" << -3;
    QTest::newRow("blanks before a dollar") << "  $A" << 10;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // The LL suffix keeps 2147483648 in range until the minus sign is applied; the result then
    // fits an int.
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("one past the largest") << "2147483648" << Default;
    QTest::newRow("one below the smallest") << "-2147483649" << Default;
    QTest::newRow("far too many digits") << "99999999999999999999999999" << Default;
    // This is 2147483648, which must be refused and not wrap round to -2147483648.
    QTest::newRow("hexadecimal past the largest") << "$80000000" << Default;
    QTest::newRow("trailing blank") << "12 " << Default;
    QTest::newRow("word") << "abc" << Default;
    QTest::newRow("empty") << "" << Default;
    QTest::newRow("blanks only") << "   " << Default;
    QTest::newRow("0x alone is decimal and fails") << "0x" << Default;
    QTest::newRow("dollar alone") << "$" << Default;
    QTest::newRow("sign alone") << "-" << Default;
    QTest::newRow("two signs") << "+-5" << Default;
    QTest::newRow("signed hexadecimal") << "-$1F" << Default;
    QTest::newRow("sign after 0x") << "0x-1" << Default;
    // Blanks are skipped before a decimal number or a dollar, as in "  $A" above, but not before
    // 0x.
    QTest::newRow("blank before 0x") << " 0x1F" << Default;
    QTest::newRow("tab is not a blank") << "\t5" << Default;
    QTest::newRow("exponent") << "1e3" << Default;
    // Arabic-Indic digits for 12, which a test for any Unicode digit would let through.
    QTest::newRow("other digits") << QString::fromUtf8("١٢") << Default;
}

void TestSettingValues::integers()
{
    QFETCH(QString, text);
    QTEST(int(ReadIntegerValue(QVariant(text), Default)), "value");
}

void TestSettingValues::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("def");
    QTest::addColumn<bool>("value");
    // In the rows with a readable number the default is the opposite of the expected value, so
    // falling back to it would fail.
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("2 is true") << "2" << false << true;
    QTest::newRow("-1 is true") << "-1" << false << true;
    // Hexadecimal text counts here as well: 0x0 reads as zero and gives false against a default of
    // true.
    QTest::newRow("0x0 is false") << "0x0" << true << false;
    QTest::newRow("word, default false") << "vrai" << false << false;
    QTest::newRow("word, default true") << "faux" << true << true;
    QTest::newRow("empty") << "" << true << true;
}

void TestSettingValues::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, def);
    QTEST(ReadBoolValue(QVariant(text), def), "value");
}

void TestSettingValues::valuesThatAreNotStringsTakeTheDefault()
{
    QCOMPARE(ReadIntegerValue(QVariant(), 7), 7);
    // QVariant could convert this 5 to an integer by itself; the default of 7 shows that the
    // stored type decides, not what it converts to.
    QCOMPARE(ReadIntegerValue(QVariant(5), 7), 7);
    QCOMPARE(ReadIntegerValue(QVariant(QStringList{QStringLiteral("5")}), 7), 7);
    QCOMPARE(ReadIntegerValue(QVariant(QByteArray("5")), 7), 7);
    QCOMPARE(ReadBoolValue(QVariant(true), false), false);
}

void TestSettingValues::writtenForms()
{
    QCOMPARE(IntegerText(510), QStringLiteral("510"));
    QCOMPARE(IntegerText(-1), QStringLiteral("-1"));
    QCOMPARE(IntegerText(0), QStringLiteral("0"));
    // The smallest integer has no positive counterpart, so writing it by negating first would
    // overflow.
    QCOMPARE(IntegerText(std::numeric_limits<std::int32_t>::min()), QStringLiteral("-2147483648"));
    QCOMPARE(BoolText(true), QStringLiteral("1"));
    QCOMPARE(BoolText(false), QStringLiteral("0"));
}

FLUXAR_TEST(TestSettingValues)
#include "TestSettingValues.moc"
