// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuiltInTexts.h"
#include "TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// Checks that scrambled texts come back as plain ones and that the committed forms match their
// generator. A stored form is a start byte followed by the scrambled bytes: the start byte picks
// the first key, and the key then advances by one per byte, going back to 1 after 110. The table
// rows are built by hand from UnscrambleKey, so Unscramble is tested without Scramble before the
// two are run against each other.
class TestBuiltInTexts : public QObject {
    Q_OBJECT
private slots:
    void unscramble_data();
    void unscramble();
    void scrambleUndoesEveryByteFromEveryStart();
    void storedFormsGiveTheChosenTexts();
    void generatorReproducesTheCommittedForms();
};

namespace {
// Keys count from 1, hence the key - 1. The sum is cut to one byte: key 1 is 0x69, so 'B' (0x42)
// is stored as 0xAB.
char Plus(int key, char plain) { return static_cast<char>((UnscrambleKey[key - 1] + plain) & 0xFF); }
QByteArray Bytes(std::initializer_list<char> bytes) { return QByteArray(bytes.begin(), qsizetype(bytes.size())); }
} // namespace

void TestBuiltInTexts::unscramble_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("start 110, then 1") << Bytes({'\x6E', Plus(110, 'A'), Plus(1, 'B'), Plus(2, 'C')})
                                       << QByteArray("ABC");
    // 0x10 - 0x69 (key 1) wraps to 0xA7; 0x00 - 0x91 (key 2) to 0x6F.
    QTest::newRow("subtraction wraps") << QByteArray("\x01\x10\x00", 3) << QByteArray("\xA7\x6F");
    QTest::newRow("start 0 counts as 110") << Bytes({'\x00', Plus(110, 'Z'), Plus(1, 'Y')}) << QByteArray("ZY");
    QTest::newRow("start 111 counts as 1") << Bytes({'\x6F', Plus(1, 'Q')}) << QByteArray("Q");
    QTest::newRow("start byte alone") << QByteArray("\x05") << QByteArray();
    QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void TestBuiltInTexts::unscramble()
{
    QFETCH(QByteArray, stored);
    QTEST(Unscramble(stored), "plain");
}

void TestBuiltInTexts::scrambleUndoesEveryByteFromEveryStart()
{
    QByteArray all;
    // 256 codes go round the 110 keys more than twice, and over all the starts each code meets
    // each key.
    for (int code = 0; code < 256; ++code)
        all.append(static_cast<char>(code));
    for (int start = 1; start <= UnscrambleKeyLength; ++start) {
        const QByteArray stored = Scramble(all, start);
        QCOMPARE(int(static_cast<unsigned char>(stored[0])), start);
        QCOMPARE(Unscramble(stored), all);
    }
}

void TestBuiltInTexts::storedFormsGiveTheChosenTexts()
{
    InitBuiltInTexts();
    // The é takes two bytes in UTF-8 but counts once in size(), so the length is 35.
    QCOMPARE(VersionText, QString::fromUtf8(" Fluxar version 1.0 - décembre 2026"));
    QCOMPARE(VersionText.size(), VersionTextLength);
    QCOMPARE(TitleText, QStringLiteral("Fluxar - Gaz - 1.0"));
    QCOMPARE(TitleText.size(), TitleTextLength);
}

void TestBuiltInTexts::generatorReproducesTheCommittedForms()
{
    QProcess generator;
    generator.start(QStringLiteral(FLUXAR_SCRAMBLE), {});
    QVERIFY(generator.waitForFinished(60000));
    QCOMPARE(generator.exitCode(), 0);
    QFile committed(QStringLiteral(FLUXAR_SOURCE_DIR "/settings/ScrambledTexts.cpp"));
    QVERIFY(committed.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change to the generator's output needs the committed file
    // regenerated with it.
    QCOMPARE(generator.readAllStandardOutput(), committed.readAll());
}

FLUXAR_TEST(TestBuiltInTexts)
#include "TestBuiltInTexts.moc"
