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

    std::vector<FitPoint> points, others;
    double minX = 0, maxX = 1, maxY = 1;
    bool first = true;
    for (int i = 0; i < int(rows.size()); ++i) {
        const MeasureRow &row = rows[std::size_t(i)];
        if (!std::isfinite(row.Rate))
            continue;
        const FitPoint p{XOf(row, axis), row.Rate, row.Sigma};
        const bool fitted = std::find(used.begin(), used.end(), i) != used.end();
        (fitted ? points : others).push_back(p);
        minX = first ? p.X : std::min(minX, p.X);
        maxX = first ? p.X : std::max(maxX, p.X);
        maxY = std::max(maxY, p.Y + (fitted ? p.Sigma : 0));
        first = false;
    }

    QList<QAbstractSeries *> all;
    auto *marks = new QScatterSeries;
    marks->setName(QStringLiteral("Mesures"));
    marks->setMarkerSize(9);
    marks->setColor(QColor(20, 60, 160));
    for (const FitPoint &p : points)
        marks->append(p.X, p.Y);
    c->addSeries(marks);
    all << marks;
    if (!others.empty()) {
        auto *grey = new QScatterSeries;
        grey->setName(QStringLiteral("Hors ajustement"));
        grey->setMarkerSize(7);
        grey->setColor(QColor(170, 170, 170));
        grey->setBorderColor(QColor(130, 130, 130));
        for (const FitPoint &p : others)
            grey->append(p.X, p.Y);
        c->addSeries(grey);
        all << grey;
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
        const FitResult boyle = FitInverse(points);
        const FitResult excluded = FitExcluded(points);
        if (boyle.Valid) {
            all << Curve(c, QStringLiteral("k/V"), QColor(40, 150, 40), boyle, from, to);
            text << QStringLiteral("k/V : k = %1 ; R² = %2").arg(WithUncertainty(boyle.K, boyle.SigmaK), Significant(boyle.R2, 4));
        }
        if (excluded.Valid) {
            all << Curve(c, QStringLiteral("k/(V − b)"), QColor(200, 40, 40), excluded, from, to);
            const MeasureRow &row = rows[std::size_t(used.front())];
            text << QStringLiteral("k/(V − b) : k = %1 ; b = %2 px² (largeur × 2 × rayon = %3 px²) ; R² = %4")
                        .arg(WithUncertainty(excluded.K, excluded.SigmaK), WithUncertainty(excluded.B, excluded.SigmaB),
                             Significant(row.Width * 2 * row.Radius, 4), Significant(excluded.R2, 4));
        }
    } else {
        const FitResult line = FitThroughOrigin(points);
        if (line.Valid) {
            all << Curve(c, QStringLiteral("droite par l'origine"), QColor(200, 40, 40), line, from, to);
            text << QStringLiteral("droite par l'origine : pente = %1 ; R² = %2").arg(WithUncertainty(line.K, line.SigmaK), Significant(line.R2, 4));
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
