// SPDX-License-Identifier: GPL-3.0-or-later
// The "Vitesses" view of the measurement window: its tab beside the graph,
// the histogram drawn from the snapshots the window's refreshes take, its
// words, the zoom, the "graph only" view and the narrow form with it, and
// its exports.

#include "Collisions.h"
#include "DisplayF.h"
#include "Figures.h"
#include "GasState.h"
#include "MesuresF.h"
#include "RateGraph.h"
#include "SettingsStore.h"
#include "SpeedView.h"
#include "TimeStep.h"

#include "MeasureFixture.h"
#include "TestRegistry.h"
#include "TestSeed.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <memory>

class TestSpeedView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        FDisplay = std::make_unique<TDisplayF>();
        DisplayF = FDisplay.get();
        FDisplay->show();
        MakeGas(12, 5, 50, 100, TestSeed());
        MesuresZoom = 100;
    }
    void cleanup()
    {
        SetTickMeter(nullptr);
        DisplayF = nullptr;
        FDisplay.reset();
        CollisionsFlag = false;
        MesuresZoom = 100;
    }
    void tabBesideTheGraph();
    void histogramOfTheRefreshes();
    void wordsFollowTheGas();
    void zoomGraphOnlyAndNarrow();
    void exports();

private:
    std::unique_ptr<TDisplayF> FDisplay;
};

namespace {
SpeedView *Speeds(TMesuresF &window) { return window.findChild<SpeedView *>(); }
QTabWidget *Views(TMesuresF &window) { return window.findChild<QTabWidget *>(); }
QChartView *SpeedChart(TMesuresF &window) { return Speeds(window)->findChild<QChartView *>(); }
QString SpeedText(TMesuresF &window)
{
    return window.findChild<QLabel *>(QStringLiteral("SpeedLab"))->text().replace(QChar(0x00A0), QLatin1Char(' '));
}

// The gas goes on for ticks ticks; the window refreshes every 5th, as it
// does at 4 refreshes a second.
void Run(TMesuresF &window, int ticks)
{
    for (int t = 1; t <= ticks; ++t) {
        StepMolecs();
        if (t % 5 == 0)
            window.Refresh();
    }
}

void ShowSpeeds(TMesuresF &window)
{
    Views(window)->setCurrentWidget(Speeds(window));
    QCoreApplication::processEvents();
}
} // namespace

