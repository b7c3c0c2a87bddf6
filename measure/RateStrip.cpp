// SPDX-License-Identifier: GPL-3.0-or-later
#include "RateStrip.h"
#include "ChartZoom.h"

#include "Figures.h"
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
    SpeakFrench(chart);  // "2,5", not "2.5"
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
    // "%.0f", not "%d": localised labels are formatted as reals, and a
    // whole-number format would leave them blank.
    FAxisX->setLabelFormat(QStringLiteral("%.0f"));
    FAxisX->setTitleText(QStringLiteral("temps (s)"));
    FAxisY = new QValueAxis;
    FAxisY->setTitleText(QStringLiteral("chocs/s"));
    SetScale(NiceScale(0, 1, 5));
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
    SetScale(NiceScale(0, top * 1.15, 5));
}

void RateStrip::SetScale(const AxisScale &scale)
{
    // Ticks on round steps, each label the tick's exact value: 12,5 stays
    // 12,5. Rates stay below 10 000 a second, so the scale is never a power
    // of ten.
    FAxisY->setRange(scale.Lo * scale.Scale(), scale.Hi * scale.Scale());
    FAxisY->setTickCount(scale.Ticks());
    FAxisY->setLabelFormat(QStringLiteral("%.%1f").arg(scale.Decimals));
}
