#include "ConfFormat.h"
#include "SettingsFixtures.h"
#include "TestRegistry.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init() { Store = std::make_unique<StoreFixture>(); }
    void cleanup() { Store.reset(); }

    void firstRunTakesTheDefaults();
    void everySettingSurvivesInAnotherProcess();
    void fileHoldsEveryValueAsText();
    void maximisedWindowIsStoredWithoutBounds();
    void otherTitlesAndUnknownValuesAreKept();
    void previousFileBecomesTheBackup();
    void loadFallsBackToTheBackup_data();
    void loadFallsBackToTheBackup();
    void garbageLoadsValueByValue_data();
    void garbageLoadsValueByValue();
    void defaultFileFollowsXdgConfigHome_data();
    void defaultFileFollowsXdgConfigHome();

private:
    std::unique_ptr<StoreFixture> Store;
};

namespace {

QByteArray Section(const char *subKey) { return "[Fluxar - Gaz - 1.0/" + QByteArray(subKey) + "]\n"; }

// A sound file holding only these values of the Animation group.
QByteArray AnimationFile(const QByteArray &lines) { return Section("Animation") + lines; }

} // namespace

void TestSettingsStore::firstRunTakesTheDefaults()
{
    const QStringList defaults = DefaultDump();
    SetUnusualSettings();
    LoadSettings();
    QCOMPARE(SettingsDump(), defaults);
    QVERIFY(Store->Messages.isEmpty());
}

void TestSettingsStore::everySettingSurvivesInAnotherProcess()
{
    SetUnusualSettings();
    const QStringList saved = SettingsDump();
    QVERIFY(SaveSettings());
    QVERIFY(Store->Messages.isEmpty());
    QCOMPARE(DumpInChildProcess(Store->File), saved);

    DefaultDump();
    LoadSettings();
    QCOMPARE(SettingsDump(), saved);
}

void TestSettingsStore::fileHoldsEveryValueAsText()
{
    SetUnusualSettings();
    QVERIFY(SaveSettings());
    const QByteArray expected = Section("Animation")
        + "NbMolecsIndex=99\nPCPiston=2147483647\nSizeMolecsIndex=-3\nSpeedMolecsIndex=10\n\n"
        + Section("ControlF") + "H=6\nMaxis=0\nW=5\nX=3\nY=4\n\n"
        + Section("DisplayF") + "H=250\nMaxis=0\nW=300\nX=100\nY=200\n\n"
        + Section("Infos") + "Auteur=P.Quenor\nVersion= Fluxar version 1.0 - d\xC3\xA9" "cembre 2026\n\n"
        + Section("MainF") + "H=480\nMaxis=0\nW=640\nX=-5\nY=7\n\n"
        + Section("Mesures") + "DureeIndex=3\n\n"
        + Section("MesuresF") + "H=500\nMaxis=0\nW=700\nX=30\nY=31\n\n"
        + Section("Options") + "AttachFlag=1\nCounterFlag=0\nHintFlag=1\nSplashFlag=0\nWheelFlag=0\n";
    QCOMPARE(FileBytes(Store->File), expected);
}

void TestSettingsStore::maximisedWindowIsStoredWithoutBounds()
{
    SetUnusualSettings();
    MainPlace = {50, 60, 700, 500, true};
    QVERIFY(SaveSettings());
    QCOMPARE(MainPlace, TWinPlace({50, 60, 700, 500, true}));
    const QStringList loaded = DumpInChildProcess(Store->File);
    QCOMPARE(loaded.value(0), QStringLiteral("MainPlace=0,0,-1,-1,1"));
    QCOMPARE(loaded.value(1), QStringLiteral("DisplayPlace=100,200,300,250,0"));
}

void TestSettingsStore::otherTitlesAndUnknownValuesAreKept()
{
    QVERIFY(QDir().mkpath(QFileInfo(Store->File).path()));
    QVERIFY(WriteBytes(Store->File, "[Fluxar 0.9/MainF]\nX=9\n\n" + AnimationFile("Extra=garder\nPCPiston=40\n")));
    LoadSettings();
    QCOMPARE(PCPiston, 40);
    PCPiston = 60;
    QVERIFY(SaveSettings());
    const ConfContents conf = ReadConfFile(Store->File);
    QVERIFY(conf.Sound);
    QCOMPARE(conf.Values.value(QStringLiteral("Fluxar 0.9/MainF/X")), QVariant(QStringLiteral("9")));
    QCOMPARE(conf.Values.value(QStringLiteral("Fluxar - Gaz - 1.0/Animation/Extra")), QVariant(QStringLiteral("garder")));
    QCOMPARE(conf.Values.value(QStringLiteral("Fluxar - Gaz - 1.0/Animation/PCPiston")), QVariant(QStringLiteral("60")));
}

