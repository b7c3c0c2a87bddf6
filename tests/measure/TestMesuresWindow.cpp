// SPDX-License-Identifier: GPL-3.0-or-later
#include "Collisions.h"
#include "DisplayF.h"
#include "GasState.h"
#include "KineticTheory.h"
#include "GasWindow.h"
#include "MesuresF.h"
#include "Parameters.h"
#include "Population.h"
#include "RateStrip.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "SettleWatch.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QImage>
#include <QRegularExpression>
#include <QValueAxis>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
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
        CollisionsFlag = false;
    }
    void enterRecordsAndTheTableExports();
    void liveSweepAndCancel();
    void fastSweepLetsTheWindowAnswer();
    void presenterKeysFromEveryControl_data();
    void presenterKeysFromEveryControl();
    void tabLeavesTheTable();
    void zoomAndGraphOnly();
    void timeLeftText_data();
    void timeLeftText();
    void sweepStopsWhenTheGasChanges_data();
    void sweepStopsWhenTheGasChanges();
    void sweepsNeedTheAnimation();
    void durationIsUsedSavedAndReadBack();
    void earlyRowsAreMarkedAndLeftOutOfTheFits();
    void stripTicksShowTheirValues_data();
    void stripTicksShowTheirValues();
    void figuresAndExports();
    void pressureTemperatureAndIdealCheck();
    void ordinateBelowTheAbscissaWhenNarrow();

private:
    std::unique_ptr<TDisplayF> FDisplay;
};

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

// A fast sweep runs in slices from the event loop.
void FinishFastSweep(TMesuresF &window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window.Exp().Sweeping(), 120000);
}
} // namespace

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
    FinishFastSweep(window);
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


void TestMesuresWindow::fastSweepLetsTheWindowAnswer()
{
    TMesuresF window;
    window.show();
    PCPiston = 90;
    ApplyPiston();
    window.RapideBoutClick();
    QVERIFY(window.Exp().FastSweep());
    QCOMPARE(PCPiston, 100);
    // The click returns at once, the ticks run in slices from the event
    // loop: the window answers, the bar shows the point, and "Annuler" stops
    // the sweep, the piston back.
    QVERIFY2(Bar(window)->format().startsWith(QStringLiteral("Point 1/8 : balayage rapide")), qPrintable(Bar(window)->format()));
    window.AnnulBoutClick();
    QVERIFY(!window.Exp().Sweeping());
    QCOMPARE(PCPiston, 90);
    QCOMPARE(Bar(window)->format(), QStringLiteral("Balayage annulé"));
    QVERIFY(window.Rows().empty());

    window.RapideBoutClick();
    FinishFastSweep(window);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(PCPiston, 90);
    QCOMPARE(Bar(window)->format(), QStringLiteral("Balayage terminé"));
}

void TestMesuresWindow::presenterKeysFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("window") << QString();
    QTest::newRow("duration list") << QStringLiteral("QComboBox");
    QTest::newRow("table") << QStringLiteral("QTableWidget");
    QTest::newRow("button") << QStringLiteral("QPushButton");
}

void TestMesuresWindow::presenterKeysFromEveryControl()
{
    QFETCH(QString, control);
    MakeGas(12, 5, 500, 70, 81);
    TMesuresF window;
    window.show();
    QWidget *target = &window;
    if (!control.isEmpty())
        target = window.findChild<QWidget *>(QString(), Qt::FindChildrenRecursively);
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->metaObject()->className() == control)
            target = w;
    auto *duration = window.findChildren<QComboBox *>().first();
    const int chosen = duration->currentIndex();

    // Page Up raises the piston by 2 %, Page Down lowers it; the list keeps
    // its choice.
    QTest::keyClick(target, Qt::Key_PageUp);
    QCOMPARE(PCPiston, 68);
    QTest::keyClick(target, Qt::Key_PageDown);
    QTest::keyClick(target, Qt::Key_PageDown);
    QCOMPARE(PCPiston, 72);
    QCOMPARE(duration->currentIndex(), chosen);
    // Space pauses the animation, and again goes on.
    QVERIFY(!FDisplay->Paused());
    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(FDisplay->Paused());
    QTest::keyClick(target, Qt::Key_Space);
    QVERIFY(!FDisplay->Paused());
    // Enter records, here and from the animation window.
    for (int i = 0; i < 20; ++i)
        StepMolecs();
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(int(window.Rows().size()), 1);
    FDisplay->SetMesuresRecorder([&window] { window.RecordKey(); });
    QTest::keyClick(FDisplay.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(int(window.Rows().size()), 2);
    FDisplay->SetMesuresRecorder(nullptr);
    QCOMPARE(duration->currentIndex(), chosen);
}

