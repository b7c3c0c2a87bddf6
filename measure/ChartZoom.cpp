// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartZoom.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QLegend>

// Sets the legend and axis labels to the given font and the axis titles to a bold copy of it.
void ZoomChart(QChart *chart, const QFont &type)
{
    chart->legend()->setFont(type);
    QFont title = type;
    title.setBold(true);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(type);
        axis->setTitleFont(title);
    }
}
