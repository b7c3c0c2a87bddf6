#include "RateStrip.h"

#include "ImpactMeter.h"

#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

namespace {
constexpr int PointTicks = TicksPerSecond / 2;  // a point every half second
}

// The chart goes in through the constructor: setChart() would leave the
// view's own first chart behind, never deleted.
RateStrip::RateStrip(QWidget *parent) : QChartView(new QChart, parent)
{
    QChart *chart = this->chart();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignTop);
    FMeasured = new QLineSeries;
    FMeasured->setName(QStringLiteral("Mesure (chocs en 1 s)"));
    FPredicted = new QLineSeries;
    FPredicted->setName(QStringLiteral("Théorie"));
    QPen dashed(QColor(200, 40, 40), 2, Qt::DashLine);
    FPredicted->setPen(dashed);
    chart->addSeries(FMeasured);
    chart->addSeries(FPredicted);
    FAxisX = new QValueAxis;
    FAxisX->setRange(-Seconds, 0);
    FAxisX->setTickCount(7);
    FAxisX->setLabelFormat(QStringLiteral("%d"));
    FAxisX->setTitleText(QStringLiteral("temps (s)"));
    FAxisY = new QValueAxis;
    FAxisY->setLabelFormat(QStringLiteral("%.0f"));
    FAxisY->setTitleText(QStringLiteral("chocs/s"));
    chart->addAxis(FAxisX, Qt::AlignBottom);
    chart->addAxis(FAxisY, Qt::AlignLeft);
    for (QLineSeries *s : {FMeasured, FPredicted}) {
        s->attachAxis(FAxisX);
        s->attachAxis(FAxisY);
    }
    setRenderHint(QPainter::Antialiasing);
}

void RateStrip::Refresh(const ImpactMeter &meter)
{
    QList<QPointF> measured, predicted;
    const std::int64_t last = meter.Samples() - meter.Samples() % PointTicks;  // points stay put as time goes on
    double top = 1;
    for (std::int64_t s = last; s > last - Seconds * TicksPerSecond && meter.Holds(s - TicksPerSecond); s -= PointTicks) {
        const double x = double(s - meter.Samples()) / TicksPerSecond;
        const double rate = double(meter.ImpactsBetween(s - TicksPerSecond, s));
        measured.prepend(QPointF(x, rate));
        top = std::max(top, rate);
        const double p = meter.PredictionAt(s);
        if (std::isfinite(p)) {
            predicted.prepend(QPointF(x, p));
            top = std::max(top, p);
        }
    }
    FMeasured->replace(measured);
    FPredicted->replace(predicted);
    // Round the top up to a step of 1, 2 or 5 times a power of ten.
    const double unit = std::pow(10.0, std::floor(std::log10(top * 1.15)));
    double step = unit;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * unit >= top * 1.15) {
            step = m * unit;
            break;
        }
    FAxisY->setRange(0, step);
}
