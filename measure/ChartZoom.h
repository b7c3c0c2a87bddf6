// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The type of a chart (legend, axis labels and titles) from the window's,
// so that the window's zoom reaches its charts too; Qt Charts keeps a type
// of its own. Axes made later need it again.

class QChart;
class QFont;

void ZoomChart(QChart *chart, const QFont &type);
