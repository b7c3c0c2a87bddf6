#include "DisplayF.h"
#include "GasState.h"
#include "GasWindow.h"
#include "MesuresF.h"
#include "Population.h"
#include "RandomSource.h"
#include "SettingsStore.h"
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
#include <QTest>
#include <memory>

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
    void sweepsNeedTheAnimation();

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
    const QString fits = window.findChild<QLabel *>(QStringLiteral("FitLab"))->text();
    QVERIFY2(fits.startsWith(QStringLiteral("k/V : k = ")) && fits.contains(QStringLiteral("\nk/(V − b) : k = ")), qPrintable(fits));
    const QList<QComboBox *> combos = window.findChildren<QComboBox *>();
    combos.last()->setCurrentIndex(2);
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("FitLab"))->text().startsWith(QStringLiteral("droite par l'origine : pente = ")));

    window.CopierBoutClick();
    QCOMPARE(QApplication::clipboard()->text().count(QLatin1Char('\n')), 10);
    table->selectRow(0);
    QTest::keyClick(&window, Qt::Key_Delete);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(window.Rows()[0].Seconds, 1.0);  // the first sweep row is first now
    QVERIFY(window.Rows()[0].Volume == 523.0 * 349.0 && window.Rows()[1].Volume < window.Rows()[0].Volume);
    window.EffacerBoutClick();
    QVERIFY(window.Rows().empty());
    QCOMPARE(table->rowCount(), 0);
}

void TestMesuresWindow::liveSweepAndCancel()
{
    TMesuresF window;
    window.show();
    window.BalayBoutClick();
    // The ticks come from the animation; the window follows at its refresh.
    for (int tick = 1; tick <= 8 * (40 + 20) + 40; ++tick) {
        StepMolecs();
        if (tick % 5 == 0)
            window.Refresh();
    }
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(PCPiston, 100);

    PCPiston = 90;
    ApplyPiston();
    window.BalayBoutClick();
    QCOMPARE(PCPiston, 100);  // on its way
    window.close();           // closing cancels: the piston goes back
    QCOMPARE(PCPiston, 90);
    QCOMPARE(int(window.Rows().size()), 8);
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

FLUXAR_TEST(TestMesuresWindow)
#include "TestMesuresWindow.moc"
