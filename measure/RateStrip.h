// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strip chart of the measurement window: the rate over the last 60 s,
// each point the impacts of one second, every half second, with the rate
// kinetic theory predicts as a line.

#include <QChartView>

struct AxisScale;
class ImpactMeter;
class QLineSeries;
class QValueAxis;

class RateStrip : public QChartView {
    Q_OBJECT
public:
    static constexpr int Seconds = 60;
    explicit RateStrip(QWidget *parent = nullptr);
    // Redraws from what the meter remembers.
    void Refresh(const ImpactMeter &meter);

    const QValueAxis *AxisY() const { return FAxisY; }

private:
    void SetScale(const AxisScale &scale);
    QLineSeries *FMeasured;
    QLineSeries *FPredicted;
    QValueAxis *FAxisX;
    QValueAxis *FAxisY;
};
