#pragma once
// The graph of the measurement table: the measured rates with their error
// bars (1 sigma) against the volume, 1/V, the count or the speed, and the
// fits: k/V and k/(V - b) against the volume, the line through the origin
// for the others.

#include "GraphAxis.h"
#include "MeasureRow.h"

#include <QChartView>
#include <vector>


class RateGraph : public QChartView {
    Q_OBJECT
public:
    explicit RateGraph(QWidget *parent = nullptr);
    // Draws the rows against the axis; returns the fits as French text, one
    // line each (empty without a fit). Only the rows used (indexes into rows)
    // go into the fits; the others are drawn in grey. A fit of fewer than 3
    // rows shows its curve and an approximate k, but no uncertainty and no
    // R^2.
    QString Show(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis);
};

// v with n significant digits, French style: "6,92 × 10⁶", "54 100", "0,998".
QString Significant(double v, int n);
// v and its uncertainty, sigma to two significant digits and v to the same
// place: "3 100 ± 1 600", "(9,334 ± 0,067) × 10⁶".
QString WithUncertainty(double v, double sigma);
