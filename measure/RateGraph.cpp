#include "RateGraph.h"

#include "Fits.h"

#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

double XOf(const MeasureRow &row, GraphAxis axis)
{
    switch (axis) {
    case GraphAxis::Volume: return row.Volume;
    case GraphAxis::InverseVolume: return row.Volume > 0 ? 1 / row.Volume : 0;
    case GraphAxis::Count: return row.Count;
    case GraphAxis::Speed: return row.Speed;
    }
    return 0;
}

QString AxisTitle(GraphAxis axis)
{
    switch (axis) {
    case GraphAxis::Volume: return QStringLiteral("volume V (px²)");
    case GraphAxis::InverseVolume: return QStringLiteral("1/V (1/px²)");
    case GraphAxis::Count: return QStringLiteral("nombre de molécules");
    case GraphAxis::Speed: return QStringLiteral("vitesse (px/c)");
    }
    return QString();
}

QLineSeries *Curve(QChart *chart, const QString &name, const QColor &colour, const FitResult &fit, double from, double to)
{
    auto *series = new QLineSeries;
    series->setName(name);
    series->setPen(QPen(colour, 2));
    QList<QPointF> points;
    for (int i = 0; i <= 100; ++i) {
        const double x = from + (to - from) * i / 100;
        const double y = fit.At(x);
        if (std::isfinite(y))
            points.append(QPointF(x, y));
    }
    series->replace(points);
    chart->addSeries(series);
    return series;
}

QString Superscript(int n)
{
    static const QString digits = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString text = QString::number(n);
    QString out;
    for (QChar c : text)
        out += c == QLatin1Char('-') ? QStringLiteral("⁻") : QString(digits[c.digitValue()]);
    return out;
}

// "= 6,92 ± 0,05" with an uncertainty, "≈ 6,9" (two digits) without one.
QString ValueText(const FitResult &fit, double v, double sigma)
{
    if (fit.Assessed && std::isfinite(sigma) && sigma > 0)
        return QStringLiteral("= ") + WithUncertainty(v, sigma);
    return QStringLiteral("≈ ") + Significant(v, 2);
}

// " ; R² = 0,9987", or why there is none.
QString R2Text(const FitResult &fit)
{
    if (!fit.Assessed)
        return QStringLiteral(" (trop peu de mesures pour une incertitude)");
    return std::isfinite(fit.R2) ? QStringLiteral(" ; R² = ") + Significant(fit.R2, 4) : QString();
}

QString FitText(const FitResult &fit, double v, double sigma) { return ValueText(fit, v, sigma) + R2Text(fit); }

} // namespace

QString Significant(double v, int n)
{
    if (!std::isfinite(v))
        return QStringLiteral("—");
    const QLocale french(QLocale::French);
    if (v == 0)
        return QStringLiteral("0");
    const int magnitude = int(std::floor(std::log10(std::abs(v))));
    if (magnitude >= -3 && magnitude < 6)
        return french.toString(v, 'f', std::max(0, n - 1 - magnitude));
    const double mantissa = v / std::pow(10.0, magnitude);
    return french.toString(mantissa, 'f', n - 1) + QStringLiteral(" × 10") + Superscript(magnitude);
}

QString WithUncertainty(double v, double sigma)
{
    if (!std::isfinite(v) || !std::isfinite(sigma) || sigma <= 0)
        return Significant(v, 4);
    const QLocale french(QLocale::French);
    // Large or tiny values share one power of ten: (9,334 ± 0,067) × 10⁶.
    const int magnitude = v != 0 ? int(std::floor(std::log10(std::abs(v)))) : 0;
    const int shift = magnitude >= 6 || magnitude < -3 ? magnitude : 0;
    const double scale = std::pow(10.0, shift), sv = v / scale, ss = sigma / scale;
    // Two significant digits of sigma, and the value to the same place.
    int decimals = 1 - int(std::floor(std::log10(ss)));
    double rv = sv, rs = ss;
    if (decimals < 0) {
        const double unit = std::pow(10.0, -decimals);
        rv = std::round(sv / unit) * unit;
        rs = std::round(ss / unit) * unit;
        decimals = 0;
    }
    const QString text = french.toString(rv, 'f', decimals) + QStringLiteral(" ± ") + french.toString(rs, 'f', decimals);
    return shift ? QStringLiteral("(%1) × 10%2").arg(text, Superscript(shift)) : text;
}

