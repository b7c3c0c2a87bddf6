// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfFormat.h"
#include "SettingsFixtures.h"
#include "TestRegistry.h"

#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

#include <sys/stat.h>

// Runs LoadSettings and SaveSettings on a settings file of the test's own and checks the global
// settings, the file and what lies beside it. init builds the fixture that supplies the paths and
// collects the messages, and cleanup drops it. The tests mostly move the globals off their
// defaults, put a file in place or save one, load, and compare; a child process gives a reading
// that owes nothing to this one's memory. Values that are missing or unusable take their defaults,
// the backup steps in when the file gives no value, and a save keeps what it replaces.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
#ifdef Q_OS_WIN
        // The program keeps its settings in the registry there
        // (TestRegistryMedium); under Wine the file medium's read-back of a
        // save differs from what it wrote, a fault of a path Windows never
        // takes, left for later.
        QSKIP("the settings file is the Linux build's medium");
#endif
        // Qt Test calls init before each test function and again before each data row, so no row
        // sees the files or messages of another.
        Store = std::make_unique<StoreFixture>();
    }
    void cleanup() { Store.reset(); }

    void firstRunTakesTheDefaults();
    void everySettingSurvivesInAnotherProcess();
    void fileHoldsEveryValueAsText();
    void maximisedWindowIsStoredWithoutBounds();
    void otherTitlesAndUnknownValuesAreKept();
    void measurementPlaceStoredEarlierIsChosen_data();
    void measurementPlaceStoredEarlierIsChosen();
    void previousFileBecomesTheBackup();
    void loaderOverFiles_data();
    void loaderOverFiles();
    void staleTemporariesGo();
    void garbageLoadsValueByValue_data();
    void garbageLoadsValueByValue();
    void defaultFileFollowsXdgConfigHome_data();
    void defaultFileFollowsXdgConfigHome();

private:
    std::unique_ptr<StoreFixture> Store;
};

namespace {

// The title and the subkey form one section name, so a value is found under the key "Fluxar - Gaz
// - 1.0/Animation/PCPiston" when the file is read back.
QByteArray Section(const char *subKey) { return "[Fluxar - Gaz - 1.0/" + QByteArray(subKey) + "]\n"; }

// A sound file holding only these values of the Animation group.
QByteArray AnimationFile(const QByteArray &lines) { return Section("Animation") + lines; }

} // namespace

void TestSettingsStore::firstRunTakesTheDefaults()
{
    const QStringList defaults = DefaultDump();
    // Moves the globals away from the defaults noted above, so the load has to set them again; a
    // load that did nothing would fail.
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
    // Another process has neither these globals nor anything QSettings may have cached here, so a
    // match proves that the values are in the file.
    QCOMPARE(DumpInChildProcess(Store->File), saved);

    // Called for its effect on the globals, the result being dropped: were they still at the saved
    // values, a load that did nothing would pass.
    DefaultDump();
    LoadSettings();
    QCOMPARE(SettingsDump(), saved);
}

void TestSettingsStore::fileHoldsEveryValueAsText()
{
    SetUnusualSettings();
    QVERIFY(SaveSettings());
    // Compared byte for byte: sections and keys in alphabetical order, a blank line between
    // sections, flags as 1 or 0, numbers in decimal. The leading blank of Version is part of its
    // value. Its literal is split after \xA9 because the c of "cembre" is a hexadecimal digit and
    // would be drawn into the escape.
    const QByteArray expected = Section("Animation")
        + "NbMolecsIndex=99\nPCPiston=2147483647\nSizeMolecsIndex=-3\nSpeedMolecsIndex=10\n\n"
        + Section("Chocs") + "CollisionsFlag=1\n\n"
        + Section("ControlF") + "H=6\nMaxis=0\nW=5\nX=3\nY=4\n\n"
        + Section("DisplayF") + "H=250\nMaxis=0\nW=300\nX=100\nY=200\n\n"
        + Section("Infos") + "Auteur=P.Quenor\nVersion= Fluxar version 1.0 - d\xC3\xA9" "cembre 2026\n\n"
        + Section("MainF") + "H=480\nMaxis=0\nW=640\nX=-5\nY=7\n\n"
        + Section("Mesures") + "DureeIndex=3\nPlaced=1\nZoom=175\n\n"
        + Section("MesuresF") + "H=500\nMaxis=0\nW=700\nX=30\nY=31\n\n"
        + Section("Options") + "AttachFlag=1\nCounterFlag=0\nHintFlag=1\nSplashFlag=0\nWheelFlag=0\n";
    QCOMPARE(FileBytes(Store->File), expected);
}

