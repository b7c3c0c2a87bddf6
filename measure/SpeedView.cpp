// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedView.h"

#include "ChartZoom.h"
#include "Figures.h"
#include "KineticTheory.h"
#include "PrintedChart.h"
#include "SpeedText.h"
#include "TableText.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// Bars see-through, so that oxygen's show over nitrogen's; the curves in the
// same colours, darker.
const QColor BarFill[SpeciesCount] = {QColor(40, 100, 225, 105), QColor(225, 40, 30, 115)};
const QColor BarEdge[SpeciesCount] = {QColor(30, 80, 195), QColor(205, 30, 20)};
const QColor CurveColour[SpeciesCount] = {QColor(10, 35, 125), QColor(125, 10, 10)};
constexpr double CurvePen = 2.5;
constexpr double BarPen = 1.5;
// Points of a curve over the bins.
constexpr int CurvePoints = 120;
// Intervals between the labels of an axis, at most.
constexpr int MostTicks = 6;

struct Series {
    QLineSeries *Tops[SpeciesCount] = {};
    QAreaSeries *Bars[SpeciesCount] = {};
    QLineSeries *Curves[SpeciesCount] = {};
    QValueAxis *X = nullptr, *Y = nullptr;
};

// Short: Qt Charts cuts a title longer than the chart is high, and the
// chart may be 190 px high. The words under the chart say the rest.
QString YTitle(const SpeedLayout &layout) { return QStringLiteral("% par %1 px/s").arg(Fixed(layout.Width, layout.Decimals)); }

// The chart's series and axes anew for a layout, empty.
Series Build(QChart *c, const SpeedLayout &layout)
{
    EmptyChart(c);

    Series s;
    for (int sp : {Nitrogen, Oxygen}) {
        s.Tops[sp] = new QLineSeries;
        s.Bars[sp] = new QAreaSeries(s.Tops[sp]);
        // An area does not own the line it fills under: it goes with it.
        s.Tops[sp]->setParent(s.Bars[sp]);
        s.Bars[sp]->setName(SpeciesName(sp));
        s.Bars[sp]->setBrush(BarFill[sp]);
        s.Bars[sp]->setPen(QPen(BarEdge[sp], BarPen));
        c->addSeries(s.Bars[sp]);
    }
    for (int sp : {Nitrogen, Oxygen}) {
        s.Curves[sp] = new QLineSeries;
        s.Curves[sp]->setPen(QPen(CurveColour[sp], CurvePen));
        c->addSeries(s.Curves[sp]);
    }
    s.X = new QValueAxis;
    s.X->setTitleText(QStringLiteral("vitesse v (px/s)"));
    // The bins' whole range, ticks at a round step, few enough for the
    // narrow form: the labels of a crowded axis come out as "1...".
    const AxisScale ticks = NiceScale(0, layout.Top(), MostTicks);
    s.X->setRange(0, layout.Top());
    s.X->setTickType(QValueAxis::TicksDynamic);
    s.X->setTickAnchor(0);
    s.X->setTickInterval(ticks.Step * ticks.Scale());
    s.X->setLabelFormat(QStringLiteral("%.%1f").arg(ticks.Decimals));
    s.Y = new QValueAxis;
    s.Y->setTitleText(YTitle(layout));
    c->addAxis(s.X, Qt::AlignBottom);
    c->addAxis(s.Y, Qt::AlignLeft);
    for (QAbstractSeries *series : c->series()) {
        series->attachAxis(s.X);
        series->attachAxis(s.Y);
    }
    return s;
}

