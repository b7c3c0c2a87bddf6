// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

#include "BuiltInTexts.h"
#include "ControlF.h"
#include "DisplayF.h"
#include "FluxarProgram.h"
#include "MesuresF.h"
#include "TableFile.h"
#include "GasState.h"
#include "MainU.h"
#include "OptionU.h"
#include "RandomSource.h"
#include "SceneRenderer.h"
#include "SettingsStore.h"
#include "SplashU.h"
#include "SupLabU.h"
#include "ProgramFixture.h"
#include "ui_MainF.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <memory>


class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void programWiresOneInstanceEach();
    void firstShowRestoresOnce();
    void closeCapturesAndDestroySaves();
    void measurementTableOutlivesTheRun();
    void displayMode_data();
    void displayMode();
    void statusLineAtFirstActivation();
    void linkLabels();
    void animationTakesTurnsWithTheMenu();
    void mailSubjectIsEncoded();
    void aboutWhileTheSplashShowsOnlyBeeps();
    void backgroundTilesFromTheCorner();
};

void TestMainWindow::programWiresOneInstanceEach()
{
    Program p;
    QCOMPARE(MainF, p.Main());
    QCOMPARE(SplashF, p.Splash());
    QCOMPARE(ControlF, p.Control());
    QCOMPARE(DisplayF, p.Display());
    QCOMPARE(OptionF, &p.Windows->Options());
    // The options dialog belongs to the menu window, and is modal to it only.
    QCOMPARE(OptionF->parentWidget(), static_cast<QWidget *>(p.Main()));
    QVERIFY(!p.Splash()->isVisible());  // StartupSplash::Never
    p.End();
    // End clears the global pointers, so nothing can reach a window of the finished run.
    QVERIFY(!MainF && !SplashF && !ControlF && !DisplayF && !OptionF);
    QVERIFY(QFile::exists(p.Dir.path() + "/Fluxar.conf"));  // the menu window saved last
}

void TestMainWindow::firstShowRestoresOnce()
{
    QTemporaryDir dir;
    // A previous run left these placements.
    SetSettingsFile(dir.path() + "/Fluxar.conf");
    // The three positions differ in both coordinates, so a placement given to the wrong window
    // would be noticed.
    MainPlace = {30, 40, 600, 450, false};
    ControlPlace = {7, 9, 100, 100, false};
    DisplayPlace = {50, 60, 700, 500, false};
    // Written to the file that Program is then pointed at through the same folder.
    QVERIFY(SaveSettings());
    Program p(dir.path());
    QCOMPARE(MainPlace.X, 30);
    p.Main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.Main()));
    // Polled, as the window system may carry out a move some time after it was asked for.
    QTRY_COMPARE(p.Main()->frameGeometry().topLeft(), QPoint(30, 40));
    QCOMPARE(p.Control()->frameGeometry().topLeft(), QPoint(7, 9));
    QCOMPARE(p.Display()->frameGeometry().topLeft(), QPoint(50, 60));
    QVERIFY(!FirstShow);
    // Later shows restore nothing.
    p.Main()->hide();
    p.Main()->move(200, 210);
    p.Main()->show();
    // A second restore would have put the window back at (30, 40).
    QTRY_COMPARE(p.Main()->frameGeometry().topLeft(), QPoint(200, 210));
}

void TestMainWindow::measurementTableOutlivesTheRun()
{
    QTemporaryDir dir;
    // Must precede SaveTable, as the table's path follows that of the settings file.
    SetSettingsFile(dir.path() + "/Fluxar.conf");
    MeasureRow row;
    row.Volume = 182527;
    row.Count = 500;
    row.Rate = 15.5;
    QString message;
    QVERIFY(SaveTable(TableFilePath(), {row, row}, message));  // the last run's table
    {
        Program p(dir.path());
        QCOMPARE(int(MesuresF->Rows().size()), 2);
        // Read from the second row, so both the row order and the fraction have survived the file.
        QCOMPARE(MesuresF->Rows()[1].Rate, 15.5);
        MesuresF->SupprBoutClick();  // nothing selected: nothing goes
        // Empties the table, so that the empty one found below can only come from this run's save
        // and not from the two rows stored at the start.
        MesuresF->EffacerBoutClick();
        p.End();
    }
    // The destructor of Program has reset the settings file, so the path must be given again
    // before the table is looked up.
    SetSettingsFile(dir.path() + "/Fluxar.conf");
    QVERIFY(LoadTable(TableFilePath()).empty());  // kept as the run left it
    SetSettingsFile(QString());
}