void TestSettingsStore::maximisedWindowIsStoredWithoutBounds()
{
    SetUnusualSettings();
    // The bounds are ordinary ones, so that their absence from the file can only come from the
    // last field, the maximised flag.
    MainPlace = {50, 60, 700, 500, true};
    QVERIFY(SaveSettings());
    // The bounds are left out of what is written, not out of the program's own copy: a save must
    // not change the window place in use.
    QCOMPARE(MainPlace, TWinPlace({50, 60, 700, 500, true}));
    const QStringList loaded = DumpInChildProcess(Store->File);
    // The bounds 50,60,700,500 come back as 0,0,-1,-1 with the flag set. The display window, which
    // is not maximised, keeps its own 100,200,300,250.
    QCOMPARE(loaded.value(0), QStringLiteral("MainPlace=0,0,-1,-1,1"));
    QCOMPARE(loaded.value(1), QStringLiteral("DisplayPlace=100,200,300,250,0"));
}

void TestSettingsStore::measurementPlaceStoredEarlierIsChosen_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("placed");
    QTest::newRow("nothing stored: first opening beside the animation") << AnimationFile("PCPiston=40\n") << false;
    // Bounds without a Placed value count as a place the user chose.
    QTest::newRow("a place from before the flag") << Section("MesuresF") + "X=30\nY=31\nW=700\nH=500\n" << true;
    // The flag outranks the bounds: X=30 is stored, but Placed=0 decides.
    QTest::newRow("the flag says no") << Section("MesuresF") + "X=30\n\n" + Section("Mesures") + "Placed=0\n" << false;
    QTest::newRow("the flag says yes") << Section("Mesures") + "Placed=1\n" << true;
}

void TestSettingsStore::measurementPlaceStoredEarlierIsChosen()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, placed);
    QVERIFY(QDir().mkpath(QFileInfo(Store->File).path()));
    QVERIFY(WriteBytes(Store->File, file));
    // Starts from the opposite of the expected answer, so the load has to set the flag in each
    // row, also where the file does not mention it.
    MesuresPlaced = !placed;
    LoadSettings();
    QCOMPARE(MesuresPlaced, placed);
}

