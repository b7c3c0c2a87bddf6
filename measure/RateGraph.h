// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The graph of the measurement table: the measured rates with their error
// bars (1 sigma) against the volume, 1/V, the count or the speed, and the
// fits: k/V and k/(V - b) against the volume, the line through the origin
// for the others. The same for the pressure, and against the temperature;
// there the laws are not all lines: the pressure goes as the square of the
// speed (k v^2), the rate as the square root of the temperature (k sqrt T),
// and those curves through the origin are fitted instead.

#include "Figures.h"
#include "GraphAxis.h"
#include "MeasureRow.h"

#include <QChartView>
#include <QImage>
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
    QString Show(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis,
                 GraphValue value = GraphValue::Rate);
    // The figures of the fits last shown, for the clipboard.
    const std::vector<FitFigure> &Figures() const { return FFigures; }

private:
    std::vector<FitFigure> FFigures;
};

// The graph at print size (width x height px, white background) with the
// fits and the conditions written under it: what "Image..." saves.
// conditions: the gas and the measurements, one line.
QImage GraphImage(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis, GraphValue value,
                  const QString &conditions, int width = 1600, int height = 1000);
inline QImage GraphImage(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis,
                         const QString &conditions, int width = 1600, int height = 1000)
{
    return GraphImage(rows, used, axis, GraphValue::Rate, conditions, width, height);
}

// The title of the graph's axis x, with its unit and the power of ten its
// labels are written in: "volume V (10³ px²)", "1/V (10⁻⁶ px⁻²)".
QString AxisTitle(GraphAxis axis, int exponent);
// The same for the ordinate: "chocs/s", "P (10³ u/s²)" (short: a chart cuts a title longer than its height).
QString ValueTitle(GraphValue value, int exponent);
