// SPDX-License-Identifier: GPL-3.0-or-later
#include "RateGraph.h"

#include "ChartZoom.h"
#include "Fits.h"
#include "PrintedChart.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// A volume of zero, below zero or NaN gives x = 0 for 1/V instead of an infinity, so such a row
// passes the finite test in Draw and keeps its point.
double XOf(const MeasureRow &row, GraphAxis axis)
{
    switch (axis) {
    case GraphAxis::Volume: return row.Volume;
    case GraphAxis::InverseVolume: return row.Volume > 0 ? 1 / row.Volume : 0;
    case GraphAxis::Count: return row.Count;
    case GraphAxis::Speed: return row.Speed;
    case GraphAxis::Temperature: return row.Temperature;
    }
    return 0;
}

// The unit of the slope of the line through the origin: chocs/s per unit of
// x, or the pressure's; and of k in k v^2 and k sqrt T.
QString SlopeUnit(GraphAxis axis, GraphValue value)
{
    const bool rate = value == GraphValue::Rate;
    switch (axis) {
    case GraphAxis::InverseVolume: return rate ? QStringLiteral("px²/s") : QStringLiteral("u·px²/s²");  // y / (1/px²)
    case GraphAxis::Count: return rate ? QStringLiteral("chocs/s par molécule") : QStringLiteral("u/s² par molécule");
    case GraphAxis::Speed: return rate ? QStringLiteral("chocs/s par px/c") : QStringLiteral("u/s² par (px/c)²");
    case GraphAxis::Temperature: return rate ? QStringLiteral("chocs/s par √K") : QStringLiteral("u/s² par K");
    case GraphAxis::Volume: break;
    }
    // Volume has no slope unit. For k in k/V, Draw asks for the unit of InverseVolume instead,
    // since k is the slope of the value against 1/V.
    return QString();
}

// The law through the origin against axis: a line, but for the pressure
// against the speed (k v^2) and the rate against the temperature (k sqrt T).
enum class Law { Line, Square, Root };
Law LawOf(GraphAxis axis, GraphValue value)
{
    // Each curved law holds for one pair of axis and value: the rate against the speed and the
    // pressure against the temperature both stay lines.
    if (axis == GraphAxis::Speed && value == GraphValue::Pressure)
        return Law::Square;
    if (axis == GraphAxis::Temperature && value == GraphValue::Rate)
        return Law::Root;
    return Law::Line;
}

// Samples the fit at 101 evenly spaced abscissas, both ends included. from and to are in the row's
// own units, as fit.At expects; x is divided by xScale just when the point is stored. The chart
// takes ownership of the series; the caller keeps the pointer to attach the axes later.
QLineSeries *Curve(QChart *chart, const QString &name, const QColor &colour, const FitResult &fit, double from, double to,
                   double xScale)
{
    auto *series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(colour, 2));
    QList<QPointF> points;
    for (int i = 0; i <= 100; ++i) {
        const double x = from + (to - from) * i / 100;
        const double y = fit.At(x);
        // A fit can have a pole, as k/V has at V = 0. Such samples are dropped, and the line joins
        // the neighbours that remain.
        if (std::isfinite(y))
            points.append(QPointF(x / xScale, y));
    }
    series->replace(points);
    chart->addSeries(series);
    return series;
}

// The one test of whether an uncertainty is worth giving: a sigma of zero counts as none, like NaN
// or an unassessed fit. ValueText and Figure both ask it, so the text and the figures agree.
bool HasSigma(const FitResult &fit, double sigma) { return fit.Assessed && std::isfinite(sigma) && sigma > 0; }

// "= 6,92 ± 0,05 unit" with an uncertainty, "≈ 6,9 unit" (two digits) without one.
QString ValueText(const FitResult &fit, double v, double sigma, const QString &unit)
{
    const QString u = unit.isEmpty() ? QString() : QStringLiteral(" ") + unit;
    if (HasSigma(fit, sigma))
        return QStringLiteral("= ") + WithUncertainty(v, sigma) + u;
    // The sigma is left out of the text here, and the two digits with the ≈ sign tell the reader
    // how rough the value is.
    return QStringLiteral("≈ ") + Significant(v, 2) + u;
}

// " ; R² = 0,9987", or why there is none.
QString R2Text(const FitResult &fit)
{
    if (!fit.Assessed)
        return QStringLiteral(" (trop peu de mesures pour une incertitude)");
    // An assessed fit can still have an R² that is not finite; nothing is written then.
    return std::isfinite(fit.R2) ? QStringLiteral(" ; R² = ") + Significant(fit.R2, 4) : QString();
}

// NaN in the place of sigma means that the figure has no uncertainty; a sigma that fails HasSigma
// is replaced by it, never passed on.
FitFigure Figure(const QString &fitName, const QString &name, const FitResult &fit, double v, double sigma, const QString &unit)
{
    return {fitName, name, v, HasSigma(fit, sigma) ? sigma : std::nan(""), unit};
}