void TestSettingsStore::otherTitlesAndUnknownValuesAreKept()
{
    QVERIFY(QDir().mkpath(QFileInfo(Store->File).path()));
    // Two things the program has no setting for: a section under another title, and the value
    // Extra inside a section it does use.
    QVERIFY(WriteBytes(Store->File, "[Fluxar 0.9/MainF]\nX=9\n\n" + AnimationFile("Extra=garder\nPCPiston=40\n")));
    LoadSettings();
    QCOMPARE(PCPiston, 40);
    // Changed from 40 to 60 so that the save has something new to write; the checks below then
    // show the new value beside the two foreign ones.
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
    // The first save replaces nothing, so there is nothing to keep as a backup.
    QVERIFY(!QFile::exists(Store->Backup()));
    const QByteArray first = FileBytes(Store->File);
    PCPiston = 31;
    QVERIFY(SaveSettings());
    // The backup is the file of the save before, holding 30, byte for byte, while the file itself
    // now holds 31.
    QCOMPARE(FileBytes(Store->Backup()), first);
    QCOMPARE(ReadConfFile(Store->File).Values.value(QStringLiteral("Fluxar - Gaz - 1.0/Animation/PCPiston")),
             QVariant(QStringLiteral("31")));
    // Hidden files are listed too, so a lock or temporary file left by either save would show up
    // here.
    QCOMPARE(QDir(QFileInfo(Store->File).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Fluxar.conf"), QStringLiteral("Fluxar.conf.bak")}));
}

void TestSettingsStore::loaderOverFiles_data()
{
    // What stands at the settings path, beside a backup holding 12 and 20
    // and an earlier unread file. Only what gives no value at all lets the
    // backup in; the next save keeps what it replaces as the backup when it
    // was read, as "Fluxar.conf.unread" when it was not.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("nb");
    QTest::addColumn<int>("piston");
    QTest::addColumn<QString>("keptAs");  // "", "bak" or "unread"
    // No line end after 55: the last line must count even when an editor leaves the file like
    // this.
    const QByteArray edited = AnimationFile("NbMolecsIndex=3\nPCPiston=55");
    QTest::newRow("missing") << "none" << QByteArray() << 12 << 20 << "";
    QTest::newRow("no line end after the last line") << "file" << edited << 3 << 55 << "bak";
    QTest::newRow("line without =") << "file" << AnimationFile("NbMolecsIndex=3\nnonsense\nPCPiston=55\n") << 3
                                    << 55 << "bak";
    // Files that give no value: the backup is what was last saved.
    QTest::newRow("empty") << "file" << QByteArray() << 12 << 20 << "unread";
    QTest::newRow("blanks only") << "file" << QByteArray(" \n\t\n\r\n\n   ") << 12 << 20 << "unread";
    // The length is given because the bytes contain zeros, at the first of which a plain literal
    // would end. The literal is split since the E of ELF would otherwise belong to the \x7F
    // escape.
    QTest::newRow("binary") << "file" << QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0", 10) << 12 << 20 << "unread";
    QTest::newRow("section lines and comments only")
        << "file" << Section("Animation") + "; NbMolecsIndex=3\n# PCPiston=55\n\n" + Section("Options") << 12 << 20
        << "unread";
    QTest::newRow("text without =") << "file" << QByteArray("Réglages de la classe\nNbMolecsIndex 3\n") << 12 << 20
                                    << "unread";
    // One value among garbage is a file that was read.
    QTest::newRow("one value among garbage")
        << "file" << QByteArray("\x7F" "ELF\x02\0\0\n", 8) + AnimationFile("PCPiston=55\n") + "\x01\x02\xFF\n" << 7
        << 55 << "bak";
    // The padding alone is as long as the limit, so the lines before it push the file over,
    // whatever the limit is. The good value 3 is then not taken, and 12 comes from the backup.
    QTest::newRow("over the size limit") << "file" << AnimationFile("NbMolecsIndex=3\n" + QByteArray(MaxConfBytes, ';'))
                                         << 12 << 20 << "unread";
    QTest::newRow("link to a file") << "link" << edited << 3 << 55 << "bak";
    // The link itself is what stands at the path, so the link is kept as the unread file although
    // it leads nowhere.
    QTest::newRow("dangling link") << "dangling" << QByteArray() << 12 << 20 << "unread";
    // An ordinary open for reading waits until someone writes to the pipe; a loader that simply
    // opened the path would hang here.
    QTest::newRow("named pipe") << "fifo" << QByteArray() << 12 << 20 << "unread";
    QTest::newRow("link to a named pipe") << "link to fifo" << QByteArray() << 12 << 20 << "unread";
    // The folder is given a subfolder, so it is not empty and cannot be removed as an empty one;
    // it has to be moved aside whole.
    QTest::newRow("folder") << "folder" << QByteArray() << 12 << 20 << "unread";
}

void TestSettingsStore::loaderOverFiles()
{
#ifndef Q_OS_WIN  // links and fifos are a POSIX file system's
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keptAs);
    const QString folder = QFileInfo(Store->File).path();
    const QString unread = Store->File + QStringLiteral(".unread");
    const QString target = Store->Dir.filePath(QStringLiteral("ailleurs"));
    const QByteArray backup = AnimationFile("NbMolecsIndex=12\nPCPiston=20\n");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteBytes(Store->Backup(), backup));
    // An earlier unread file with contents of its own, which shows afterwards whether the save
    // replaced it or left it alone.
    QVERIFY(WriteBytes(unread, "ancien\n"));
    const QByteArray file = QFile::encodeName(Store->File), targetName = QFile::encodeName(target);
    // The kind "none" matches no branch and leaves the path empty, which is the row "missing".
    if (kind == QLatin1String("file"))
        QVERIFY(WriteBytes(Store->File, bytes));
    else if (kind == QLatin1String("link"))
        QVERIFY(WriteBytes(target, bytes) && QFile::link(target, Store->File));
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(target, Store->File));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(file.constData(), 0600), 0);
    else if (kind == QLatin1String("link to fifo"))
        QVERIFY(mkfifo(targetName.constData(), 0600) == 0 && QFile::link(target, Store->File));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(Store->File + QStringLiteral("/dedans")));
    struct stat before {};
    // lstat looks at the link itself where stat would follow it. A dangling link therefore counts
    // as present, and the inode noted is that of the link.
    const bool present = lstat(file.constData(), &before) == 0;

    SetUnusualSettings();
    LoadSettings();
    // The backup stands in for the whole file or not at all. In the row "one value among garbage"
    // the file gives 55 for PCPiston and nothing for NbMolecsIndex, which then takes its default
    // of 7, not the 12 of the backup.
    QTEST(int(NbMolecsIndex), "nb");
    QTEST(int(PCPiston), "piston");
    // Named in neither the file nor the backup, so it takes its default whichever of the two was
    // read.
    QCOMPARE(SizeMolecsIndex, 8);

    QVERIFY(SaveSettings());
    QVERIFY(Store->Messages.isEmpty());
    // Reads the new file in a child process: whatever stood at the path before, a regular save
    // must have taken its place.
    const QStringList saved = DumpInChildProcess(Store->File);
    QCOMPARE(saved.value(3), QStringLiteral("NbMolecsIndex=%1").arg(NbMolecsIndex));
    QCOMPARE(saved.value(6), QStringLiteral("PCPiston=%1").arg(PCPiston));

    // Whatever stood there is kept as it was, under the name of its fate;
    // the other file stays untouched.
    const bool toBackup = keptAs == QLatin1String("bak");
    const QString kept = toBackup ? Store->Backup() : unread;
    // The row "missing" had nothing to keep, so there is no inode to look for.
    if (present) {
        struct stat after {};
        QCOMPARE(lstat(QFile::encodeName(kept).constData(), &after), 0);
        // The same inode and the same file type mean that the entry was renamed, not copied: a
        // link is still a link and a pipe still a pipe.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        // Contents are compared for these two kinds alone: reading a pipe could block, a folder
        // has no bytes to read and a dangling link has no target.
        if (kind == QLatin1String("file") || kind == QLatin1String("link"))
            QCOMPARE(FileBytes(kept), bytes);
    }
    // The earlier unread file may give way only to a new unread one; a missing file or one that
    // was read leaves it alone.
    if (!present || toBackup)
        QCOMPARE(FileBytes(unread), QByteArray("ancien\n"));
    // A file that gave no value must not push out the backup, which holds the last good values 12
    // and 20. The same goes for a save that replaced nothing.
    if (!toBackup)
        QCOMPARE(FileBytes(Store->Backup()), backup);