void TestSpeedView::tabBesideTheGraph()
{
    TMesuresF window;
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTabWidget *views = Views(window);
    QCOMPARE(views->count(), 2);
    QCOMPARE(views->tabText(0), QStringLiteral("Graphi&que"));
    QCOMPARE(views->tabText(1), QStringLiteral("&Vitesses"));
    // The graph as before, first; the speeds a key away, and back.
    QCOMPARE(views->currentIndex(), 0);
    QVERIFY(qobject_cast<RateGraph *>(window.findChildren<QChartView *>().last()));
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    QCOMPARE(views->currentWidget(), Speeds(window));
    QVERIFY(SpeedChart(window)->isVisible());
    QTest::keyClick(&window, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(views->currentIndex(), 0);
    QVERIFY(!SpeedChart(window)->isVisible());
}

void TestSpeedView::histogramOfTheRefreshes()
{
    TMesuresF window;
    window.resize(740, 900);  // stacked: the chart as wide as the window
    window.show();            // a first snapshot
    Run(window, 20);
    // Taken while the graph was shown: there when the speeds come up.
    const SpeedBins &bins = Speeds(window)->Bins();
    QCOMPARE(bins.Snapshots(), 5);
    ShowSpeeds(window);
    QChart *chart = SpeedChart(window)->chart();
    const QList<QAbstractSeries *> series = chart->series();
    QCOMPARE(series.size(), 4);
    // Bars: each species in percent of its molecules, a step of 10 px/s.
    for (int sp : {Nitrogen, Oxygen}) {
        auto *bars = qobject_cast<QAreaSeries *>(series[sp]);
        QVERIFY(bars);
        QCOMPARE(bars->name(), sp == Nitrogen ? QStringLiteral("N₂") : QStringLiteral("O₂"));
        const QList<QPointF> tops = bars->upperSeries()->points();
        QCOMPARE(tops.size(), 2 * 24 + 2);
        for (int b = 0; b < 24; ++b) {
            const double percent = 100.0 * double(bins.Total(sp, b)) / (5 * (sp == Nitrogen ? 40 : 10));
            QCOMPARE(tops[1 + 2 * b], QPointF(10.0 * b, percent));
            QCOMPARE(tops[2 + 2 * b], QPointF(10.0 * b + 10, percent));
        }
    }
    // The curves, named with the temperature of the snapshots, peak where
    // m v² = kT at 100 e^(-1/2) / sqrt(kT / m) x 10 % per bin.
    const double t = bins.Temperature();
    for (int sp : {Nitrogen, Oxygen}) {
        auto *curve = qobject_cast<QLineSeries *>(series[2 + sp]);
        QVERIFY(curve);
        QCOMPARE(curve->name(), QStringLiteral("Maxwell–Boltzmann %1 à %2 K").arg(sp == Nitrogen ? "N₂" : "O₂", Fixed(t, 0)));
        double peak = 0;
        for (const QPointF &p : curve->points())
            peak = std::max(peak, p.y());
        const double m = sp == Nitrogen ? 28 : 32;
        QVERIFY2(std::abs(peak / (1000 * std::exp(-0.5) / std::sqrt(280 * t / m)) - 1) < 1e-3, qPrintable(QString::number(peak)));
    }
    // Narrow, the names shorten rather than end in "...", the
    // temperature first.
    window.resize(400, 900);
    QCoreApplication::processEvents();
    for (int sp : {Nitrogen, Oxygen}) {
        const QString name = series[2 + sp]->name();
        QVERIFY2(!name.contains(QStringLiteral(" à ")) && name.endsWith(sp == Nitrogen ? QStringLiteral(" N₂") : QStringLiteral(" O₂")),
                 qPrintable(name));
    }
    const auto *x = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    const auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    QVERIFY(x && y);
    QCOMPARE(x->titleText(), QStringLiteral("vitesse v (px/s)"));
    QCOMPARE(x->max(), 240.0);
    QCOMPARE(x->tickInterval(), 50.0);  // 0, 50... 200: at most 6 steps
    QCOMPARE(y->titleText(), QStringLiteral("% par 10 px/s"));
    // Live: each refresh that finds new ticks adds a snapshot, up to 5 s.
    Run(window, 200);
    QCOMPARE(bins.Snapshots(), 20);
    const QList<QPointF> tops = qobject_cast<QAreaSeries *>(chart->series()[0])->upperSeries()->points();
    for (int b = 0; b < 24; ++b)
        QCOMPARE(tops[1 + 2 * b].y(), 100.0 * double(bins.Total(Nitrogen, b)) / (20 * 40));
}

void TestSpeedView::wordsFollowTheGas()
{
    MakeGas(12, 5, 100, 100, TestSeed());
    TMesuresF window;
    window.show();
    ShowSpeeds(window);
    Run(window, 100);
    const QString text = SpeedText(window);
    const SpeedBins &bins = Speeds(window)->Bins();
    QVERIFY2(text.startsWith(QStringLiteral("Température %1 K  ·  v moyenne : N₂ %2 px/s, O₂ %3 px/s, rapport %4 ; théorie √(28/32) = 0,935\n")
                                 .arg(Fixed(bins.Temperature(), 0), Fixed(bins.MeanSpeed(Nitrogen), 0), Fixed(bins.MeanSpeed(Oxygen), 0),
                                      Fixed(bins.MeanSpeed(Oxygen) / bins.MeanSpeed(Nitrogen), 2))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Moyenne de 20 relevés sur 5 s, en % des 80 molécules de N₂ et des 20 d'O₂.")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("Sans chocs entre molécules, chacune garde sa vitesse : la forme ne change pas (F7 : chocs).")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Trop peu")));

    // Collisions on: a new stretch, which says it is still filling.
    CollisionsFlag = true;
    window.Refresh();
    QCOMPARE(bins.Snapshots(), 1);
    QVERIFY2(SpeedText(window).endsWith(QStringLiteral("Trop peu de vitesses relevées pour juger : 80 N₂, 20 O₂ sur 200 ; attendez quelques secondes.")),
             qPrintable(SpeedText(window)));
    Run(window, 100);
    QVERIFY2(SpeedText(window).endsWith(QStringLiteral("en % des 80 molécules de N₂ et des 20 d'O₂.")), qPrintable(SpeedText(window)));
    // 50 molecules: 10 of oxygen, too few whatever the time; 15: both.
    MakeGas(12, 5, 50, 100, TestSeed());
    Run(window, 100);
    QVERIFY2(SpeedText(window).endsWith(QStringLiteral("Trop peu de molécules pour juger de la forme : O₂ (10) ; il en faut au moins 20 de chaque sorte.")),
             qPrintable(SpeedText(window)));
    MakeGas(12, 5, 15, 100, TestSeed());
    Run(window, 100);
    QVERIFY2(SpeedText(window).endsWith(QStringLiteral("Trop peu de molécules pour juger de la forme : N₂ (12), O₂ (3) ; il en faut au moins 20 de chaque sorte.")),
             qPrintable(SpeedText(window)));
}

void TestSpeedView::zoomGraphOnlyAndNarrow()
{
    TMesuresF window;
    window.resize(1000, 700);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ShowSpeeds(window);
    Run(window, 20);
    const QFont type = QApplication::font();
    QVERIFY(!SpeedChart(window)->chart()->axes().isEmpty());
    const auto labels = [&window] { return SpeedChart(window)->chart()->axes().first()->labelsFont().pointSizeF(); };
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(MesuresZoom, 150);
    QCOMPARE(labels(), type.pointSizeF() * 1.5);
    // As high as the graph may be: its titles are not cut short.
    QCOMPARE(SpeedChart(window)->minimumHeight(), 285);  // 190 x 1.5
    QCOMPARE(window.findChildren<QChartView *>().last()->minimumHeight(), 285);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("SpeedLab"))->font().pointSizeF(), type.pointSizeF() * 1.5);
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(labels(), type.pointSizeF());

    // F11: the speeds alone, full screen; their own button says how back.
    auto *table = window.findChild<QTableWidget *>();
    QPushButton *alone = Speeds(window)->AloneButton();
    QTest::keyClick(&window, Qt::Key_F11);
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QVERIFY(!table->isVisible() && SpeedChart(window)->isVisible());
    QVERIFY(alone->isChecked());
    QCOMPARE(alone->text(), QStringLiteral("&Tout afficher"));
    alone->click();
    QVERIFY(!(window.windowState() & Qt::WindowFullScreen));
    QVERIFY(table->isVisible());
    QCOMPARE(alone->text(), QStringLiteral("&Graphique seul"));
    alone->click();
    QVERIFY(window.windowState() & Qt::WindowFullScreen);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!alone->isChecked() && table->isVisible());

    // Narrow: the views under the table, the speeds still drawn.
    window.resize(500, 900);
    QCoreApplication::processEvents();
    QVERIFY(Views(window)->mapTo(&window, QPoint()).y() > table->mapTo(&window, QPoint()).y() + table->height() - 1);
    QVERIFY(SpeedChart(window)->isVisible());
}