void TestSettingsStore::previousFileBecomesTheBackup()
{
    PCPiston = 30;
    QVERIFY(SaveSettings());
    QVERIFY(!QFile::exists(Store->Backup()));
    const QByteArray first = FileBytes(Store->File);
    PCPiston = 31;
    QVERIFY(SaveSettings());
    QCOMPARE(FileBytes(Store->Backup()), first);
    QCOMPARE(ReadConfFile(Store->File).Values.value(QStringLiteral("Fluxar - Gaz - 1.0/Animation/PCPiston")),
             QVariant(QStringLiteral("31")));
    QCOMPARE(QDir(QFileInfo(Store->File).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Fluxar.conf"), QStringLiteral("Fluxar.conf.bak")}));
}

void TestSettingsStore::loadFallsBackToTheBackup_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = AnimationFile("NbMolecsIndex=3\nPCPiston=55\n");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("cut short") << true << good.left(good.size() - 4);
    QTest::newRow("binary") << true << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10);
}

void TestSettingsStore::loadFallsBackToTheBackup()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(QFileInfo(Store->File).path()));
    QVERIFY(WriteBytes(Store->Backup(), AnimationFile("NbMolecsIndex=12\nPCPiston=20\n")));
    if (present)
        QVERIFY(WriteBytes(Store->File, bytes));
    LoadSettings();
    QCOMPARE(NbMolecsIndex, 12);
    QCOMPARE(PCPiston, 20);
    QCOMPARE(SizeMolecsIndex, 8);

    // The next save starts from the backup, not from the damaged file.
    QVERIFY(SaveSettings());
    QCOMPARE(DumpInChildProcess(Store->File).value(3), QStringLiteral("NbMolecsIndex=12"));
}

void TestSettingsStore::garbageLoadsValueByValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("nb");      // NbMolecsIndex expected
    QTest::addColumn<int>("piston");  // PCPiston expected

    QByteArray binary(64 * 1024, '\0');
    QRandomGenerator random(4);
    for (char &c : binary)
        c = static_cast<char>(random.bounded(256));
    QTest::newRow("binary bytes") << binary << 7 << 100;
    QTest::newRow("binary around good lines")
        << binary.left(500) + "\n" + AnimationFile("NbMolecsIndex=2\n") + binary.mid(500, 500) << 2 << 100;
    QTest::newRow("very long line") << QByteArray(3 * 1024 * 1024, 'x') + "\n" + AnimationFile("PCPiston=9\n")
                                    << 7 << 9;
    QTest::newRow("10 MB value")
        << AnimationFile("NbMolecsIndex=5\nPCPiston=" + QByteArray(10 * 1024 * 1024, '7') + "\n") << 5 << 100;
    QTest::newRow("over the size limit") << AnimationFile("NbMolecsIndex=5\n" + QByteArray(MaxConfBytes, ';'))
                                         << 7 << 100;
    QTest::newRow("duplicate keys, the last counts")
        << AnimationFile("PCPiston=10\nPCPiston=20\n") + AnimationFile("PCPiston=30\n") << 7 << 30;
    QTest::newRow("other types")
        << AnimationFile("NbMolecsIndex=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nPCPiston=1, 2\n"
                         "SizeMolecsIndex=@Rect(1 2 3 4)\nSpeedMolecsIndex=true\n")
        << 7 << 100;
    QByteArray manyKeys = Section("Animation");
    for (int i = 0; i < 3 * MaxConfValues; ++i)
        manyKeys += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    QTest::newRow("too many values") << manyKeys + AnimationFile("PCPiston=33\n") << 7 << 100;
}

void TestSettingsStore::garbageLoadsValueByValue()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(QFileInfo(Store->File).path()));
    QVERIFY(WriteBytes(Store->File, bytes));
    SetUnusualSettings();
    LoadSettings();
    QTEST(int(NbMolecsIndex), "nb");
    QTEST(int(PCPiston), "piston");
    QCOMPARE(SizeMolecsIndex, 8);
    QCOMPARE(SpeedMolecsIndex, 4);
    QCOMPARE(MainPlace, DefaultPlace);
    QVERIFY(SplashFlag && AttachFlag && CounterFlag && WheelFlag && HintFlag);

    // Garbage never stands in the way of the next save.
    SetUnusualSettings();
    const QStringList saved = SettingsDump();
    QVERIFY(SaveSettings());
    QVERIFY(Store->Messages.isEmpty());
    QCOMPARE(DumpInChildProcess(Store->File), saved);
}

void TestSettingsStore::defaultFileFollowsXdgConfigHome_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("file");
    QTest::newRow("XDG_CONFIG_HOME") << "XDG_CONFIG_HOME" << "/tmp/fluxar-xdg" << "/tmp/fluxar-xdg/P.Quenor/Fluxar.conf";
    QTest::newRow("home only") << "HOME" << "/tmp/fluxar-home" << "/tmp/fluxar-home/.config/P.Quenor/Fluxar.conf";
}

void TestSettingsStore::defaultFileFollowsXdgConfigHome()
{
#ifdef Q_OS_WIN
    QSKIP("the registry is the default there");
#endif
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(variable, value);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-default-file")});
    QVERIFY(child.waitForFinished(60000));
    QTEST(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), "file");
}

FLUXAR_TEST(TestSettingsStore)
#include "TestSettingsStore.moc"