#endif
}

void TestSettingsStore::staleTemporariesGo()
{
    // Beside the file, two hours old: what a killed save leaves behind (its
    // fresh file, QSettings' lock, the lock's takeover guard and QSettings'
    // own temporary), and names that are not ours. A user copies the file as
    // "Fluxar.conf.backup" and the like before a hand edit, six letters long
    // as often as not.
    const QString folder = QFileInfo(Store->File).path();
    QVERIFY(QDir().mkpath(folder));
    // The shape a name must have to be removed: the settings file's name, the marker "fluxar-tmp-"
    // and six letters or digits. The other stale names add one of three endings to it.
    const QString ours = QStringLiteral("Fluxar.conf.fluxar-tmp-aB3dEf");
    const QStringList stale = {ours, ours + QStringLiteral(".lock"), ours + QStringLiteral(".lock.rmlock"),
                               ours + QStringLiteral(".Gh5jKl")};
    // Near misses, each off in one way or another: no marker, five characters instead of six, an
    // ending that is not one of the known ones, or another file's name in front. All are as old as
    // the stale ones, so their names alone must protect them.
    const QStringList kept = {QStringLiteral("Fluxar.conf.backup"), QStringLiteral("Fluxar.conf.copie1"),
                              QStringLiteral("Fluxar.conf.before"), QStringLiteral("Fluxar.conf.ancien"),
                              QStringLiteral("Fluxar.conf.Ab3dEf"), QStringLiteral("Fluxar.conf.Ab3dEf.lock"),
                              QStringLiteral("Fluxar.conf.Ab3dEf.Gh5jKl"), QStringLiteral("Fluxar.conf.unread"),
                              QStringLiteral("Fluxar.conf.fluxar-tmp-aB3dE"), ours + QStringLiteral(".lck"),
                              ours + QStringLiteral("~"), QStringLiteral("Autre.conf.fluxar-tmp-aB3dEf"),
                              QStringLiteral("notes.txt")};
    const QDateTime twoHoursAgo = QDateTime::currentDateTime().addSecs(-2 * 3600);
    // Returns false as soon as one step fails, so a file that is missing or carries the wrong date
    // stops the test at once.
    const auto make = [&folder](const QString &name, const QDateTime &time) {
        QFile file(folder + QLatin1Char('/') + name);
        // Written out before the date is set, which closing would otherwise renew.
        return file.open(QIODevice::WriteOnly) && file.write("1\n") == 2 && file.flush()
            && file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    for (const QString &name : stale + kept)
        QVERIFY2(make(name, twoHoursAgo), qPrintable(name));
    // A save running beside this one: too young to go.
    const QString running = QStringLiteral("Fluxar.conf.fluxar-tmp-xY7zW9.lock");
    // The name has the stale shape and five seconds is its only protection. The age limit lies
    // somewhere between that and the two hours above; the test does not fix it more closely.
    QVERIFY(make(running, QDateTime::currentDateTime().addSecs(-5)));

    QVERIFY(SaveSettings());
    // The save adds Fluxar.conf itself but no backup, since no settings file stood there before.
    // The names from the stale list are missing here on purpose.
    QStringList expected = kept + QStringList{QStringLiteral("Fluxar.conf"), running};
    expected.sort();
    // Joined, so that a failure shows the names.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' ')),
             expected.join(QLatin1Char(' ')));
}

