#include "DisplayF.h"
#include "GasState.h"
#include "GasWindow.h"
#include "MesuresF.h"
#include "Parameters.h"
#include "Population.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The fit text as read: the label keeps each parenthesis on one line with
// no-break spaces.
QString FitShown(const TMesuresF &window)
{
    return window.findChild<QLabel *>(QStringLiteral("FitLab"))->text().replace(QChar(0x00A0), QLatin1Char(' '));
}
} // namespace

class TestMesuresWindow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Sweeps need the animation shown; its own gas is replaced by the
        // test's, and without an event loop its timer never ticks.
        FDisplay = std::make_unique<TDisplayF>();
        DisplayF = FDisplay.get();
        FDisplay->show();
        MakeGas(12, 5, 500, 100, 77);
        MesuresDureeIndex = 0;  // 1 s
    }
    void cleanup()
    {
        SetTickMeter(nullptr);
        DisplayF = nullptr;
        FDisplay.reset();
    }
    void enterRecordsAndTheTableExports();
    void liveSweepAndCancel();
    void sweepStopsWhenTheGasChanges_data();
    void sweepStopsWhenTheGasChanges();
    void sweepsNeedTheAnimation();
    void durationIsUsedSavedAndReadBack();
    void earlyRowsAreMarkedAndLeftOutOfTheFits();

private:
    std::unique_ptr<TDisplayF> FDisplay;
};

void TestMesuresWindow::enterRecordsAndTheTableExports()
{
    TMesuresF window;
    QCOMPARE(TickMeter(), &window.Meter());
    window.show();
    QTest::keyClick(&window, Qt::Key_Return);  // nothing measured yet: no row
    QVERIFY(window.Rows().empty());
    for (int i = 0; i < 20; ++i)
        StepMolecs();
    QTest::keyClick(&window, Qt::Key_Return);
    QCOMPARE(int(window.Rows().size()), 1);
    QCOMPARE(window.Rows()[0].Seconds, 1.0);
    QCOMPARE(window.Rows()[0].Volume, 523.0 * 349.0);
    window.RapideBoutClick();
    QCOMPARE(int(window.Rows().size()), 9);
    QCOMPARE(PCPiston, 100);
    auto *table = window.findChild<QTableWidget *>();
    QCOMPARE(table->rowCount(), 9);
    // By V, both fits; by count, the line through the origin.
    const QString fits = FitShown(window);
    QVERIFY2(fits.startsWith(QStringLiteral("k/V : k = ")) && fits.contains(QStringLiteral("\nk/(V − b) : k = ")), qPrintable(fits));
    const QList<QComboBox *> combos = window.findChildren<QComboBox *>();
    combos.last()->setCurrentIndex(2);
    QVERIFY(FitShown(window).startsWith(QStringLiteral("droite par l'origine : pente ")));

    window.CopierBoutClick();
    // The table, a header and 9 rows, then an empty line before the fits.
    QCOMPARE(QApplication::clipboard()->text().split(QLatin1Char('\n')).indexOf(QString()), 10);
    table->selectRow(0);
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(window.Rows()[0].Seconds, 1.0);  // the first sweep row is first now
    QVERIFY(window.Rows()[0].Volume == 523.0 * 349.0 && window.Rows()[1].Volume < window.Rows()[0].Volume);
    window.EffacerBoutClick();
    QVERIFY(window.Rows().empty());
    QCOMPARE(table->rowCount(), 0);
}

namespace {
// The ticks come from the animation; the window follows at its refresh,
// every 5th tick. Until the sweep ends, or for ticks ticks.
int RunSweep(TMesuresF &window, int ticks = 1000000)
{
    int tick = 0;
    while (window.Exp().Sweeping() && tick < ticks) {
        StepMolecs();
        if (++tick % 5 == 0)
            window.Refresh();
    }
    return tick;
}

QProgressBar *Bar(TMesuresF &window) { return window.findChild<QProgressBar *>(); }
} // namespace