void TestMesuresWindow::tabLeavesTheTable()
{
    TMesuresF window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus opens on "Relever", not on a list that Page Up would change.
    QCOMPARE(QApplication::focusWidget()->metaObject()->className(), "QPushButton");
    QCOMPARE(static_cast<QPushButton *>(QApplication::focusWidget())->text(), QStringLiteral("&Relever"));
    auto *table = window.findChild<QTableWidget *>();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != table);
}

void TestMesuresWindow::zoomAndGraphOnly()
{
    MesuresZoom = 100;
    TMesuresF window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *rate = window.findChild<QLabel *>(QStringLiteral("RateLab"));
    auto *table = window.findChild<QTableWidget *>();
    const QFont type = QApplication::font();
    const auto chartLabels = [&window] {
        return window.findChildren<QChartView *>().last()->chart()->axes().first()->labelsFont().pointSizeF();
    };
    // Levels 100, 125, 150, 175, 200, 250, 300: two steps up is 150 %.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 150);
    QCOMPARE(rate->font().pixelSize(), 66);  // 44 x 1.5
    QCOMPARE(table->font().pointSizeF(), type.pointSizeF() * 1.5);
    QCOMPARE(chartLabels(), type.pointSizeF() * 1.5);
    // The graph's axes are made anew with each table: still zoomed.
    window.EffacerBoutClick();
    QCOMPARE(chartLabels(), type.pointSizeF() * 1.5);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 125);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 100);
    QCOMPARE(rate->font().pixelSize(), 44);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 100);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 300);
    MesuresZoom = 100;

    // F11: the graph alone, full screen; Escape: all back.
    QTest::keyClick(&window, Qt::Key_F11);
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QVERIFY(!table->isVisible() && !rate->isVisible());
    QVERIFY(window.findChildren<QChartView *>().last()->isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!(window.windowState() & Qt::WindowFullScreen));
    QVERIFY(table->isVisible() && rate->isVisible());
}

void TestMesuresWindow::timeLeftText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << QStringLiteral("0 s");
    QTest::newRow("seconds") << qint64(59) << QStringLiteral("59 s");
    QTest::newRow("a minute") << qint64(60) << QStringLiteral("1 min 0 s");
    QTest::newRow("minutes") << qint64(80) << QStringLiteral("1 min 20 s");
    QTest::newRow("under an hour") << qint64(3599) << QStringLiteral("59 min 59 s");
    // Over an hour, whole minutes rounded up: 3661 s is 61.02 min.
    QTest::newRow("hours") << qint64(3661) << QStringLiteral("1 h 02 min");
}

void TestMesuresWindow::timeLeftText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(TimeLeftText(seconds), text);
}

void TestMesuresWindow::liveSweepAndCancel()
{
    TMesuresF window;
    window.show();
    window.BalayBoutClick();
    window.Refresh();
    // The first place needs no move, but nothing is known of how the gas
    // was laid out: the sweep waits, and the bar says so.
    // 8 points of 1 s, and 8 waits of at least 3 round trips of 2 x 349 px
    // at 5 px/tick (420 ticks, 21 s): more than a minute in all.
    const QRegularExpression first(QStringLiteral("^Point 1/8, reste (\\d+) min (\\d+) s : répartition du gaz$"));
    const QRegularExpressionMatch left = first.match(Bar(window)->format());
    QVERIFY2(left.hasMatch(), qPrintable(Bar(window)->format()));
    QVERIFY(left.captured(1).toInt() >= 1);
    RunSweep(window);
    QCOMPARE(int(window.Rows().size()), 8);
    QCOMPARE(PCPiston, 100);
    QCOMPARE(Bar(window)->format(), QStringLiteral("Balayage terminé"));
    QCOMPARE(Bar(window)->value(), 0);  // idle, the bar is empty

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
    QCOMPARE(table->columnCount(), 17);
    QCOMPARE(table->item(0, 9)->text(), QStringLiteral("gaz non réparti"));
    QCOMPARE(table->item(1, 9)->text(), QStringLiteral("0,5 s sur 1 s"));
    QCOMPARE(table->item(2, 9)->text(), QString());
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(2, 0)->checkState(), Qt::Checked);
    QVERIFY(table->item(1, 5)->foreground().color() != table->item(2, 5)->foreground().color());
    QVERIFY(!table->item(0, 5)->toolTip().isEmpty() && table->item(2, 5)->toolTip().isEmpty());

    // A sweep adds rows 4 to 11; the whole row 3 is of the same gas.
    window.RapideBoutClick();
    FinishFastSweep(window);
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