// The bars and the curves of the bins held; returns the highest point, in
// percent.
double Fill(QLineSeries *const tops[SpeciesCount], QLineSeries *const curves[SpeciesCount], const SpeedBins &bins)
{
    const SpeedLayout &layout = bins.Layout();
    const double t = bins.Temperature();
    double high = 0;
    for (int sp : {Nitrogen, Oxygen}) {
        const int n = bins.Molecules(sp);
        QList<QPointF> bars;
        if (n > 0 && bins.Snapshots() > 0) {
            bars.reserve(2 * layout.Bins + 2);
            bars << QPointF(0, 0);
            for (int b = 0; b < layout.Bins; ++b) {
                const double percent = 100 * bins.Count(sp, b) / n;
                bars << QPointF(layout.Start(b), percent) << QPointF(layout.Start(b + 1), percent);
                high = std::max(high, percent);
            }
            bars << QPointF(layout.Top(), 0);
        }
        tops[sp]->replace(bars);
        QList<QPointF> curve;
        if (n > 0 && t > 0) {
            curve.reserve(CurvePoints + 1);
            for (int i = 0; i <= CurvePoints; ++i) {
                const double v = layout.Top() * i / CurvePoints;
                const double percent = 100 * MaxwellBoltzmann2D(v, SpeciesMass(sp), t) * layout.Width;
                curve << QPointF(v, percent);
                high = std::max(high, percent);
            }
        }
        curves[sp]->replace(curve);
    }
    return high;
}

// The curves' names in the legend, as long as it has room for in a chart
// width px wide: "Maxwell–Boltzmann N₂ à 274 K", "Maxwell–Boltzmann N₂",
// "théorie N₂" (Qt Charts would cut them to "Maxwell–Boltzmann ...").
void NameCurves(QChart *chart, QLineSeries *const curves[SpeciesCount], double t, int width)
{
    const QFontMetricsF type(chart->legend()->font());
    // A marker and the room around it take about 2.5 lines' height.
    const auto needs = [&type](const QStringList &names) {
        double w = 0;
        for (const QString &name : names)
            w += type.horizontalAdvance(name) + 2.5 * type.height();
        return w;
    };
    const QString n2 = SpeciesName(Nitrogen), o2 = SpeciesName(Oxygen);
    QStringList names;
    for (int length = CurveNameLengths - (t > 0 ? 0 : 1); length-- > 0;) {
        names = {CurveName(Nitrogen, t, length), CurveName(Oxygen, t, length)};
        if (needs(names + QStringList{n2, o2}) <= width - 40)
            break;
    }
    for (int sp : {Nitrogen, Oxygen})
        if (curves[sp]->name() != names[sp])
            curves[sp]->setName(names[sp]);
}

// The percent axis up to top: round steps.
void ScaleY(QValueAxis *axis, double top)
{
    const AxisScale scale = NiceScale(0, top, MostTicks);
    axis->setRange(scale.Lo, scale.Hi);
    axis->setTickCount(scale.Ticks());
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.Decimals));
}

// Room above the highest point.
double Wanted(double high) { return std::max(high, 1.0) * 1.1; }

// The text under the image: what the screen says under the chart, with the
// gas in place of what the histogram holds.
QString ImageText(const SpeedBins &bins)
{
    QStringList lines{SpeedSummary(bins), SpeedConditions(bins)};
    const QString warnings = SpeedWarnings(bins);
    if (!warnings.isEmpty())
        lines << warnings;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SpeedView::SpeedView(QWidget *parent) : QWidget(parent), FBins(std::make_unique<SpeedBins>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    FImageBout = new QPushButton(QStringLiteral("&Image..."), this);
    FImageBout->setToolTip(QStringLiteral("Enregistre l'histogramme en PNG, pour l'imprimer ou le projeter"));
    FCsvBout = new QPushButton(QStringLiteral("Va&leurs CSV..."), this);
    FCsvBout->setToolTip(QStringLiteral("Enregistre les intervalles, les molécules comptées et attendues, pour un tableur"));
    FAloneBout = new QPushButton(QStringLiteral("&Graphique seul"), this);
    FAloneBout->setCheckable(true);
    FAloneBout->setToolTip(QStringLiteral("L'histogramme des vitesses sur tout l'écran [ F11 ; Échap pour revenir ]"));
    row->addWidget(FImageBout);
    row->addWidget(FCsvBout);
    row->addWidget(FAloneBout);
    layout->addLayout(row);
    auto *chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    // The chart goes in through the constructor: setChart() would leave the
    // view's own first chart behind.
    FChart = new QChartView(chart, this);
    FChart->setRenderHint(QPainter::Antialiasing);
    // A picture to a screen reader, which reads its figures below it; no
    // key does anything to it: no focus, neither its own nor its drawing's.
    FChart->setFocusPolicy(Qt::NoFocus);
    FChart->viewport()->setFocusPolicy(Qt::NoFocus);
    FChart->setProperty("image", true);
    FChart->setAccessibleName(QStringLiteral("Histogramme des vitesses"));
    FChart->setAccessibleDescription(QStringLiteral("La part des molécules d'azote (bleu) et d'oxygène (rouge) à chaque vitesse, et les courbes de Maxwell-Boltzmann"));
    layout->addWidget(FChart, 1);
    FTextLab = new QLabel(this);
    FTextLab->setObjectName(QStringLiteral("SpeedLab"));
    FTextLab->setWordWrap(true);
    FTextLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTextLab->setText(SpeedState(*FBins));  // never a blank to a screen reader
    layout->addWidget(FTextLab);
}

SpeedView::~SpeedView() = default;

void SpeedView::Refresh(std::int64_t tick)
{
    if (FBins->Take(tick))
        Draw();
}

void SpeedView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Draw();
}