void TestMesuresWindow::liveSweepAndCancel()
{
    TMesuresF window;
    window.show();
    window.BalayBoutClick();
    window.Refresh();
    // The first place needs no move, but nothing is known of how the gas
    // was laid out: the sweep waits, and the bar says so.
    QVERIFY2(Bar(window)->format().startsWith(QStringLiteral("Point 1/8 : répartition du gaz, encore ")),
             qPrintable(Bar(window)->format()));
    RunSweep(window);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(PCPiston, 100);
    QCOMPARE(Bar(window)->format(), QStringLiteral("Balayage terminé"));

    PCPiston = 90;
    ApplyPiston();
    window.BalayBoutClick();
    QCOMPARE(PCPiston, 100);  // on its way
    window.close();           // closing cancels: the piston goes back, and the bar says so
    QCOMPARE(PCPiston, 90);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(Bar(window)->format(), QStringLiteral("Balayage annulé : fenêtre fermée"));
    QVERIFY(Bar(window)->isTextVisible());
    QVERIFY(Bar(window)->toolTip().endsWith(QStringLiteral("Le piston est revenu à sa place.")));
}

void TestMesuresWindow::sweepStopsWhenTheGasChanges_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("count") << 0 << QStringLiteral("Balayage annulé : nombre de molécules changé");
    QTest::newRow("size") << 1 << QStringLiteral("Balayage annulé : taille des molécules changée");
    QTest::newRow("speed") << 2 << QStringLiteral("Balayage annulé : vitesse changée");
    QTest::newRow("drawn anew") << 3 << QStringLiteral("Balayage annulé : boîte redessinée");
    QTest::newRow("piston by hand: goes on") << 4 << QStringLiteral("Balayage terminé");
}

void TestMesuresWindow::sweepStopsWhenTheGasChanges()
{
    QFETCH(int, change);
    QFETCH(QString, message);
    MakeGas(2, 5, 300, 70, 80);
    TMesuresF window;
    window.show();
    window.BalayBoutClick();
    // Two rows of the first gas, then the change, in the middle of a point.
    while (window.Rows().size() < 2)
        RunSweep(window, 5);
    RunSweep(window, 100);
    switch (change) {
    case 0: SetMolecCount(500); break;
    case 1: SetMolecSize(5); break;
    case 2: SetMolecSpeed(7); break;
    case 3: RegenerateMolecs(); break;
    case 4: PCPiston = 50; ApplyPiston(); break;
    }
    RunSweep(window);
    QCOMPARE(Bar(window)->format(), message);
    QVERIFY(!window.Exp().Sweeping());
    QCOMPARE(PCPiston, 70);  // back where it was
    // No row of another gas in the table.
    QCOMPARE(int(window.Rows().size()), change == 4 ? 8 : 2);
    for (const MeasureRow &r : window.Rows())
        QVERIFY(r.Count == 300 && r.Radius == 2 && r.Speed == 5 && r.Spread);
}

void TestMesuresWindow::sweepsNeedTheAnimation()
{
    TMesuresF window;
    window.show();
    auto button = [&](const char *text) {
        for (QPushButton *b : window.findChildren<QPushButton *>())
            if (b->text() == QLatin1String(text))
                return b;
        return static_cast<QPushButton *>(nullptr);
    };
    QVERIFY(button("&Balayage")->isEnabled() && button("Balayage ra&pide")->isEnabled());

    // Closed: neither sweep is offered, and asking anyway does nothing.
    FDisplay->close();
    MakeGas(12, 5, 500, 90, 78);
    window.Refresh();
    QVERIFY(!button("&Balayage")->isEnabled() && !button("Balayage ra&pide")->isEnabled());
    window.RapideBoutClick();
    window.BalayBoutClick();
    QVERIFY(window.Rows().empty());
    QCOMPARE(PCPiston, 90);
    QVERIFY(!FDisplay->Timer()->isActive());

    // A sweep running when the animation closes is cancelled, and says so.
    FDisplay->show();
    MakeGas(12, 5, 500, 90, 79);
    window.Refresh();
    window.BalayBoutClick();
    QCOMPARE(PCPiston, 100);
    FDisplay->close();
    window.Refresh();
    QCOMPARE(PCPiston, 90);
    auto *bar = window.findChild<QProgressBar *>();
    QVERIFY(bar->isTextVisible());
    QCOMPARE(bar->format(), QStringLiteral("Balayage annulé : animation fermée"));
    QVERIFY(!button("&Balayage")->isEnabled() && button("&Relever")->isEnabled());
}