void TestSettingsStore::garbageLoadsValueByValue_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("nb");      // NbMolecsIndex expected
    QTest::addColumn<int>("piston");  // PCPiston expected

    QByteArray binary(64 * 1024, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(4);
    for (char &c : binary)
        c = static_cast<char>(random.bounded(256));
    // No backup is written in this test, so a file that gives nothing usable leads to the defaults
    // 7 and 100.
    QTest::newRow("binary bytes") << binary << 7 << 100;
    // The line end after the first 500 bytes closes the garbage line, so the section line starts a
    // line of its own and its value 2 is found.
    QTest::newRow("binary around good lines")
        << binary.left(500) + "\n" + AnimationFile("NbMolecsIndex=2\n") + binary.mid(500, 500) << 2 << 100;
    // The long line has no = and is passed over; the value 9 after it must still be read.
    QTest::newRow("very long line") << QByteArray(3 * 1024 * 1024, 'x') + "\n" + AnimationFile("PCPiston=9\n")
                                    << 7 << 9;
    // The 7s are all digits but far past the largest integer, so PCPiston alone takes its default
    // of 100; NbMolecsIndex keeps the 5 from the same file.
    QTest::newRow("10 MB value")
        << AnimationFile("NbMolecsIndex=5\nPCPiston=" + QByteArray(10 * 1024 * 1024, '7') + "\n") << 5 << 100;
    // Unlike the row before, a file over the limit gives nothing, not even its sound first value:
    // 7 is expected, not 5.
    QTest::newRow("over the size limit") << AnimationFile("NbMolecsIndex=5\n" + QByteArray(MaxConfBytes, ';'))
                                         << 7 << 100;
    // 20 replaces 10 within a section, and 30 replaces 20 from a second section of the same name.
    QTest::newRow("duplicate keys, the last counts")
        << AnimationFile("PCPiston=10\nPCPiston=20\n") + AnimationFile("PCPiston=30\n") << 7 << 30;
    // QSettings turns the @ forms into typed values and "1, 2" into a list, so none of them is a
    // string; "true" is a string but not an integer. All four settings take their defaults.
    QTest::newRow("other types")
        << AnimationFile("NbMolecsIndex=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\nPCPiston=1, 2\n"
                         "SizeMolecsIndex=@Rect(1 2 3 4)\nSpeedMolecsIndex=true\n")
        << 7 << 100;
    QByteArray manyKeys = Section("Animation");
    // Three times as many values as allowed, all ahead of PCPiston, whose 33 must then not be
    // taken.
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
    // No row holds a usable value for these settings, so each must show its default, also where
    // its neighbours were read or refused.
    QCOMPARE(SizeMolecsIndex, 8);
    QCOMPARE(SpeedMolecsIndex, 4);
    QCOMPARE(MainPlace, DefaultPlace);
    // True is the default of all five flags; the unusual settings turn some of them off, so the
    // load has to have set them again.
    QVERIFY(SplashFlag && AttachFlag && CounterFlag && WheelFlag && HintFlag);

    // Garbage never stands in the way of the next save.
    SetUnusualSettings();
    // Noted after the globals are set anew, so the child is compared with a full set of values and
    // not with the defaults just loaded.
    const QStringList saved = SettingsDump();
    QVERIFY(SaveSettings());
    QVERIFY(Store->Messages.isEmpty());
    QCOMPARE(DumpInChildProcess(Store->File), saved);
}

