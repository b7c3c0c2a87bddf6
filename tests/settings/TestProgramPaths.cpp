// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramPaths.h"
#include "TestRegistry.h"
#include "TextRoutines.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how texts are cut at either end, how a folder is taken from a file name, and how the
// program's folders are found. The first three tests are tables over functions that return their
// result. The last runs InitPaths, which leaves its results in the globals ExeDir and WinDir, and
// it has to change the process's PATH to do so.
class TestProgramPaths : public QObject {
    Q_OBJECT
private slots:
    void leftAndRightChars_data();
    void leftAndRightChars();
    void folderOf_data();
    void folderOf();
    void openerFolder_data();
    void openerFolder();
    void initPathsFindsTheOpenerOnPath();
};

void TestProgramPaths::leftAndRightChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("inside") << "abcd" << 3 << "abc" << "bcd";
    QTest::newRow("whole") << "abcd" << 4 << "abcd" << "abcd";
    QTest::newRow("past the end") << "abcd" << 9 << "abcd" << "abcd";
    QTest::newRow("zero") << "abcd" << 0 << "" << "";
    // A negative count gives nothing, unlike QString::left(), which returns the whole text for it.
    QTest::newRow("negative") << "abcd" << -2 << "" << "";
    QTest::newRow("empty text") << "" << 3 << "" << "";
    QTest::newRow("empty text, negative") << "" << -1 << "" << "";
}

void TestProgramPaths::leftAndRightChars()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QTEST(LeftChars(text, n), "left");
    QTEST(RightChars(text, n), "right");
}

void TestProgramPaths::folderOf_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::newRow("usual") << "/opt/fluxar/fluxar" << "/opt/fluxar";
    // The separator is dropped even for the root, so "/fluxar" and "fluxar" give the same empty
    // folder.
    QTest::newRow("root folder") << "/fluxar" << "";
    QTest::newRow("no folder") << "fluxar" << "";
    QTest::newRow("ends with a separator") << "/opt/fluxar/" << "/opt/fluxar";
#ifdef Q_OS_WIN
    QTest::newRow("drive root") << "C:/Fluxar.exe" << "C:";
    // The drive's colon also ends the folder but is kept, unlike a separator.
    QTest::newRow("drive, no separator") << "C:Fluxar.exe" << "C:";
    QTest::newRow("backslashes") << "C:\\Fluxar\\Fluxar.exe" << "C:\\Fluxar";
#else
    QTest::newRow("a colon is a plain character") << "/home/a:b/fluxar" << "/home/a:b";
#endif
}

void TestProgramPaths::folderOf()
{
    QFETCH(QString, file);
    QTEST(FolderOf(file), "folder");
}

void TestProgramPaths::openerFolder_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("folder");
    QTest::newRow("found") << "/usr/local/bin/xdg-open" << "/usr/local/bin";
    QTest::newRow("in the root folder") << "/xdg-open" << "";
    // An empty opener means none was found and gives the fallback, whereas one in the root folder
    // gives an empty folder.
    QTest::newRow("not found") << "" << "/usr/bin";
}

void TestProgramPaths::openerFolder()
{
#ifdef Q_OS_WIN
    QSKIP("xdg-open and its folder are the Linux build's; Windows opens files with its own calls");
#endif
    QFETCH(QString, opener);
    QTEST(OpenerFolder(opener), "folder");
}

void TestProgramPaths::initPathsFindsTheOpenerOnPath()
{
#ifdef Q_OS_WIN
    QSKIP("WinDir is the Windows folder there");
#endif
    const QByteArray savedPath = qgetenv("PATH");
    QTemporaryDir withOpener, without;
    QFile opener(withOpener.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\n");
    opener.close();
    // A search for programs passes over files without execute permission.
    QVERIFY(opener.setPermissions(opener.permissions() | QFile::ExeOwner));

    // The folder without the opener comes first, so the search must go on past it.
    qputenv("PATH", QFile::encodeName(without.path() + QLatin1Char(':') + withOpener.path()));
    InitPaths();
    // Copied because the next InitPaths() overwrites WinDir.
    const QString found = WinDir;
    qputenv("PATH", QFile::encodeName(without.path()));
    InitPaths();
    const QString notFound = WinDir;
    // Restored before the comparisons, as a failed one returns at once and would leave the changed
    // PATH to later tests.
    qputenv("PATH", savedPath);

    QCOMPARE(found, withOpener.path());
    QCOMPARE(notFound, QStringLiteral("/usr/bin"));
    QCOMPARE(ExeDir, QCoreApplication::applicationDirPath());
    QVERIFY(!ExeDir.endsWith(QLatin1Char('/')));
}

FLUXAR_TEST(TestProgramPaths)
#include "TestProgramPaths.moc"
