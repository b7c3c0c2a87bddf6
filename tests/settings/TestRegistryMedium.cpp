// SPDX-License-Identifier: GPL-3.0-or-later
// The registry medium of the settings store (Windows; run under Wine by
// ./dev.sh windows-test). Works in a group of its own, so the program's
// settings stay out of reach, and removes it before and after each test.

#include "SettingsMedium.h"
#include "TestRegistry.h"

#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestRegistryMedium : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadingCreatesTheKey();
    void valuesAreStringsOfTheirCharactersOnly();
    void valuesOfAnotherTypeAreLeftOut();
    void failedSaveKeepsTheEarlierValues_data();
    void failedSaveKeepsTheEarlierValues();
};

namespace {

const QString Group = QStringLiteral("tst_settings");

#ifdef Q_OS_WIN
std::wstring SubKeyPath(const QString &subKey = QString())
{
    QString path = QStringLiteral("Software\\P.Quenor\\Fluxar\\") + Group;
    if (!subKey.isEmpty())
        path += QLatin1Char('\\') + subKey;
    return path.toStdWString();
}

bool KeyExists(const QString &subKey = QString())
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKeyPath(subKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Type and byte count of a value as the registry holds it.
QPair<DWORD, DWORD> Raw(const QString &subKey, const QString &name)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SubKeyPath(subKey).c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
        RegQueryValueExW(key, name.toStdWString().c_str(), nullptr, &type, nullptr, &size);
        RegCloseKey(key);
    }
    return {type, size};
}

void SetRaw(const QString &subKey, const QString &name, DWORD type, const void *data, DWORD size)
{
    RegSetKeyValueW(HKEY_CURRENT_USER, SubKeyPath(subKey).c_str(), name.toStdWString().c_str(), type, data, size);
}

QSettings::SettingsMap AsMap(const QList<StoredValue> &values)
{
    QSettings::SettingsMap map;
    for (const StoredValue &value : values)
        map.insert(value.SubKey + QLatin1Char('/') + value.Name, value.Text);
    return map;
}
#endif

} // namespace

void TestRegistryMedium::init()
{
#ifdef Q_OS_WIN
    RegDeleteTreeW(HKEY_CURRENT_USER, SubKeyPath().c_str());
#else
    QSKIP("the registry exists on Windows only");
#endif
}

void TestRegistryMedium::cleanup()
{
#ifdef Q_OS_WIN
    RegDeleteTreeW(HKEY_CURRENT_USER, SubKeyPath().c_str());
#endif
}

void TestRegistryMedium::loadingCreatesTheKey()
{
#ifdef Q_OS_WIN
    QVERIFY(!KeyExists());
    QVERIFY(LoadRegistryGroup(Group).isEmpty());
    QVERIFY(KeyExists());
#endif
}

void TestRegistryMedium::valuesAreStringsOfTheirCharactersOnly()
{
#ifdef Q_OS_WIN
    const QList<StoredValue> values = {
        {QStringLiteral("MainF"), QStringLiteral("X"), QStringLiteral("510")},
        {QStringLiteral("MainF"), QStringLiteral("W"), QStringLiteral("-1")},
        {QStringLiteral("Infos"), QStringLiteral("Version"), QStringLiteral(" Fluxar version 1.0 - décembre 2026")},
        {QStringLiteral("Options"), QStringLiteral("WheelFlag"), QString()},
    };
    const SaveOutcome outcome = SaveRegistryGroup(Group, values);
    QCOMPARE(outcome.Result, SaveOutcome::Saved);
    // Two bytes a character. The program counts the characters only, and
    // the registry adds the terminating zero that follows them in memory
    // (RegSetValueEx does, on Windows as in Wine), except to an empty text.
    QCOMPARE(Raw(QStringLiteral("MainF"), QStringLiteral("X")), qMakePair(DWORD(REG_SZ), DWORD(8)));
    QCOMPARE(Raw(QStringLiteral("MainF"), QStringLiteral("W")), qMakePair(DWORD(REG_SZ), DWORD(6)));
    QCOMPARE(Raw(QStringLiteral("Infos"), QStringLiteral("Version")), qMakePair(DWORD(REG_SZ), DWORD(72)));
    QCOMPARE(Raw(QStringLiteral("Options"), QStringLiteral("WheelFlag")), qMakePair(DWORD(REG_SZ), DWORD(0)));
    QCOMPARE(LoadRegistryGroup(Group), AsMap(values));
#endif
}

void TestRegistryMedium::valuesOfAnotherTypeAreLeftOut()
{
#ifdef Q_OS_WIN
    // As another tool writes them: a number, and a string with its zero.
    const DWORD number = 0;
    SetRaw(QStringLiteral("Options"), QStringLiteral("HintFlag"), REG_DWORD, &number, sizeof number);
    const wchar_t text[] = L"12";
    SetRaw(QStringLiteral("Animation"), QStringLiteral("PCPiston"), REG_SZ, text, sizeof text);
    QSettings::SettingsMap expected;
    expected.insert(QStringLiteral("Animation/PCPiston"), QStringLiteral("12"));
    QCOMPARE(LoadRegistryGroup(Group), expected);
#endif
}

void TestRegistryMedium::failedSaveKeepsTheEarlierValues_data()
{
    // The registry refuses a key name of more than 255 characters and a value
    // name of more than 16383: the one bad entry of each row.
    QTest::addColumn<QString>("subKey");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("reported");
    const QString longKey(300, QLatin1Char('k'));
    const QString longName(20000, QLatin1Char('n'));
    QTest::newRow("subkey not created") << longKey << "X" << int(SaveOutcome::KeyNotCreated) << longKey;
    QTest::newRow("value not set") << "Options" << longName << int(SaveOutcome::DataNotSet) << longName;
}

void TestRegistryMedium::failedSaveKeepsTheEarlierValues()
{
#ifdef Q_OS_WIN
    QFETCH(QString, subKey);
    QFETCH(QString, name);
    QFETCH(int, result);
    QFETCH(QString, reported);
    const QList<StoredValue> earlier = {
        {QStringLiteral("MainF"), QStringLiteral("X"), QStringLiteral("1")},
        {QStringLiteral("Options"), QStringLiteral("HintFlag"), QStringLiteral("0")},
    };
    QCOMPARE(SaveRegistryGroup(Group, earlier).Result, SaveOutcome::Saved);

    // Changes an existing value, adds one to an existing subkey and one in a
    // new subkey, then fails; the value after the failure is never written.
    const QList<StoredValue> later = {
        {QStringLiteral("MainF"), QStringLiteral("X"), QStringLiteral("200")},
        {QStringLiteral("MainF"), QStringLiteral("Y"), QStringLiteral("300")},
        {QStringLiteral("Animation"), QStringLiteral("PCPiston"), QStringLiteral("42")},
        {subKey, name, QStringLiteral("1")},
        {QStringLiteral("Options"), QStringLiteral("HintFlag"), QStringLiteral("1")},
    };
    const SaveOutcome outcome = SaveRegistryGroup(Group, later);
    QCOMPARE(int(outcome.Result), result);
    QCOMPARE(outcome.Name, reported);
    QCOMPARE(LoadRegistryGroup(Group), AsMap(earlier));
    QVERIFY(!KeyExists(QStringLiteral("Animation")));
#endif
}

FLUXAR_TEST(TestRegistryMedium)
#include "TestRegistryMedium.moc"