void TestSettingsStore::defaultFileFollowsXdgConfigHome_data()
{
    // HOME is /tmp/fluxar-home.
    QTest::addColumn<QString>("xdgConfigHome");
    QTest::addColumn<QString>("file");
    const QString home = QStringLiteral("/tmp/fluxar-home/.config/P.Quenor/Fluxar.conf");
    QTest::newRow("absolute") << "/tmp/fluxar-xdg" << "/tmp/fluxar-xdg/P.Quenor/Fluxar.conf";
    // A marker, not a value: the test leaves the variable out for it, as an empty text is a case
    // of its own in the next row.
    QTest::newRow("unset") << "(unset)" << home;
    QTest::newRow("empty") << "" << home;
    // A relative path would depend on the folder the program was started from; it is passed over
    // as if the variable were unset.
    QTest::newRow("relative") << "config" << home;
    QTest::newRow("relative with dot") << "./config" << home;
}

void TestSettingsStore::defaultFileFollowsXdgConfigHome()
{
#ifdef Q_OS_WIN
    QSKIP("the registry is the default there");
#endif
    QFETCH(QString, xdgConfigHome);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first, so that a value from the environment of the test run cannot reach the child
    // in the row "unset".
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (xdgConfigHome != QLatin1String("(unset)"))
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), xdgConfigHome);
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/tmp/fluxar-home"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // The test program starts itself with an option that prints the path. The changed variables
    // thus apply to the child alone and cannot disturb the tests that follow.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-default-file")});
    QVERIFY(child.waitForFinished(60000));
    // The trimming takes off the line end printed after the path.
    QTEST(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), "file");
}

FLUXAR_TEST(TestSettingsStore)
#include "TestSettingsStore.moc"
