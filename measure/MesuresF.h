// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement window " Mesures": the rate of impacts on the top wall as
// measured (with its uncertainty, in type a class reads from the back of the
// room) and as kinetic theory predicts it, the pressure, the temperature and
// P A / (N k T) beside it (GasLawPanel), the gas it was measured in, a 60 s
// strip chart; a table of measurements taken by hand ("Relever", Enter) or by
// sweeping the piston ("Balayage", shown as it happens; "Balayage rapide",
// without drawing, in slices between which the window answers), its graph
// with fits, and its export (clipboard, CSV, PNG of the graph at print size).
// Beside the graph, in a tab of its own, the histogram of the molecules'
// speeds against Maxwell-Boltzmann (SpeedView).
//
// What is measured, recorded and fitted is the Experiment it owns (for the
// program's whole run); the window builds the form, connects it and shows
// the experiment: the rate only once the gas has spread after its last
// change ("Gaz en cours de répartition..." and the seconds left before),
// marked rows in grey and out of the fits until ticked, the rows each fit
// used. Refreshed at most 4 times a second, while shown or sweeping; closing
// it cancels a sweep, which the sweep bar says. Sweeps need the animation:
// they are offered only while it is shown, and one running when it closes is
// cancelled, which the sweep bar says too, as it does for a sweep stopped by
// a change of the gas.
//
// In front of a class: the first opening ever is beside the animation
// window, and the window stays over that one only; narrow, its parts stack,
// and a form higher than the window scrolls. Ctrl +, Ctrl - and Ctrl 0 zoom
// all its type (MesuresZoom), F11 shows the graph alone full screen, and
// Page Up, Page Down, Space and Enter act as in the animation window from
// any control, but Enter on a button presses that button.

#include "Experiment.h"

#include <QTimer>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QScrollArea;
class QSplitter;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class GasLawPanel;
class RateGraph;
class RateStrip;
class SpeedView;

class TMesuresF : public QWidget {
    Q_OBJECT
public:
    explicit TMesuresF(QWidget *parent = nullptr);
    ~TMesuresF() override;

    // Shows the window in front (F6, the popup item); the first time ever,
    // beside the animation window (FirstPlace.h).
    void ShowWindow();
    // The table of the last run back at start-up, and kept at the end (a
    // failed save is said in a message box); see TableFile.h.
    void RestoreTable();
    bool KeepTable();

    const std::vector<MeasureRow> &Rows() const { return FExperiment.Rows(); }
    Experiment &Exp() { return FExperiment; }
    ImpactMeter &Meter() { return FExperiment.Meter(); }
    // The chosen duration in ticks.
    std::int64_t DurationTicks() const { return Experiment::DurationTicks(); }

    // Handlers, public so that tests can drive them.
    void RelevBoutClick();
    void SupprBoutClick();
    void EffacerBoutClick();
    void BalayBoutClick();
    void RapideBoutClick();
    void AnnulBoutClick();
    void CopierBoutClick();
    void EnregBoutClick();
    void ImageBoutClick();
    // The speeds' image and bins, in files chosen in a dialog.
    void SpeedImageClick();
    void SpeedCsvClick();
    // Writes the table / the graph to a file; false after showing a message.
    bool SaveCsv(const QString &path);
    bool SaveImage(const QString &path);
    // The graph as SaveImage writes it: PNG at print size.
    QByteArray GraphPng() const;
    // Refreshes the live part and follows a running sweep.
    void Refresh();
    // Enter, here or in the animation window or the panel: "Relever" when
    // this window is shown and may record.
    void RecordKey();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildForm();
    // Side by side when wide, stacked when narrow.
    void Arrange();
    void Arrange(int width);
    // The zoom in use, percent (MesuresZoom clamped).
    static int Zoom();
    void PlaceBesideAnimation();
    // After a first place: as high as the laid-out form needs, if it can.
    void GrowToForm();
    // Keeps the window, shown, over the animation window.
    void FollowAnimation();
    // One zoom level up (1), down (-1), or back to 100 (0); remembered.
    void StepZoom(int step);
    // The type of the whole window, its charts included, at the zoom.
    void ApplyZoom();
    // The "graph only" view: the graph pane alone, full screen.
    void ShowGraphOnly(bool on);
    // Enter records (on a button, presses it); Page Up, Page Down and Space
    // go to the animation window (piston, pause), from any control but one
    // being typed into. receiver: the widget the key went to. True when the
    // key was taken.
    bool PresenterKey(QKeyEvent *event, QWidget *receiver);
    // The table anew, then the fits.
    void RowsChanged();
    // The graph and the fit text of the rows each fit uses.
    void ShowFits();
    // The sweep bar: the point under way, waiting or measuring.
    void ShowSweep();
    void SweepRunning(bool running);
    // Runs a slice of a fast sweep, and ends it after its last.
    void RunSlice();
    // A sweep ended: the buttons back, and how it ended on the bar.
    void SweepEnded();
    // The sweep buttons follow the animation window and a running sweep.
    void OfferSweeps();
    static bool AnimationOpen();
    void Fail(const QString &message);

    Experiment FExperiment;
    QTimer FRefreshTimer;
    QTimer FSliceTimer;  // a fast sweep's slices, back to back
    bool FFilling = false;  // the table is being filled: its ticks are not the teacher's
    QLabel *FRateLab = nullptr;
    QLabel *FStateLab = nullptr;
    QLabel *FTheoryLab = nullptr;
    QLabel *FGasLab = nullptr;
    QLabel *FTimeLab = nullptr;
    GasLawPanel *FGasLaw = nullptr;
    QComboBox *FDureeCombo = nullptr;
    RateStrip *FStrip = nullptr;
    QPushButton *FRelevBout = nullptr;
    QPushButton *FSupprBout = nullptr;
    QPushButton *FEffacerBout = nullptr;
    QPushButton *FBalayBout = nullptr;
    QPushButton *FRapideBout = nullptr;
    QPushButton *FAnnulBout = nullptr;
    QPushButton *FAideBout = nullptr;
    QPushButton *FCopierBout = nullptr;
    QPushButton *FEnregBout = nullptr;
    QPushButton *FImageBout = nullptr;
    QProgressBar *FSweepBar = nullptr;
    QTableWidget *FTable = nullptr;
    QComboBox *FAxeCombo = nullptr;
    QComboBox *FValeurCombo = nullptr;  // the graph's ordinate: rate or pressure
    QLabel *FValeurLab = nullptr;
    QBoxLayout *FAxisRow = nullptr;
    QBoxLayout *FValeurRow = nullptr;
    QBoxLayout *FTopLayout = nullptr;
    QSplitter *FSplit = nullptr;
    QWidget *FForm = nullptr;   // everything, in a scroll area
    QScrollArea *FScroll = nullptr;
    QWidget *FUpper = nullptr;
    QWidget *FTablePane = nullptr;
    QPushButton *FGraphOnlyBout = nullptr;
    bool FWasMaximised = false;  // before the "graph only" view
    RateGraph *FGraph = nullptr;
    QLabel *FFitLab = nullptr;
    QTabWidget *FViews = nullptr;  // the graph, the speeds
    SpeedView *FSpeeds = nullptr;
};

extern TMesuresF *MesuresF;
