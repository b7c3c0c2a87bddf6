// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog as the main window runs it: exec(), driven from inside
// its modal loop, then the four flags checked.

#include "HelpService.h"
#include "OptionU.h"
#include "SettingsStore.h"
#include "TestRegistry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The four flags as "SAWH" bits: splash, attach, wheel, hint; '1' set.
QString FlagBits()
{
    QString bits;
    // The order must match the indexes in SetFlagBits: "1011" is everything on but attach.
    for (bool flag : {SplashFlag, AttachFlag, WheelFlag, HintFlag})
        bits += flag ? '1' : '0';
    return bits;
}

// Needs at least four characters; one other than '1' clears its flag. The globals are written
// directly, without telling the dialog.
void SetFlagBits(const QString &bits)
{
    SplashFlag = bits.at(0) == '1';
    AttachFlag = bits.at(1) == '1';
    WheelFlag = bits.at(2) == '1';
    HintFlag = bits.at(3) == '1';
}

// Stands in for the real help viewer, so that the topic asked for can be checked without opening
// anything.
class RecordingViewer : public HelpViewer {
public:
    void ShowTopic(const QString &keyword) override { Topics << keyword; }
    void CloseHelp() override {}
    QStringList Topics;
};

// Plays a script of steps inside exec(). Steps: "-Hint" / "+Hint" (and
// Splash, Attach, Wheel) untick / tick a box, "Ok", "Cancel", "Apply" click
// a button, "Close" the frame's close box, "Enter" / "Escape" a key to the
// focused control, "FocusApply" / "FocusHint" move the focus. Returns what
// went wrong, empty if nothing: the dialog must stay open until the last
// step and be closed after it.
QString Play(TOptionF &dialog, const QStringList &steps)
{
    QString fault;
    // exec() blocks until the dialog closes, so the steps are queued beforehand and run once its
    // loop starts. The captured locals outlive the call because Play waits in exec().
    QTimer::singleShot(0, &dialog, [&] {
        for (int i = 0; i < steps.size() && fault.isEmpty(); ++i) {
            const QString &step = steps[i];
            // Catches a step that closed the dialog too early; the last step is judged after the
            // loop.
            if (!dialog.isVisible()) {
                fault = QStringLiteral("closed before step %1 (%2)").arg(i).arg(step);
                return;
            }
            if (step.startsWith('-') || step.startsWith('+')) {
                // "-Hint" becomes "HintCheck". The name must exist in the dialog, as the pointer
                // is used unchecked.
                auto *box = dialog.findChild<QCheckBox *>(step.mid(1) + QStringLiteral("Check"));
                // Sets the state whatever it was before and leaves the focus alone, which the
                // "-Wheel Enter" script relies on.
                box->setChecked(step.startsWith('+'));
            } else if (step == QLatin1String("Ok") || step == QLatin1String("Cancel") || step == QLatin1String("Apply")) {
                const char *name = step == QLatin1String("Ok") ? "OkBout"
                                   : step == QLatin1String("Cancel") ? "AnnulBout" : "AppliqueBout";
                QTest::mouseClick(dialog.findChild<QPushButton *>(name), Qt::LeftButton);
            } else if (step == QLatin1String("Close")) {
                dialog.close();
            } else if (step == QLatin1String("Enter") || step == QLatin1String("Escape")) {
                // The dialog's own focus widget is used, so the key arrives even if the window
                // system has not made the window active.
                if (QWidget *focus = dialog.focusWidget())
                    QTest::keyClick(focus, step == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_Escape);
                else
                    fault = QStringLiteral("no focus for step %1 (%2)").arg(i).arg(step);
            } else if (step.startsWith(QLatin1String("Focus"))) {
                const QString name = step.mid(5);
                QWidget *w = name == QLatin1String("Apply") ? static_cast<QWidget *>(dialog.findChild<QPushButton *>("AppliqueBout"))
                                                             : dialog.findChild<QCheckBox *>(name + QStringLiteral("Check"));
                w->setFocus();
            }
        }
        if (dialog.isVisible()) {
            // An earlier fault is kept, being closer to the cause.
            if (fault.isEmpty())
                fault = QStringLiteral("still open after the last step");
            dialog.close(); // never leave the test waiting in exec()
        }
    });
    dialog.exec();
    return fault;
}
} // namespace

// Each test starts with a new dialog and all four flags on, because the flags are globals that the
// previous test may have changed. Most showings go through Play; tests that must look at the
// dialog while it is open queue their own call instead.
class TestOptionDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    // Runs after a failed test too, so a viewer living on a test's stack does not stay installed.
    void cleanup() { SetHelpViewer(nullptr); }
    void script_data();
    void script();
    void opensOnTheCurrentFlagsEachTime();
    void helpOpensTheOptionsTopic();
    void logoDrawnWholeAtTheTopLeft();

private:
    QWidget FOwner; // the menu window's stand-in
    // Declared after FOwner, so it is destroyed first, while its owner still exists.
    std::unique_ptr<TOptionF> FDialog;
};

