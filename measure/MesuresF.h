#pragma once
// The measurement window " Mesures": the rate of impacts on the top wall as
// measured (with its uncertainty, in type a class reads from the back of the
// room) and as kinetic theory predicts it, the gas it was measured in, a 60 s
// strip chart; a table of measurements taken by hand ("Relever", Enter) or by
// sweeping the piston ("Balayage", shown as it happens; "Balayage rapide",
// at once without drawing), its graph with fits, and its export (clipboard,
// CSV, PNG of the graph).
//
// It owns the meter the time step samples, plugged in for the program's
// whole run so that the strip chart has its history when the window opens.
// It only reads the gas, except that a sweep moves the piston and puts it
// back. Refreshed at most 4 times a second, while shown or sweeping; closing
// it cancels a sweep. Sweeps need the animation: they are offered only while
// it is shown, and one running when it closes is cancelled, which the sweep
// bar says.

#include "ImpactMeter.h"
#include "MeasureRow.h"
#include "RateGraph.h"

#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

class PistonSweep;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class RateStrip;

// The durations of a measurement; MesuresDureeIndex (a setting) picks one.
constexpr int MesuresDureeCount = 4;
extern const int MesuresDurees[MesuresDureeCount];  // seconds

class TMesuresF : public QWidget {
    Q_OBJECT
public:
    explicit TMesuresF(QWidget *parent = nullptr);
    ~TMesuresF() override;

    // Shows the window in front (F6, the popup item).
    void ShowWindow();

    const std::vector<MeasureRow> &Rows() const { return FRows; }
    ImpactMeter &Meter() { return FMeter; }
    // The chosen duration in ticks.
    std::int64_t DurationTicks() const;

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
    // Writes the table / the graph to a file; false after showing a message.
    bool SaveCsv(const QString &path);
    bool SaveImage(const QString &path);
    // Refreshes the live part and follows a running sweep.
    void Refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildForm();
    void AddRow(const MeasureRow &row);
    void RowsChanged();
    void SweepRunning(bool running);
    // The sweep buttons follow the animation window and a running sweep.
    void OfferSweeps();
    static bool AnimationOpen();
    void Fail(const QString &message);

    ImpactMeter FMeter;
    std::vector<MeasureRow> FRows;
    std::unique_ptr<PistonSweep> FSweep;
    QTimer FRefreshTimer;
    QLabel *FRateLab = nullptr;
    QLabel *FTheoryLab = nullptr;
    QLabel *FGasLab = nullptr;
    QLabel *FTimeLab = nullptr;
    QComboBox *FDureeCombo = nullptr;
    RateStrip *FStrip = nullptr;
    QPushButton *FRelevBout = nullptr;
    QPushButton *FSupprBout = nullptr;
    QPushButton *FEffacerBout = nullptr;
    QPushButton *FBalayBout = nullptr;
    QPushButton *FRapideBout = nullptr;
    QPushButton *FAnnulBout = nullptr;
    QProgressBar *FSweepBar = nullptr;
    QTableWidget *FTable = nullptr;
    QComboBox *FAxeCombo = nullptr;
    RateGraph *FGraph = nullptr;
    QLabel *FFitLab = nullptr;
};

extern TMesuresF *MesuresF;