void TestMesuresWindow::stripTicksShowTheirValues_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QStringList>("labels");
    // The time axis, -60 s to now by 10 s, whatever the gas.
    const QStringList time = {"-60", "-50", "-40", "-30", "-20", "-10", "0"};
    // 5 molecules at 1 px/c: under one impact a second, so the top is the
    // floor of 1, × 1,15 = 1,15 in at most 5 steps: 0,1 takes 12, 0,2
    // takes 6, 0,5 takes 3 → 0 to 1,5 by 0,5.
    QTest::newRow("slow gas") << 5 << 1 << QStringList{"0,0", "0,5", "1,0", "1,5"} + time;
    // 500 at 5 px/c: about 47 a second, whatever the step, each label its
    // tick exactly (checked below).
    QTest::newRow("busy gas") << 500 << 5 << time;
}

void TestMesuresWindow::stripTicksShowTheirValues()
{
    QFETCH(int, count);
    QFETCH(int, speed);
    MakeGas(2, speed, count, 100, 4242);
    TMesuresF window;
    window.show();
    for (int i = 0; i < 60; ++i)
        StepMolecs();
    window.Refresh();
    QCoreApplication::processEvents();
    auto *strip = window.findChild<RateStrip *>();
    const QValueAxis *axis = strip->AxisY();
    const int ticks = axis->tickCount();
    const double step = (axis->max() - axis->min()) / (ticks - 1);
    // A round step: 1, 2 or 5 times a power of ten.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9, qPrintable(QString::number(step)));
    QStringList texts;
    for (QGraphicsItem *item : strip->scene()->items())
        if (auto *text = dynamic_cast<QGraphicsTextItem *>(item); text && text->isVisible())
            texts << text->toPlainText();
    QFETCH(QStringList, labels);
    for (const QString &label : labels)
        QVERIFY2(texts.contains(label), qPrintable(label + QStringLiteral(" not in ") + texts.join(QStringLiteral(" | "))));
    // Every tick of the rate axis written as its exact value, with a comma.
    for (int i = 0; i < ticks; ++i) {
        const double value = axis->min() + i * step;
        bool found = false;
        for (const QString &t : texts) {
            bool ok = false;
            const double shown = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            found = found || (ok && !t.contains(QLatin1Char('.')) && std::abs(shown - value) < 1e-9);
        }
        QVERIFY2(found, qPrintable(QStringLiteral("%1 not in ").arg(value) + texts.join(QStringLiteral(" | "))));
    }
}