void SpeedView::Rename() { NameCurves(FChart->chart(), FCurves, FBins->Temperature(), FChart->width()); }

void SpeedView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FAxisY)
        Rename();
}

void SpeedView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    ZoomChart(FChart->chart(), font());
    if (FAxisY)  // the legend's type changed
        Rename();
}

void SpeedView::Draw()
{
    if (!isVisible())
        return;
    const SpeedLayout &layout = FBins->Layout();
    if (layout.Bins == 0) {  // nothing taken yet
        FTextLab->setText(SpeedState(*FBins));
        return;
    }
    if (!FAxisY || layout.Bins != FDrawn.Bins || layout.Width != FDrawn.Width) {
        const Series s = Build(FChart->chart(), layout);
        std::copy(s.Tops, s.Tops + SpeciesCount, FTops);
        std::copy(s.Curves, s.Curves + SpeciesCount, FCurves);
        FAxisY = s.Y;
        FDrawn = layout;
        FYTop = 0;
        ZoomChart(FChart->chart(), font());  // its axes are new
    }
    // The percent axis stays put while it holds the bars and curves without
    // leaving more than half of itself empty: no jump at every refresh.
    const double wanted = Wanted(Fill(FTops, FCurves, *FBins));
    Rename();
    if (FYTop < wanted || FYTop > 2 * wanted) {
        ScaleY(FAxisY, wanted);
        FYTop = FAxisY->max();
    }
    FTextLab->setText(KeepTogether(SpeedSummary(*FBins) + QLatin1Char('\n') + SpeedState(*FBins)));
}

void SpeedView::Fail(const QString &message) { QMessageBox::warning(this, window()->windowTitle().trimmed(), message); }

QByteArray SpeedView::ImagePng() const
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    SpeedImage(*FBins).save(&buffer, "PNG");
    return png;
}

bool SpeedView::SaveImage(const QString &path)
{
    QString message;
    if (WriteWholeFile(WithSuffix(path, QStringLiteral("png")), ImagePng(), message))
        return true;
    Fail(message);
    return false;
}

bool SpeedView::SaveCsv(const QString &path)
{
    QString message;
    if (WriteWholeFile(WithSuffix(path, QStringLiteral("csv")), SpeedCsv(*FBins), message))
        return true;
    Fail(message);
    return false;
}

QImage SpeedImage(const SpeedBins &bins, int width, int height)
{
    PrintedChart page(width, height);
    const Series s = Build(page.Chart(), bins.Layout());
    ScaleY(s.Y, Wanted(Fill(s.Tops, s.Curves, bins)));
    page.SetType();  // the curves' names fit the legend's type
    NameCurves(page.Chart(), s.Curves, bins.Temperature(), width);
    return page.Render(ImageText(bins));
}