void AddR2(std::vector<FitFigure> &figures, const QString &fitName, const FitResult &fit)
{
    // The same condition as in R2Text, so R² is among the figures exactly when the text shows it.
    // It carries neither uncertainty nor unit.
    if (fit.Assessed && std::isfinite(fit.R2))
        figures.push_back({fitName, QStringLiteral("R²"), fit.R2, std::nan(""), QString()});
}

QValueAxis *ScaledAxis(const AxisScale &scale, const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(scale.Lo, scale.Hi);
    axis->setTickCount(scale.Ticks());
    // The arg call fills in the number of decimals, leaving a printf format: Decimals = 1 gives
    // "%.1f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.Decimals));
    return axis;
}

// What the graph draws and says: on chart, the fits' text and figures.
struct Drawn {
    QString Text;
    std::vector<FitFigure> Figures;
};

Drawn Draw(QChart *c, const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis, GraphValue value)
{
    EmptyChart(c);  // labels never reach 10 000, see NiceScale

    // theory: the theory column of the fitted rows, with their weights.
    std::vector<FitPoint> points, inFit, leftOut, theory;
    double minX = 0, maxX = 1, maxY = 1;
    bool first = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MeasureRow &row = rows[i];
        const FitPoint p{XOf(row, axis), ValueOf(row, value), SigmaOf(row, value)};
        if (!std::isfinite(p.Y) || !std::isfinite(p.X))
            continue;
        points.push_back(p);
        const bool fits = std::find(used.begin(), used.end(), int(i)) != used.end();
        (fits ? inFit : leftOut).push_back(p);
        if (fits)
            theory.push_back({p.X, value == GraphValue::Pressure ? row.PressureTheory : row.Prediction, p.Sigma});
        minX = first ? p.X : std::min(minX, p.X);
        maxX = first ? p.X : std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y + p.Sigma);
        first = false;
    }

    // Curves from the origin side for the lines, over the points' span for V.
    const double from = axis == GraphAxis::Volume ? minX * 0.95 : 0;
    const double to = maxX * 1.05;
    const AxisScale xScale = NiceScale(from, to > from ? to : from + 1);
    const AxisScale yScale = NiceScale(0, maxY * 1.1);
    const double xs = xScale.Scale(), ys = yScale.Scale();

    QList<QAbstractSeries *> all;
    const auto scatter = [&](const QString &name, const QColor &colour, const std::vector<FitPoint> &points) {
        auto *series = new QScatterSeries;
        series->setName(name);
        series->setMarkerSize(9);
        series->setColor(colour);
        for (const FitPoint &p : points)
            series->append(p.X / xs, p.Y / ys);
        c->addSeries(series);
        all << series;
    };
    scatter(QStringLiteral("Mesures"), QColor(20, 60, 160), inFit);
    if (!leftOut.empty())
        scatter(QStringLiteral("Hors ajustement"), QColor(150, 150, 150), leftOut);
    for (const FitPoint &p : points) {
        auto *bar = new QLineSeries;
        bar->setPen(QPen(QColor(20, 60, 160), 1.5));
        bar->append(p.X / xs, (p.Y - p.Sigma) / ys);
        bar->append(p.X / xs, (p.Y + p.Sigma) / ys);
        c->addSeries(bar);
        all << bar;
        c->legend()->markers(bar).value(0)->setVisible(false);
    }

    Drawn drawn;
    QStringList text;
    std::vector<FitFigure> &figures = drawn.Figures;
    if (axis == GraphAxis::Volume) {
        const FitResult boyle = FitInverse(inFit);
        const FitResult excluded = FitExcluded(inFit);
        const QString k = SlopeUnit(GraphAxis::InverseVolume, value), b = QStringLiteral("px²");
        if (boyle.Valid) {
            const QString name = QStringLiteral("k/V");
            all << Curve(c, name, QColor(40, 150, 40), boyle, from, to, xs);
            text << QStringLiteral("k/V : k %1%2").arg(ValueText(boyle, boyle.K, boyle.SigmaK, k), R2Text(boyle));
            figures.push_back(Figure(name, QStringLiteral("k"), boyle, boyle.K, boyle.SigmaK, k));
            AddR2(figures, name, boyle);
        }
        if (excluded.Valid) {
            const QString name = QStringLiteral("k/(V − b)");
            all << Curve(c, name, QColor(200, 40, 40), excluded, from, to, xs);
            const MeasureRow &row = rows[std::size_t(used.front())];
            // The same fit of the theory column: the b the model's whole steps
            // make, a step or so of height more than the molecules' own.
            const bool predicted = std::all_of(theory.begin(), theory.end(), [](const FitPoint &p) { return std::isfinite(p.Y); });
            const FitResult model = predicted ? FitExcluded(theory) : FitResult();
            const QString expected = model.Valid ? QStringLiteral("théorie : %1 px² ; ").arg(Significant(model.B, 3)) : QString();
            text << QStringLiteral("k/(V − b) : k %1 ; b %2 (%3largeur × 2 × rayon = %4 px²)%5")
                        .arg(ValueText(excluded, excluded.K, excluded.SigmaK, k), ValueText(excluded, excluded.B, excluded.SigmaB, b),
                             expected, Significant(row.Width * 2 * row.Radius, 4), R2Text(excluded));
            figures.push_back(Figure(name, QStringLiteral("k"), excluded, excluded.K, excluded.SigmaK, k));
            figures.push_back(Figure(name, QStringLiteral("b"), excluded, excluded.B, excluded.SigmaB, b));
            if (model.Valid)
                figures.push_back({name, QStringLiteral("b théorie"), model.B, std::nan(""), b});
            figures.push_back({name, QStringLiteral("largeur × 2 × rayon"), row.Width * 2 * row.Radius, std::nan(""), b});
            AddR2(figures, name, excluded);
        }
    } else if (const Law law = LawOf(axis, value); law == Law::Line) {
        const FitResult line = FitThroughOrigin(inFit);
        if (line.Valid) {
            const QString unit = SlopeUnit(axis, value);
            const QString name = QStringLiteral("droite par l'origine");
            all << Curve(c, name, QColor(200, 40, 40), line, from, to, xs);
            text << QStringLiteral("droite par l'origine : pente %1%2").arg(ValueText(line, line.K, line.SigmaK, unit), R2Text(line));
            figures.push_back(Figure(name, QStringLiteral("pente"), line, line.K, line.SigmaK, unit));
            AddR2(figures, name, line);
        }
    } else {
        const FitResult curve = law == Law::Square ? FitSquare(inFit) : FitRoot(inFit);
        if (curve.Valid) {
            const QString unit = SlopeUnit(axis, value);
            const QString name = law == Law::Square ? QStringLiteral("k × v²") : QStringLiteral("k × √T");
            all << Curve(c, name, QColor(200, 40, 40), curve, from, to, xs);
            text << QStringLiteral("%1 : k %2%3").arg(name, ValueText(curve, curve.K, curve.SigmaK, unit), R2Text(curve));
            figures.push_back(Figure(name, QStringLiteral("k"), curve, curve.K, curve.SigmaK, unit));
            AddR2(figures, name, curve);
        }
    }

    auto *axisX = ScaledAxis(xScale, AxisTitle(axis, xScale.Exponent));
    auto *axisY = ScaledAxis(yScale, ValueTitle(value, yScale.Exponent));
    c->addAxis(axisX, Qt::AlignBottom);
    c->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries *s : all) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
    drawn.Text = text.join(QLatin1Char('\n'));
    return drawn;
}

} // namespace

