// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFixtures.h"
#include "SkipOutsideCi.h"
#include "TestRegistry.h"

#include <QTest>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

class TestSaveFailures : public QObject {
    Q_OBJECT
private slots:
    void folderThatCannotExistIsReported();
    void readOnlyFolderKeepsTheEarlierFile();
    void fullDiskKeepsTheEarlierFile_data();
    void fullDiskKeepsTheEarlierFile();
};

namespace {

#ifdef Q_OS_LINUX
// Fills the disk under folder, then gives back pagesLeft pages of 4 KiB.
bool FillLeaving(const QString &folder, int pagesLeft)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'f');
    off_t size = 0;
    while (::write(fd, page.constData(), page.size()) == page.size())
        size += page.size();
    const bool ok = ::ftruncate(fd, size - off_t(pagesLeft) * page.size()) == 0;
    ::close(fd);
    return ok;
}
#endif

[[maybe_unused]] QString DataMessage(const char *name) { return QStringLiteral("Erreur à définition des données pour '%1'").arg(QLatin1String(name)); }

} // namespace

void TestSaveFailures::folderThatCannotExistIsReported()
{
    // A folder whose parent is a plain file can be made by no one, root included.
    QTemporaryDir dir;
    QVERIFY(WriteBytes(dir.filePath(QStringLiteral("fichier")), "x"));
    StoreFixture store(dir.filePath(QStringLiteral("fichier")));
    QVERIFY(!SaveSettings());
    QCOMPARE(store.Messages, QStringList(QStringLiteral("Erreur de création de la clé MainF")));
    QCOMPARE(FileBytes(dir.filePath(QStringLiteral("fichier"))), QByteArray("x"));
}

void TestSaveFailures::readOnlyFolderKeepsTheEarlierFile()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a tmpfs");
#else
    Tmpfs disk("size=64k");
    if (!disk.Mounted())
        FLUXAR_SKIP_OUTSIDE_CI("mounting a tmpfs needs root");
    StoreFixture store(disk.Path());
    SetUnusualSettings();
    const QStringList earlier = SettingsDump();
    QVERIFY(SaveSettings());
    const QByteArray before = FileBytes(store.File);
    QVERIFY(disk.MakeReadOnly());

    PCPiston = 50;
    HintFlag = false;
    QVERIFY(!SaveSettings());
    QCOMPARE(store.Messages, QStringList(QStringLiteral("Erreur de création de la clé MainF")));
    QCOMPARE(FileBytes(store.File), before);
    QCOMPARE(DumpInChildProcess(store.File), earlier);
#endif
}

void TestSaveFailures::fullDiskKeepsTheEarlierFile_data()
{
    QTest::addColumn<int>("pagesLeft");
    QTest::addColumn<bool>("saved");
    // A save needs two pages of 4 KiB: one for QSettings' lock file, one for
    // the new file (the backup is a rename). With one page left QSettings
    // reports success and leaves an empty file: the read-back must catch it.
    QTest::newRow("no room") << 0 << false;
    QTest::newRow("one page") << 1 << false;
    QTest::newRow("two pages") << 2 << true;
    QTest::newRow("plenty") << 6 << true;
}

void TestSaveFailures::fullDiskKeepsTheEarlierFile()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a tmpfs");
#else
    QFETCH(int, pagesLeft);
    QFETCH(bool, saved);
    Tmpfs disk("size=64k");
    if (!disk.Mounted())
        FLUXAR_SKIP_OUTSIDE_CI("mounting a tmpfs needs root");
    StoreFixture store(disk.Path());
    SetUnusualSettings();
    const QStringList earlier = SettingsDump();
    QVERIFY(SaveSettings());
    QVERIFY(SaveSettings());  // now with a backup as well
    const QByteArray before = FileBytes(store.File);
    QVERIFY(FillLeaving(disk.Path(), pagesLeft));

    SetEverySetting({11, 12, 513, 414, false}, {21, 22, 523, 424, false}, {31, 32, 33, 34, false}, 1, 2, 3, 44,
                    true, false, true, false, false);
    const QStringList wanted = SettingsDump();
    QCOMPARE(SaveSettings(), saved);
    if (saved) {
        QVERIFY(store.Messages.isEmpty());
        QCOMPARE(DumpInChildProcess(store.File), wanted);
        QCOMPARE(FileBytes(store.Backup()), before);
    } else {
        QCOMPARE(store.Messages, QStringList(DataMessage("X")));
        QCOMPARE(FileBytes(store.File), before);
        QCOMPARE(DumpInChildProcess(store.File), earlier);
    }
    // Nothing half-written is left behind.
    QCOMPARE(QDir(store.File.section(QLatin1Char('/'), 0, -2)).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Fluxar.conf"), QStringLiteral("Fluxar.conf.bak")}));
#endif
}

FLUXAR_TEST(TestSaveFailures)
#include "TestSaveFailures.moc"