void TestMainWindow::closeCapturesAndDestroySaves()
{
    QTemporaryDir dir;
    {
        Program p(dir.path());
        p.Main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.Main()));
        p.Main()->move(120, 130);
        QTRY_COMPARE(p.Main()->frameGeometry().topLeft(), QPoint(120, 130));
        // Changed after start-up, so that these values can reach the file only through the save at
        // the end.
        NbMolecsIndex = 11;
        PCPiston = 42;
        p.Main()->close();
        QCOMPARE(MainPlace.X, 120);
        QCOMPARE(MainPlace.Y, 130);
        QVERIFY(ControlBitmap.isNull());  // released at close
        QVERIFY(!QFile::exists(dir.path() + "/Fluxar.conf"));  // saved only at the end
        p.End();
        QVERIFY(QFile::exists(dir.path() + "/Fluxar.conf"));
        // The reporter received nothing, so loading and saving both went through without
        // complaint.
        QVERIFY(p.Messages.isEmpty());
    }
    // These globals outlive the windows. They are wiped so that what is compared below must come
    // from the file.
    NbMolecsIndex = 0;
    PCPiston = 0;
    MainPlace = DefaultPlace;
    SetSettingsFile(dir.path() + "/Fluxar.conf");
    LoadSettings();
    SetSettingsFile(QString());
    QCOMPARE(NbMolecsIndex, 11);
    QCOMPARE(PCPiston, 42);
    QCOMPARE(MainPlace.X, 120);
}

void TestMainWindow::displayMode_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");
    // The colours are 2 to the power of the bits: 4 bits give 16, 8 give 256, 16 give 65536. In
    // these rows the warning is set below 16 bits.
    QTest::newRow("4 bits") << 4 << "Affichage 1024 sur 768 pixels, 16 couleurs." << true;
    QTest::newRow("8 bits") << 8 << "Affichage 1024 sur 768 pixels, 256 couleurs." << true;
    QTest::newRow("16 bits") << 16 << "Affichage 1024 sur 768 pixels, 65536 couleurs." << false;
    QTest::newRow("24 bits") << 24 << "Affichage 1024 sur 768 pixels, 16 millions de couleurs." << false;
    QTest::newRow("32 bits") << 32 << "Affichage 1024 sur 768 pixels, 16 millions de couleurs." << false;
}

void TestMainWindow::displayMode()
{
    QFETCH(int, bits);
    // A static call that leaves its results in globals, so no window is needed and the real screen
    // does not matter.
    TMainF::ReportDisplayMode(bits, 1024, 768);
    QTEST(DisplayModeText, "text");
    QTEST(WarningFlag, "warning");
}

