// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The type of a chart (legend, axis labels and titles) from the window's,
// so that the window's zoom reaches its charts too; Qt Charts keeps a type
// of its own. Axes made later need it again.

class QChart;
class QFont;

void ZoomChart(QChart *chart, const QFont &type);

// Numbers on a chart's axes in French digits: a decimal comma, and no
// thousands separator (the charts' labels never reach 10 000).
void SpeakFrench(QChart *chart);
// The chart without series or axes, ready to be drawn anew, in French digits.
void EmptyChart(QChart *chart);