// The chart goes in through the constructor: setChart() would leave the
// view's own first chart behind, never deleted.
RateGraph::RateGraph(QWidget *parent) : QChartView(new QChart, parent)
{
    chart()->setMargins(QMargins(4, 4, 4, 4));
    chart()->legend()->setAlignment(Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
}

QString RateGraph::Show(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis)
{
    QChart *c = chart();
    c->removeAllSeries();
    const QList<QAbstractAxis *> axes = c->axes();
    for (QAbstractAxis *a : axes) {
        c->removeAxis(a);
        delete a;
    }

    // theory: the theory column of the fitted rows, with their weights.
    std::vector<FitPoint> points, inFit, leftOut, theory;
    double minX = 0, maxX = 1, maxY = 1;
    bool first = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MeasureRow &row = rows[i];
        if (!std::isfinite(row.Rate))
            continue;
        const FitPoint p{XOf(row, axis), row.Rate, row.Sigma};
        points.push_back(p);
        const bool fits = std::find(used.begin(), used.end(), int(i)) != used.end();
        (fits ? inFit : leftOut).push_back(p);
        if (fits)
            theory.push_back({p.X, row.Prediction, p.Sigma});
        minX = first ? p.X : std::min(minX, p.X);
        maxX = first ? p.X : std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y + p.Sigma);
        first = false;
    }

    QList<QAbstractSeries *> all;
    auto *marks = new QScatterSeries;
    marks->setName(QStringLiteral("Mesures"));
    marks->setMarkerSize(9);
    marks->setColor(QColor(20, 60, 160));
    for (const FitPoint &p : inFit)
        marks->append(p.X, p.Y);
    c->addSeries(marks);
    all << marks;
    if (!leftOut.empty()) {
        auto *out = new QScatterSeries;
        out->setName(QStringLiteral("Hors ajustement"));
        out->setMarkerSize(9);
        out->setColor(QColor(150, 150, 150));
        for (const FitPoint &p : leftOut)
            out->append(p.X, p.Y);
        c->addSeries(out);
        all << out;
    }
    for (const FitPoint &p : points) {
        auto *bar = new QLineSeries;
        bar->setPen(QPen(QColor(20, 60, 160), 1.5));
        bar->append(p.X, p.Y - p.Sigma);
        bar->append(p.X, p.Y + p.Sigma);
        c->addSeries(bar);
        all << bar;
        c->legend()->markers(bar).value(0)->setVisible(false);
    }

    // Curves from the origin side for the lines, over the points' span for V.
    const double from = axis == GraphAxis::Volume ? minX * 0.95 : 0;
    const double to = maxX * 1.05;
    QStringList text;
    if (axis == GraphAxis::Volume) {
        const FitResult boyle = FitInverse(inFit);
        const FitResult excluded = FitExcluded(inFit);
        if (boyle.Valid) {
            all << Curve(c, QStringLiteral("k/V"), QColor(40, 150, 40), boyle, from, to);
            text << QStringLiteral("k/V : k %1").arg(FitText(boyle, boyle.K, boyle.SigmaK));
        }
        if (excluded.Valid) {
            all << Curve(c, QStringLiteral("k/(V − b)"), QColor(200, 40, 40), excluded, from, to);
            const MeasureRow &row = rows[std::size_t(used.front())];
            // The same fit of the theory column: the b the model's whole steps
            // make, a step or so of height more than the molecules' own.
            const bool predicted = std::all_of(theory.begin(), theory.end(), [](const FitPoint &p) { return std::isfinite(p.Y); });
            const FitResult model = predicted ? FitExcluded(theory) : FitResult();
            const QString expected = model.Valid ? QStringLiteral("théorie : %1 px² ; ").arg(Significant(model.B, 3)) : QString();
            text << QStringLiteral("k/(V − b) : k %1 ; b %2 (%3largeur × 2 × rayon = %4 px²)%5")
                        .arg(ValueText(excluded, excluded.K, excluded.SigmaK), ValueText(excluded, excluded.B, excluded.SigmaB) + QStringLiteral(" px²"),
                             expected, Significant(row.Width * 2 * row.Radius, 4), R2Text(excluded));
        }
    } else {
        const FitResult line = FitThroughOrigin(inFit);
        if (line.Valid) {
            all << Curve(c, QStringLiteral("droite par l'origine"), QColor(200, 40, 40), line, from, to);
            text << QStringLiteral("droite par l'origine : pente %1").arg(FitText(line, line.K, line.SigmaK));
        }
    }

    auto *axisX = new QValueAxis;
    axisX->setTitleText(AxisTitle(axis));
    axisX->setRange(from, to > from ? to : from + 1);
    // Whole numbers unless the range is small (an empty graph, 1/V).
    axisX->setLabelFormat(axis == GraphAxis::InverseVolume ? QStringLiteral("%.1e")
                          : to - from < 10                 ? QStringLiteral("%g")
                                                           : QStringLiteral("%.0f"));
    auto *axisY = new QValueAxis;
    axisY->setTitleText(QStringLiteral("chocs/s"));
    axisY->setRange(0, maxY * 1.1);
    axisY->setLabelFormat(maxY * 1.1 < 10 ? QStringLiteral("%g") : QStringLiteral("%.0f"));
    if (axis != GraphAxis::InverseVolume)
        axisX->applyNiceNumbers();
    axisY->applyNiceNumbers();
    c->addAxis(axisX, Qt::AlignBottom);
    c->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries *s : all) {
        s->attachAxis(axisX);
        s->attachAxis(axisY);
    }
    return text.join(QLatin1Char('\n'));
}