void TestMainWindow::statusLineAtFirstActivation()
{
    Program p;
    auto &ui = p.Main()->Form();
    // Still the text from the form's design: the label is filled at the first activation, not when
    // the window is made.
    QCOMPARE(ui.ModeLab->text(), QStringLiteral("ModeLab"));
    // Set by hand after the windows are made, so that the outcome does not depend on the screen in
    // use.
    WarningFlag = true;
    QEvent activate(QEvent::WindowActivate);
    // Delivered before the call returns, so the labels can be compared at once without waiting.
    QCoreApplication::sendEvent(p.Main(), &activate);
    QCOMPARE(ui.ModeLab->text(), TitleText + " - " + DisplayModeText);
    // Holds only if the first label has taken the width of its new text before the second is
    // placed: at x = 8 and 300 wide, the warning starts at 318.
    QCOMPARE(ui.WarningLab->x(), ui.ModeLab->x() + ui.ModeLab->width() + 10);
    QCOMPARE(ui.WarningLab->text(), QStringLiteral("Affichage conseillé : 65536 couleurs"));
    QCOMPARE(ui.WarningLab->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Filled once: a later activation changes nothing.
    WarningFlag = false;
    // With the flag now false, filling the line again would change the warning's text.
    QCoreApplication::sendEvent(p.Main(), &activate);
    QCOMPARE(ui.WarningLab->text(), QStringLiteral("Affichage conseillé : 65536 couleurs"));
}

void TestMainWindow::linkLabels()
{
    Program p;
    auto &ui = p.Main()->Form();
    // The spaces at the ends belong to the captions: the first two have them on both sides, the
    // other three only at the end.
    QCOMPARE(ui.LinkLab1->text(), QStringLiteral(" Une seule cloison mobile "));
    QCOMPARE(ui.LinkLab2->text(), QStringLiteral(" Non utilisé "));
    QCOMPARE(ui.LinkLab3->text(), QStringLiteral("Autres logiciels pour les sciences physiques "));
    QCOMPARE(ui.LinkLab4->text(), QStringLiteral("Aide du logiciel "));
    QCOMPARE(ui.LinkLab5->text(), QStringLiteral("Quitter le logiciel "));
    // The hand cursor is set on all five, the disabled second label included.
    for (TSuperLab *l : {ui.LinkLab1, ui.LinkLab2, ui.LinkLab3, ui.LinkLab4, ui.LinkLab5})
        QCOMPARE(l->LinkCursor(), int(crLinkHand));
    QVERIFY(!ui.LinkLab2->LinkEnabled());
    QVERIFY(ui.LinkLab1->font().bold() && ui.LinkLab1->font().italic());
    QCOMPARE(ui.LinkLab1->font().pixelSize(), 16);
    QVERIFY(!ui.PuceR1->pixmap().isNull());
}

void TestMainWindow::animationTakesTurnsWithTheMenu()
{
    Program p;
    p.Main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.Main()));
    // Emitted directly in place of a mouse click, so the pointer's position plays no part.
    emit p.Main()->Form().LinkLab1->clicked();
    QVERIFY(!p.Main()->isVisible());
    QVERIFY(p.Display()->isVisible());
    QVERIFY(p.Control()->isVisible());
    // Closing the animation alone must bring the menu back and take the control panel away with
    // it.
    p.Display()->close();
    QVERIFY(p.Main()->isVisible());
    QVERIFY(!p.Display()->isVisible());
    QVERIFY(!p.Control()->isVisible());
}

void TestMainWindow::mailSubjectIsEncoded()
{
    const QString saved = TitleText;
    TitleText = QStringLiteral("Gaz & piston #2 ?");
    const QUrl url = TMainF::MailUrl();
    // Put back before the checks, because a failed check leaves the function at once and would
    // leave the altered title to the others.
    TitleText = saved;
    QVERIFY(url.isValid());
    QCOMPARE(url.scheme(), QStringLiteral("mailto"));
    QCOMPARE(url.path(), QString::fromLatin1(AuthorMailAddress));
    // One field, the whole title: nothing cut off at "#" or split at "&".
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 1);
    QCOMPARE(query.queryItemValue("Subject", QUrl::FullyDecoded), QStringLiteral("Gaz & piston #2 ?"));
    QVERIFY(url.fragment().isEmpty());
}

void TestMainWindow::aboutWhileTheSplashShowsOnlyBeeps()
{
    Program p;
    p.Splash()->ShowStartup();
    QVERIFY(p.Splash()->isVisible());
    p.Main()->AboutMenuClick();  // must return at once: no modal loop on a visible splash
    // The refused request must leave the splash in its start-up state.
    QCOMPARE(p.Splash()->Tag(), 0);
    p.Splash()->close();
}

void TestMainWindow::backgroundTilesFromTheCorner()
{
    Program p;
    p.Main()->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.Main()));
    QWidget *client = p.Main()->Form().Client;
    // One 32-bit format without transparency, so that the pixels compare as plain colour values.
    const QImage shot = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Below the labels and above the status line the tiles show: the third
    // column starts at x = 380 with the tile's own first column.
    for (int y = 180; y < 260; y += 7) {
        // Tiles are 190 pixels wide, so 380 is two full tiles in. The rows cross a seam: y = 187
        // reads tile row 187, and the next, 194, reads row 4.
        QCOMPARE(shot.pixel(380, y), MotifBitmap.pixel(0, y % 190));
        // Inside the first column the tile's x equals the window's, which shows that the tiling
        // starts at the left edge.
        QCOMPARE(shot.pixel(5, y), MotifBitmap.pixel(5, y % 190));
    }
}

FLUXAR_TEST(TestMainWindow)
#include "TestMainWindow.moc"
