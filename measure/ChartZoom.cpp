// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartZoom.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFont>
#include <QLegend>
#include <QLocale>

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

void SpeakFrench(QChart *chart)
{
    QLocale french(QLocale::French);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(french);
    chart->setLocalizeNumbers(true);
}

void EmptyChart(QChart *chart)
{
    chart->removeAllSeries();
    const QList<QAbstractAxis *> axes = chart->axes();
    for (QAbstractAxis *a : axes) {
        chart->removeAxis(a);
        delete a;
    }
    SpeakFrench(chart);
}
