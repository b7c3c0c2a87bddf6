// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintedChart.h"

#include "Figures.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

PrintedChart::PrintedChart(int width, int height) : FWidth(width), FHeight(height), FChart(new QChart)
{
    FScene.addItem(FChart);
    FChart->setBackgroundRoundness(0);
}

QFont PrintedChart::TextFont() const
{
    QFont font;
    font.setPixelSize(std::max(12, FHeight / 40));
    return font;
}

void PrintedChart::SetType()
{
    QFont labels = TextFont();
    labels.setPixelSize(std::max(11, FHeight / 45));
    QFont titles = labels;
    titles.setBold(true);
    for (QAbstractAxis *a : FChart->axes()) {
        a->setLabelsFont(labels);
        a->setTitleFont(titles);
    }
    FChart->legend()->setFont(labels);
    FChart->legend()->setAlignment(Qt::AlignTop);
}

QImage PrintedChart::Render(const QString &text)
{
    QImage image(FWidth, FHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const int margin = FWidth / 40;
    QTextDocument doc;
    doc.setDefaultFont(TextFont());
    doc.setTextWidth(FWidth - 2 * margin);
    doc.setPlainText(KeepTogether(text));
    const int chartHeight = FHeight - int(std::ceil(doc.size().height())) - margin;

    SetType();
    // At 1600 px, the screen's 9 px marks and 1,5 px lines would be specks.
    const double thicker = std::max(1.0, FHeight / 500.0);
    const auto thicken = [thicker](auto *series) {
        QPen pen = series->pen();
        pen.setWidthF(pen.widthF() * thicker);
        series->setPen(pen);
    };
    for (QAbstractSeries *s : FChart->series()) {
        if (auto *marks = qobject_cast<QScatterSeries *>(s))
            marks->setMarkerSize(marks->markerSize() * thicker);
        else if (auto *line = qobject_cast<QLineSeries *>(s))
            thicken(line);
        else if (auto *area = qobject_cast<QAreaSeries *>(s))
            thicken(area);
    }
    FChart->setGeometry(0, 0, FWidth, chartHeight);
    FScene.setSceneRect(0, 0, FWidth, chartHeight);
    // The chart lays itself out on the next pass of the event loop.
    if (FChart->layout())
        FChart->layout()->activate();
    QCoreApplication::processEvents();
    FScene.render(&painter, QRectF(0, 0, FWidth, chartHeight), QRectF(0, 0, FWidth, chartHeight));

    painter.translate(margin, chartHeight);
    doc.drawContents(&painter);
    painter.end();
    return image;
}
