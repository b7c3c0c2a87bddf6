#pragma once
// The graph of the measurement table: the measured rates with their error
// bars (1 sigma) against the volume, 1/V, the count or the speed, and the
// fits: k/V and k/(V - b) against the volume, the line through the origin
// for the others. Only the rows a fit uses are fitted and drawn in colour;
// the others are grey points without bars.

#include "GraphAxis.h"
#include "MeasureRow.h"

#include <QChartView>
#include <vector>

class RateGraph : public QChartView {
    Q_OBJECT
public:
    explicit RateGraph(QWidget *parent = nullptr);
    // Draws the rows against the axis, fitting the rows used (indexes into
    // rows); returns the fits as French text, one line each (empty without
    // a fit).
    QString Show(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis);
};

// v with n significant digits, French style: "6,92 × 10⁶", "54 100", "0,998".
QString Significant(double v, int n);
// v and its uncertainty, sigma to two significant digits and v to the same
// place: "3 100 ± 1 600", "(9,334 ± 0,067) × 10⁶".
QString WithUncertainty(double v, double sigma);