void TestSpeedView::exports()
{
    TMesuresF window;
    window.show();
    Run(window, 100);
    QTemporaryDir dir;
    SpeedView *view = Speeds(window);
    QVERIFY(view->SaveCsv(dir.filePath(QStringLiteral("vitesses"))));
    QFile csv(dir.filePath(QStringLiteral("vitesses.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 26);
    // Each count column adds up to its molecules, give or take the rounding
    // of 25 cells to 0,01.
    double sums[4] = {};
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(QLatin1Char(';'));
        QCOMPARE(cells.size(), 6);
        for (int c = 0; c < 4; ++c)
            sums[c] += QString(cells[2 + c]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    }
    for (int c = 0; c < 4; ++c)
        QVERIFY2(std::abs(sums[c] - (c % 2 ? 10 : 40)) < 0.13, qPrintable(QString::number(sums[c])));

    // The image at the graph's print size, both curves drawn: dark blue and
    // dark red lines.
    QVERIFY(view->SaveImage(dir.filePath(QStringLiteral("vitesses"))));
    const QImage image(dir.filePath(QStringLiteral("vitesses.png")));
    QCOMPARE(image.size(), QSize(1600, 1000));
    int blue = 0, red = 0;
    for (int yy = 0; yy < image.height(); yy += 2)
        for (int xx = 0; xx < image.width(); xx += 2) {
            const QColor c = image.pixelColor(xx, yy);
            blue += c.blue() > 100 && c.red() < 40 && c.green() < 60;
            red += c.red() > 100 && c.green() < 30 && c.blue() < 30;
        }
    QVERIFY2(blue > 200 && red > 200, qPrintable(QStringLiteral("%1 blue, %2 red").arg(blue).arg(red)));
}

FLUXAR_TEST(TestSpeedView)
#include "TestSpeedView.moc"
