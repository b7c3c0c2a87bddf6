// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chart as "Image..." saves it: a white page of the given size in pixels,
// the chart on top, drawn in a scene of its own (nothing shows on screen),
// and a text below it in type a printed page reads at arm's length. The
// axes' labels, the legend and every series' marks and lines grow with the
// page, so that a 1600 px image printed on paper is not specks.

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QString>

class PrintedChart {
public:
    PrintedChart(int width, int height);
    PrintedChart(const PrintedChart &) = delete;
    PrintedChart &operator=(const PrintedChart &) = delete;

    // Empty: fill it with series and axes, then render.
    QChart *Chart() const { return FChart; }
    // Puts the page's type on the axes and the legend. Render does it too:
    // call it before anything that measures the legend's type.
    void SetType();
    // The page with the chart and the text (lines joined by '\n'; empty for
    // none) under it.
    QImage Render(const QString &text);

private:
    QFont TextFont() const;

    int FWidth, FHeight;
    QGraphicsScene FScene;  // owns the chart
    QChart *FChart;
};