// The figures of the window rounded to their uncertainty, the clipboard's
// numbers, and the files named without their extension.
void TestMesuresWindow::figuresAndExports()
{
    TMesuresF window;
    window.show();
    window.RapideBoutClick();
    FinishFastSweep(window);
    QCOMPARE(int(window.Rows().size()), 8);
    auto *table = window.findChild<QTableWidget *>();
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, (QStringList{"Ajusté", "V (px²)", "N", "Vitesse (px/c)", "Rayon (px)", "Chocs/s", "± σ (chocs/s)",
                                   "Théorie (chocs/s)", "Chocs/s × V (px²/s)", "Remarque", "P (u/s²)", "± σ (u/s²)",
                                   "Gaz parfait (u/s²)", "T (K)", "P·A/(N·k·T)", "± σ", "Chocs entre molécules"}));
    // Each row: sigma to two significant digits, the rate and the theory
    // to the same decimals, rate × V as (a ± b) × 10ⁿ or a ± b with b of two
    // digits.
    const QRegularExpression twoDigits(QStringLiteral("^(0,0*[1-9][0-9]|[1-9],[0-9]|[1-9][0-9])$"));
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString rate = table->item(r, 5)->text(), sigma = table->item(r, 6)->text(), theory = table->item(r, 7)->text();
        QVERIFY2(twoDigits.match(sigma).hasMatch(), qPrintable(sigma));
        const int decimals = sigma.contains(QLatin1Char(',')) ? int(sigma.size() - sigma.indexOf(QLatin1Char(',')) - 1) : 0;
        for (const QString &v : {rate, theory})
            QCOMPARE(v.contains(QLatin1Char(',')) ? int(v.size() - v.indexOf(QLatin1Char(',')) - 1) : 0, decimals);
        const QString product = table->item(r, 8)->text();
        QVERIFY2(product.contains(QRegularExpression(QStringLiteral("^\\([0-9]+,[0-9]+ ± [0-9],[0-9]+\\) × 10[⁰¹²³⁴⁵⁶⁷⁸⁹]+$"))), qPrintable(product));
        // The pressure and the ideal gas's the same way, Z to its own
        // sigma, T to a tenth of a kelvin; no collisions here.
        const auto decimalsOf = [](const QString &v) { return v.contains(QLatin1Char(',')) ? int(v.size() - v.indexOf(QLatin1Char(',')) - 1) : 0; };
        // Two significant digits, then zeros: "0,0012", "4,3", "27", "160", "1 600".
        const QRegularExpression twoSignificant(QStringLiteral("^(0,0*[1-9][0-9]|[1-9],[0-9]|[1-9][0-9]0*)$"));
        for (int c : {11, 15}) {
            const QString sigma = table->item(r, c)->text().remove(QChar(0x202F));
            QVERIFY2(twoSignificant.match(sigma).hasMatch(), qPrintable(sigma));
        }
        for (int c : {10, 12})
            QCOMPARE(decimalsOf(table->item(r, c)->text()), decimalsOf(table->item(r, 11)->text()));
        QCOMPARE(decimalsOf(table->item(r, 14)->text()), decimalsOf(table->item(r, 15)->text()));
        QCOMPARE(decimalsOf(table->item(r, 13)->text()), 1);
        QCOMPARE(table->item(r, 16)->text(), QStringLiteral("non"));
    }
    // The fit label keeps its parentheses on one line: no ordinary space
    // inside them.
    const QString label = window.findChild<QLabel *>(QStringLiteral("FitLab"))->text();
    int depth = 0;
    for (QChar c : label) {
        depth += c == QLatin1Char('(') ? 1 : c == QLatin1Char(')') ? -1 : 0;
        QVERIFY2(depth == 0 || c != QLatin1Char(' '), qPrintable(label));
    }

    // Copied: numbers without a space of any kind inside, table and fits.
    window.CopierBoutClick();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(!copied.contains(QChar(0x00A0)) && !copied.contains(QChar(0x202F)));
    const QStringList parts = copied.split(QStringLiteral("\n\n"));
    QCOMPARE(parts.size(), 2);
    QVERIFY2(parts[1].startsWith(QStringLiteral("Ajustement\tGrandeur\tValeur\tIncertitude\tUnité\nk/V\tk\t")), qPrintable(parts[1]));
    const QRegularExpression number(QStringLiteral("^-?[0-9]+(,[0-9]+)?$"));
    for (const QString &line : parts[1].split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        QVERIFY2(number.match(cells.value(2)).hasMatch(), qPrintable(line));
    }
    // The sweep's rows carry their impacts: rate = impacts / seconds.
    for (const MeasureRow &row : window.Rows())
        QCOMPARE(double(row.Impacts), std::round(row.Rate * row.Seconds));

    // Names typed without their extension get it.
    QTemporaryDir dir;
    QVERIFY(window.SaveCsv(dir.filePath(QStringLiteral("mesures"))));
    QVERIFY(window.SaveImage(dir.filePath(QStringLiteral("graphique"))));
    QFile csv(dir.filePath(QStringLiteral("mesures.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll().count('\n'), 9);
    const QImage image(dir.filePath(QStringLiteral("graphique.png")));
    QVERIFY2(image.width() >= 1600 && image.height() >= 1000, qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"graphique.png", "mesures.csv"}));
}