void TestOptionDialog::init()
{
    SetFlagBits("1111");
    FDialog = std::make_unique<TOptionF>(&FOwner);
}

void TestOptionDialog::script_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("after");
    QTest::newRow("ok applies") << "1111" << "-Splash -Wheel Ok" << "0101";
    QTest::newRow("apply keeps the dialog open") << "1111" << "-Attach Apply Ok" << "1011";
    QTest::newRow("cancel undoes apply") << "1111" << "-Hint Apply Cancel" << "1111";
    // The flags go 1110, 1010, 1001 with the three applies. Cancel must return to 0110, the state
    // at opening, and not to 1010, the state before the last apply.
    QTest::newRow("cancel undoes every apply of the showing") << "0110"
        << "+Splash Apply -Attach Apply +Hint -Wheel Apply Cancel" << "0110";
    QTest::newRow("close box does not apply") << "1111" << "-Splash Close" << "1111";
    // Apply gives 1011, and the later tick stays in the box only: closing neither applies it nor
    // undoes the apply, unlike Cancel.
    QTest::newRow("close box keeps the last apply") << "1111" << "-Attach Apply +Attach Close" << "1011";
    QTest::newRow("unapplied ticks are lost on cancel") << "0000" << "+Splash +Attach +Wheel +Hint Cancel" << "0000";
    // Escape is tried on the control focused at opening and then on a check box; Close must still
    // find the dialog open.
    QTest::newRow("escape does not close") << "1111" << "-Hint Escape FocusHint Escape Close" << "1111";
    // Had Enter pressed OK, hint would be off and the dialog gone before Close.
    QTest::newRow("enter on a check box presses nothing") << "1111" << "-Hint FocusHint Enter Close" << "1111";
    QTest::newRow("enter presses the focused button") << "1111" << "-Hint FocusApply Enter Close" << "1110";
    QTest::newRow("ok has the focus at opening") << "1111" << "-Wheel Enter" << "1101";
}

void TestOptionDialog::script()
{
    QFETCH(QString, before);
    QFETCH(QString, steps);
    QFETCH(QString, after);
    // Set after init() built the dialog, so the boxes must take the flags at opening, not at
    // construction.
    SetFlagBits(before);
    QCOMPARE(Play(*FDialog, steps.split(' ')), QString());
    QCOMPARE(FlagBits(), after);
}

void TestOptionDialog::opensOnTheCurrentFlagsEachTime()
{
    // Leaves two boxes unticked without applying; the next showing of the same dialog must not
    // remember them.
    QCOMPARE(Play(*FDialog, {"-Splash", "-Hint", "Close"}), QString());
    SetFlagBits("1011"); // changed elsewhere between two showings
    QStringList ticked;
    QTimer::singleShot(0, FDialog.get(), [&] {
        for (const char *name : {"SplashCheck", "AttachCheck", "WheelCheck", "HintCheck"})
            if (FDialog->findChild<QCheckBox *>(name)->isChecked())
                ticked << name;
        FDialog->close();
    });
    FDialog->exec();
    QCOMPARE(ticked, QStringList({"SplashCheck", "WheelCheck", "HintCheck"}));
    // The backups must be taken anew too: attach was on at the first showing and is off at this
    // one.
    QCOMPARE(SplashBackup, true);
    QCOMPARE(AttachBackup, false);
}

void TestOptionDialog::helpOpensTheOptionsTopic()
{
    RecordingViewer viewer;
    SetHelpViewer(&viewer);
    bool stayedOpen = false;
    QTimer::singleShot(0, FDialog.get(), [&] {
        QTest::mouseClick(FDialog->findChild<QPushButton *>("AideBout"), Qt::LeftButton);
        // Read before close(), which would hide the dialog. The checks wait until exec() has
        // returned, since a failed one in here would leave only the lambda.
        stayedOpen = FDialog->isVisible();
        FDialog->close();
    });
    FDialog->exec();
    QCOMPARE(viewer.Topics, QStringList{"Options"});
    QVERIFY(stayedOpen);
}

void TestOptionDialog::logoDrawnWholeAtTheTopLeft()
{
    // A frame of distinct corners: any offset, crop or scaling shows.
    QImage logo(190, 103, QImage::Format_RGB32);
    logo.fill(QColor(0, 128, 0));
    logo.setPixel(0, 0, qRgb(255, 0, 0));
    logo.setPixel(189, 0, qRgb(0, 0, 255));
    logo.setPixel(0, 102, qRgb(255, 255, 0));
    logo.setPixel(189, 102, qRgb(0, 255, 255));
    LogoBitmap = logo;
    FDialog->show();
    auto *box = FDialog->findChild<QWidget *>("LogoBox");
    // Brought to the logo's own format, so that the comparison is about pixels.
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    FDialog->close();
    // Reset before the comparisons: a failed one returns at once and would leave this logo to
    // later tests.
    LogoBitmap = QImage();
    QCOMPARE(shown.size(), logo.size());
    QCOMPARE(shown, logo);
}

FLUXAR_TEST(TestOptionDialog)
#include "TestOptionDialog.moc"
