// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfFormat.h"
#include "TestRegistry.h"

#include <QTest>

// Checks the settings format in three ways: what FormatConf writes, ParseConf reads back equal;
// Sound tells a whole file from a damaged one; and a damaged file still gives its readable lines.
// Sound and Values are separate results, so Sound being false does not mean that Values is empty.
class TestConfFormat : public QObject {
    Q_OBJECT
private slots:
    void awkwardKeysAndValuesComeBackUnchanged();
    void soundness_data();
    void soundness();
    void damagedFileGivesWhatItCan();
};

void TestConfFormat::awkwardKeysAndValuesComeBackUnchanged()
{
    QSettings::SettingsMap values;
    values.insert(QStringLiteral("top"), QStringLiteral("no group"));
    values.insert(QStringLiteral("top/under"), QStringLiteral("a group named like a value"));
    values.insert(QStringLiteral("Fluxar - Gaz - 1.0/Infos/Version"),
                  QString::fromUtf8(" Fluxar version 1.0 - décembre 2026"));
    values.insert(QStringLiteral("g/blanks"), QStringLiteral(" 12 "));
    values.insert(QStringLiteral("g/empty"), QString());
    // A raw line break would end the entry early, so it has to be written in another form.
    values.insert(QStringLiteral("g/lines"), QStringLiteral("a\nb\r\nc\td"));
    // Text that already looks like an escape: unless backslashes are themselves escaped, \x41
    // could come back as "A".
    values.insert(QStringLiteral("g/escapes"), QStringLiteral("C:\\x41\\ %41 \\"));
    values.insert(QStringLiteral("g/nul"), QString(QChar(0)) + QStringLiteral("x"));
    values.insert(QStringLiteral("g/=[;#%]"), QStringLiteral("=[x]; #"));
    values.insert(QStringLiteral(";g[1]/#k"), QStringLiteral("v"));
    values.insert(QString::fromUtf8("é g/clé"), QString::fromUtf8("données ✓"));

    const ConfContents back = ParseConf(FormatConf(values));
    // The format's own output must also pass as sound, or a good file would be taken for a damaged
    // one.
    QVERIFY(back.Sound);
    QCOMPARE(back.Values, values);
}

void TestConfFormat::soundness_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sound");
    QTest::newRow("usual") << QByteArray("[a/b]\nx=1\n\n[c]\ny=\n") << true;
    QTest::newRow("comments") << QByteArray("; c\n# c\nx=1\n") << true;
    QTest::newRow("CR LF") << QByteArray("[a]\r\nx=1\r\n") << true;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[a]\nx=1\n") << true;
    QTest::newRow("empty") << QByteArray() << false;
    // The final newline shows that the file is whole; without it, x=1 could be the start of x=10.
    QTest::newRow("cut short") << QByteArray("[a]\nx=1") << false;
    QTest::newRow("line without =") << QByteArray("[a]\nx\n") << false;
    QTest::newRow("empty name") << QByteArray("[a]\n=1\n") << false;
    QTest::newRow("binary byte") << QByteArray("[a]\nx=\x01\n") << false;
    QTest::newRow("NUL") << QByteArray("[a]\nx=1\n\0\n", 11) << false;
    // 0xC3 opens a two-byte sequence, and the newline after it cannot complete one.
    QTest::newRow("bad UTF-8") << QByteArray("[a]\nx=\xC3\n") << false;
}

void TestConfFormat::soundness()
{
    QFETCH(QByteArray, bytes);
    QTEST(ParseConf(bytes).Sound, "sound");
}

void TestConfFormat::damagedFileGivesWhatItCan()
{
    // Extra slashes are dropped, so /x/ in [a//b/] is a/b/x, the same key as the later x=2, which
    // replaces it. The two unreadable lines are skipped without leaving the group. The last y
    // wins, and z=5 is kept although its line is cut short.
    const ConfContents conf = ParseConf(QByteArray("[a//b/]\n/x/=1\nnonsense\nx=2\n\x01\x02\n[c]\ny=3\ny=4\nz=5"));
    QVERIFY(!conf.Sound);
    QSettings::SettingsMap expected;
    expected.insert(QStringLiteral("a/b/x"), QStringLiteral("2"));
    expected.insert(QStringLiteral("c/y"), QStringLiteral("4"));
    expected.insert(QStringLiteral("c/z"), QStringLiteral("5"));
    QCOMPARE(conf.Values, expected);
}

FLUXAR_TEST(TestConfFormat)
#include "TestConfFormat.moc"