// PowerOfTen may return an empty string, and then no space is added before the unit. The count has
// no unit, so its brackets appear only around a power.
QString AxisTitle(GraphAxis axis, int exponent)
{
    const QString power = PowerOfTen(exponent);
    const QString p = power.isEmpty() ? QString() : power + QStringLiteral(" ");
    switch (axis) {
    case GraphAxis::Volume: return QStringLiteral("volume V (%1px²)").arg(p);
    case GraphAxis::InverseVolume: return QStringLiteral("1/V (%1px⁻²)").arg(p);
    case GraphAxis::Count:
        return power.isEmpty() ? QStringLiteral("nombre de molécules") : QStringLiteral("nombre de molécules (%1)").arg(power);
    case GraphAxis::Speed: return QStringLiteral("vitesse (%1px/c)").arg(p);
    case GraphAxis::Temperature: return QStringLiteral("température T (%1K)").arg(p);
    }
    return QString();
}

QString ValueTitle(GraphValue value, int exponent)
{
    const QString power = PowerOfTen(exponent);
    if (value == GraphValue::Pressure)
        return QStringLiteral("P (%1u/s²)").arg(power.isEmpty() ? QString() : power + QStringLiteral(" "));
    return power.isEmpty() ? QStringLiteral("chocs/s") : QStringLiteral("chocs/s (%1)").arg(power);
}

// The chart goes in through the constructor: setChart() would leave the
// view's own first chart behind, never deleted.
RateGraph::RateGraph(QWidget *parent) : QChartView(new QChart, parent)
{
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->legend()->setAlignment(Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
}

// The figures of the previous call are replaced even when no fit is valid, so Figures() always
// matches the text returned here.
QString RateGraph::Show(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis, GraphValue value)
{
    Drawn drawn = Draw(chart(), rows, used, axis, value);
    FFigures = std::move(drawn.Figures);
    return drawn.Text;
}

QImage GraphImage(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis, GraphValue value,
                  const QString &conditions, int width, int height)
{
    PrintedChart page(width, height);
    const QString fits = Draw(page.Chart(), rows, used, axis, value).Text;
    QStringList lines;
    if (!fits.isEmpty())
        lines << fits.split(QLatin1Char('\n'));
    if (!conditions.isEmpty())
        lines << conditions;
    return page.Render(lines.join(QLatin1Char('\n')));
}
