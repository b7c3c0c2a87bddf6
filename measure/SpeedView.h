// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Vitesses" view of the measurement window: the histogram of the
// molecules' speeds over the last seconds (SpeedBins), nitrogen in blue and
// oxygen in red, each in percent of its own molecules per bin, so that the
// two shapes compare at a glance; over it, the 2-D Maxwell-Boltzmann curves
// of both at the measured temperature, in the same colours, darker; under
// it, the temperature, the mean speeds and their ratio against theory, and
// what the histogram holds. Its image (the graph's print size and style) and
// its bins as CSV.
//
// The window calls Refresh at each of its refreshes, shown or not, so that
// the histogram is full when the view comes up; the chart is drawn only
// while the view is shown. Its type follows the window's (the zoom).

#include "SpeedBins.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QValueAxis;

class SpeedView : public QWidget {
    Q_OBJECT
public:
    explicit SpeedView(QWidget *parent = nullptr);
    ~SpeedView() override;

    // A snapshot of the gas at tick, the gas's ticks so far (see
    // SpeedBins::Take); drawn when shown.
    void Refresh(std::int64_t tick);
    const SpeedBins &Bins() const { return *FBins; }
    // "Image...", "Valeurs CSV..." and "Graphique seul", in this order.
    QPushButton *ImageButton() const { return FImageBout; }
    QPushButton *CsvButton() const { return FCsvBout; }
    QPushButton *AloneButton() const { return FAloneBout; }
    // Given the graph's least height by the window, at its zoom.
    QChartView *Chart() const { return FChart; }
    // Writes the image / the bins; false after a message box.
    bool SaveImage(const QString &path);
    // The histogram as SaveImage writes it.
    QByteArray ImagePng() const;
    bool SaveCsv(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Draw();
    // The curves' names for the chart's width and type.
    void Rename();
    void Fail(const QString &message);

    std::unique_ptr<SpeedBins> FBins;
    QChartView *FChart = nullptr;
    QLabel *FTextLab = nullptr;
    QPushButton *FImageBout = nullptr;
    QPushButton *FCsvBout = nullptr;
    QPushButton *FAloneBout = nullptr;
    // The series drawn, made anew with each layout.
    QLineSeries *FTops[SpeciesCount] = {};
    QLineSeries *FCurves[SpeciesCount] = {};
    QValueAxis *FAxisY = nullptr;
    SpeedLayout FDrawn;
    double FYTop = 0;  // percent; kept while it suits the bars and curves
};

// The histogram at print size (width x height px, white background) with the
// summary, the gas and the snapshots written under it: what its "Image..."
// saves.
QImage SpeedImage(const SpeedBins &bins, int width = 1600, int height = 1000);