// Beside the rate: the pressure, the temperature and P A / (N k T), shown
// with the rate only once the gas has spread; collisions switched in the
// animation window (F7) start the measurement again, and a row says which.
void TestMesuresWindow::pressureTemperatureAndIdealCheck()
{
    MakeGas(2, 5, 500, 100, 4343);
    TMesuresF window;  // 1 s
    window.show();
    auto *pressure = window.findChild<QLabel *>(QStringLiteral("PressureLab"));
    auto *temperature = window.findChild<QLabel *>(QStringLiteral("TemperatureLab"));
    auto *ideal = window.findChild<QLabel *>(QStringLiteral("IdealLab"));
    QVERIFY(pressure && temperature && ideal);
    StepMolecs();
    window.Refresh();
    for (QLabel *label : {pressure, temperature, ideal})
        QCOMPARE(label->text(), QStringLiteral("—"));
    // Every molecule's 1/2 m v^2, in K: times 20^2 / 280.
    Extended energy = 0;
    for (int i = 1; i <= NbMolecs; ++i) {
        const Extended vx = Molecs[i].VX, vy = Molecs[i].VY;
        energy += (i <= NbAzote ? 28 : 32) * (vx * vx + vy * vy) / 2;
    }
    const double kelvin = double(energy / NbMolecs * 400 / 280);
    const std::int64_t wait = window.Exp().Watch().TicksLeft();
    for (std::int64_t t = 0; t < wait + 20; ++t)
        StepMolecs();
    window.Refresh();
    QCOMPARE(temperature->text(), QLocale(QLocale::French).toString(kelvin, 'f', 1) + QStringLiteral(" K"));
    const QRegularExpression withSigma(QStringLiteral("^([0-9 ]+,?[0-9]*) ± ([0-9]+,?[0-9]*)( u/s²)?$"));
    const QRegularExpressionMatch p = withSigma.match(pressure->text()), z = withSigma.match(ideal->text());
    QVERIFY2(p.hasMatch() && p.captured(3) == QStringLiteral(" u/s²"), qPrintable(pressure->text()));
    QVERIFY2(z.hasMatch() && z.captured(3).isEmpty(), qPrintable(ideal->text()));
    // Without collisions the start is anisotropic: P A / (N k T) is
    // <m vy^2> / <1/2 m v^2>, above 1 (a third above for the drawn gas).
    const double shownZ = z.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    QVERIFY2(shownZ > 1.15 && shownZ < 1.55, qPrintable(ideal->text()));

    // F7 in the animation: collisions on, the measurement starts again.
    QTest::keyClick(FDisplay.get(), Qt::Key_F7);
    QVERIFY(CollisionsFlag);
    StepMolecs();
    window.Refresh();
    for (QLabel *label : {pressure, temperature, ideal})
        QCOMPARE(label->text(), QStringLiteral("—"));
    QVERIFY(window.findChild<QLabel *>(QStringLiteral("RateLab"))->text() == QStringLiteral("—"));
    const std::int64_t relax = window.Exp().Watch().TicksLeft();
    QVERIFY(relax > 0);
    for (std::int64_t t = 0; t < relax + 20; ++t)
        StepMolecs();
    window.Refresh();
    window.RelevBoutClick();
    QCOMPARE(int(window.Rows().size()), 1);
    const MeasureRow &row = window.Rows()[0];
    QVERIFY(row.Collisions && row.Spread);
    // Collisions keep the energy: the temperature is the same to 0,1 K.
    QCOMPARE(temperature->text(), QLocale(QLocale::French).toString(kelvin, 'f', 1) + QStringLiteral(" K"));
    QCOMPARE(window.findChild<QTableWidget *>()->item(0, 16)->text(), QStringLiteral("oui"));
    // P A / (N k T) worked out from the row's own figures.
    const double area = double(MaxX - MinX) * (MaxY - MinY);
    QVERIFY(std::abs(row.PressureTheory - NbMolecs * 280 * kelvin / area) < 1e-9 * row.PressureTheory);
    QVERIFY(std::abs(row.Z - row.Pressure / row.PressureTheory) < 1e-12);
    QVERIFY(std::abs(row.Pressure - row.Momentum * 400 / (20 * double(MaxX - MinX))) < 1e-9 * row.Pressure);
}

// Both lists of the graph on one row would keep the narrow form wide at a
// large zoom: narrow, the ordinate goes below the abscissa, and back.
void TestMesuresWindow::ordinateBelowTheAbscissaWhenNarrow()
{
    MesuresZoom = 200;
    TMesuresF window;
    window.resize(1600, 900);
    window.show();
    QCoreApplication::processEvents();
    QComboBox *ordinate = nullptr, *abscissa = nullptr;
    for (QComboBox *combo : window.findChildren<QComboBox *>()) {
        if (combo->itemText(1) == QStringLiteral(" Pression"))
            ordinate = combo;
        if (combo->itemText(0) == QStringLiteral(" Volume V"))
            abscissa = combo;
    }
    QVERIFY(ordinate && abscissa);
    const auto top = [&window](QWidget *w) { return w->mapTo(&window, QPoint()).y(); };
    QCOMPARE(top(ordinate), top(abscissa));
    window.resize(760, 900);  // narrow below 1 520 at 200 %
    QCoreApplication::processEvents();
    QVERIFY(top(ordinate) >= top(abscissa) + abscissa->height());
    QWidget *pane = ordinate->parentWidget();
    QVERIFY2(pane->minimumSizeHint().width() < 700, qPrintable(QString::number(pane->minimumSizeHint().width())));
    window.resize(1600, 900);
    QCoreApplication::processEvents();
    QCOMPARE(top(ordinate), top(abscissa));
    MesuresZoom = 100;
}

FLUXAR_TEST(TestMesuresWindow)
#include "TestMesuresWindow.moc"
