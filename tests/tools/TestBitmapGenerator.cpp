// SPDX-License-Identifier: GPL-3.0-or-later
// The committed pictures are the generator's output: run it again into a
// temporary folder and compare byte for byte, file by file.

#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the generator as a separate process and checks both its output and its exit codes. One test
// compares a fresh set of files with the committed folder, first by name and then by content; the
// other starts it without arguments.
class TestBitmapGenerator : public QObject {
    Q_OBJECT
private slots:
    void reproducesCommittedFiles();
    void refusesMissingArguments();
};

void TestBitmapGenerator::reproducesCommittedFiles()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QProcess gen;
    gen.start(QStringLiteral(FLUXAR_BITMAPGEN), {out.path()});
    QVERIFY(gen.waitForFinished(120000));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
    QCOMPARE(gen.exitCode(), 0);

    const QDir committed(QStringLiteral(FLUXAR_BITMAPS_DIR));
    const QStringList made = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(committed.entryList(QDir::Files, QDir::Name), made);  // nothing missing, nothing left over
    // Two empty folders would also compare equal, and the loop below would then check nothing.
    QVERIFY(made.size() >= 29);
    for (const QString &name : made) {
        QFile a(committed.filePath(name)), b(QDir(out.path()).filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(),
                 qPrintable(name + QStringLiteral(" differs: run the fluxar_bitmaps target and commit the result")));
    }
}

void TestBitmapGenerator::refusesMissingArguments()
{
    QProcess gen;
    gen.start(QStringLiteral(FLUXAR_BITMAPGEN), {});
    QVERIFY(gen.waitForFinished(30000));
    // The usage code, distinct from the 1 returned when a file cannot be written.
    QCOMPARE(gen.exitCode(), 2);
}

FLUXAR_TEST(TestBitmapGenerator)
#include "TestBitmapGenerator.moc"