void TestMesuresWindow::durationIsUsedSavedAndReadBack()
{
    QTemporaryDir dir;
    SetSettingsFile(dir.filePath(QStringLiteral("Fluxar.conf")));
    {
        TMesuresF window;
        window.show();
        QComboBox *duree = window.findChildren<QComboBox *>().first();
        QCOMPARE(duree->currentIndex(), 0);  // as the setting says
        duree->setCurrentIndex(1);
        QCOMPARE(MesuresDureeIndex, 1);
        // Spread, then 8 s: the row holds the 5 s chosen.
        for (std::int64_t t = window.Exp().Watch().TicksLeft() + 160; t > 0; --t)
            StepMolecs();
        window.Refresh();
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("StateLab"))->text().isEmpty());
        window.RelevBoutClick();
        QCOMPARE(int(window.Rows().size()), 1);
        QCOMPARE(window.Rows()[0].Seconds, 5.0);
        QCOMPARE(window.Rows()[0].Asked, 5.0);
        QVERIFY(!window.Rows()[0].Marked());
        QVERIFY(SaveSettings());
    }
    MesuresDureeIndex = 3;
    LoadSettings();
    QCOMPARE(MesuresDureeIndex, 1);
    TMesuresF again;
    QCOMPARE(again.findChildren<QComboBox *>().first()->currentIndex(), 1);
    QCOMPARE(again.DurationTicks(), std::int64_t(100));
    SetSettingsFile(QString());
}

void TestMesuresWindow::earlyRowsAreMarkedAndLeftOutOfTheFits()
{
    TMesuresF window;  // 1 s
    window.show();
    auto *table = window.findChild<QTableWidget *>();
    auto *state = window.findChild<QLabel *>(QStringLiteral("StateLab"));
    auto *rate = window.findChild<QLabel *>(QStringLiteral("RateLab"));
    for (int i = 0; i < 6; ++i)
        StepMolecs();
    window.Refresh();
    // Spreading: no number, and how long it waits.
    QCOMPARE(rate->text(), QStringLiteral("—"));
    const std::int64_t left = window.Exp().Watch().TicksLeft();
    QCOMPARE(state->text(), QStringLiteral("Gaz en cours de répartition... encore %1 s").arg((left + 19) / 20));
    QTest::keyClick(&window, Qt::Key_Return);  // 0.3 s of a gas that has not spread
    for (std::int64_t t = left + 10; t > 0; --t)
        StepMolecs();
    window.Refresh();
    QCOMPARE(state->text(), QStringLiteral("Mesure en cours : encore 1 s"));
    QTest::keyClick(&window, Qt::Key_Return);  // 0.5 s of the spread gas
    for (int i = 0; i < 20; ++i)
        StepMolecs();
    QTest::keyClick(&window, Qt::Key_Return);  // a whole second
    QCOMPARE(int(window.Rows().size()), 3);
    const MeasureRow &early = window.Rows()[0], &shorter = window.Rows()[1], &whole = window.Rows()[2];
    QVERIFY(!early.Spread && early.Seconds == 0.3 && !early.InFit);
    QVERIFY(shorter.Spread && shorter.Seconds == 0.5 && !shorter.InFit);
    QVERIFY(whole.Spread && whole.Seconds == 1.0 && whole.InFit);
    QCOMPARE(table->columnCount(), 10);
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("gaz non réparti"));
    QCOMPARE(table->item(1, 9)->text(), QStringLiteral("0,5 s sur 1 s"));
    QCOMPARE(table->item(2, 9)->text(), QString());
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Checked);
    QVERIFY(table->item(1, 5)->foreground().color() != table->item(2, 5)->foreground().color());
    QVERIFY(!table->item(0, 5)->toolTip().isEmpty() && table->item(2, 5)->toolTip().isEmpty());

    // A sweep adds rows 4 to 11; the whole row 3 is of the same gas.
    window.RapideBoutClick();
    QCOMPARE(int(window.Rows().size()), 11);
    auto *fits = window.findChild<QLabel *>(QStringLiteral("FitLab"));
    QVERIFY2(FitShown(window).endsWith(QStringLiteral("\nAjustement : lignes 3 à 11 (500 molécules, rayon 12 px, vitesse 5 px/c)")),
             qPrintable(fits->text()));
    // The teacher puts the first row in.
    table->item(0, 0)->setCheckState(Qt::Checked);
    QVERIFY(window.Rows()[0].InFit);
    QVERIFY2(FitShown(window).endsWith(QStringLiteral("\nAjustement : lignes 1, 3 à 11 (500 molécules, rayon 12 px, vitesse 5 px/c)")),
             qPrintable(fits->text()));
}

FLUXAR_TEST(TestMesuresWindow)
#include "TestMesuresWindow.moc"
