// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The experiment of the measurement window, without its widgets: the rate
// measured now and whether it may be shown, the table of rows with their gas
// and their marks, which rows a fit uses, and the sweeps.
//
// It owns the meter and the settle watch the time step samples, plugged in
// for the program's whole run so that the strip chart has its history when
// the window opens and the watch knows when the gas last changed. It only
// reads the gas, except that a sweep moves the piston and puts it back.
//
// A measurement counts only the ticks since the gas spread again after its
// last change (see SettleWatch). A row recorded before that, or before its
// duration was over, is kept but marked, and starts out of the fits; the
// teacher may put it in (InFit). A fit uses the rows it may of one gas only:
// the rows in the fits whose gas is that of the last of them in everything
// but the abscissa (count, radius, speed and width against the volume; the
// volume and the other two against the count or the speed; the volume, the
// count and the radius against the temperature), collisions on or off alike.

#include "GraphAxis.h"
#include "ImpactMeter.h"
#include "MeasureRow.h"
#include "PistonSweep.h"
#include "SettleWatch.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The durations of a measurement; MesuresDureeIndex (a setting) picks one.
constexpr int MesuresDureeCount = 4;
extern const int MesuresDurees[MesuresDureeCount];  // seconds

// The rows of a table a fit of value against axis uses (0-based, in order):
// those in the fits (InFit, with that value, and a temperature against the
// temperature) whose gas is that of the last of them in everything but the
// abscissa.
std::vector<int> FitRows(const std::vector<MeasureRow> &rows, GraphAxis axis, GraphValue value = GraphValue::Rate);

// The rate as it may be shown now.
struct LiveReading {
    RateMeasure Measure;       // over the ticks since the gas spread, up to the duration; Ticks 0: none yet
    double Prediction = 0;     // kinetic theory's rate, impacts/s (Measure's)
    bool Spread = false;       // the gas has spread since its last change
    std::int64_t WaitTicks = 0;  // ticks still to wait for it, 0 once spread
    std::int64_t Asked = 0;    // the duration asked, ticks
    bool Complete() const { return Spread && Measure.Ticks >= Asked; }
};

// Why a sweep ended before its last point, besides a change of the gas.
enum class SweepStop { Finished, User, AnimationClosed, WindowClosed, Count, Radius, Speed, Box, Collisions };

class Experiment {
public:
    // Plugs the meter and the watch into the time step.
    Experiment();
    // Cancels a running sweep (the piston back) and unplugs them.
    ~Experiment();
    Experiment(const Experiment &) = delete;
    Experiment &operator=(const Experiment &) = delete;

    ImpactMeter &Meter() { return FMeter; }
    SettleWatch &Watch() { return FWatch; }
    // The duration MesuresDureeIndex picks (clamped), ticks.
    static std::int64_t DurationTicks();

    // What to show now; looks for a change of a paused gas first.
    LiveReading Live();

    const std::vector<MeasureRow> &Rows() const { return FRows; }
    // Records the measurement under way ("Relever"): over the spread ticks,
    // or, while the gas is still spreading, over what was measured since its
    // last change, marked. False when nothing was measured.
    bool Record();
    void Remove(std::vector<int> rows);
    void Clear();
    // The table of an earlier run, as it was kept.
    void Restore(std::vector<MeasureRow> rows) { FRows = std::move(rows); }
    void SetInFit(int row, bool in);
    // The rows a fit against axis uses, in table order (0-based).
    std::vector<int> FitRows(GraphAxis axis, GraphValue value = GraphValue::Rate) const { return ::FitRows(FRows, axis, value); }

    // A sweep, false when one runs already or the meter or the watch is not
    // the time step's. A live one follows the animation's ticks (Update); a
    // fast one runs its own, without drawing them, in slices (RunSlice)
    // between which the window stays responsive and may cancel it.
    bool StartSweep(bool fast = false);
    bool Sweeping() const { return FSweep != nullptr; }
    bool FastSweep() const { return FSweep && FFast; }
    const PistonSweep *Sweep() const { return FSweep.get(); }
    // Follows a live sweep: rows of finished points go into the table; a
    // change of the gas stops it (SweepNote says why). True when rows came.
    bool Update();
    // Stops a live sweep, the piston back where it was.
    void CancelSweep(SweepStop why);
    // Runs the ticks of a fast sweep for about budgetMs of wall time (one
    // tick at least), rows going into the table, then draws the scene once;
    // true when rows came. Does nothing unless a fast sweep runs.
    bool RunSlice(int budgetMs);
    // How the last sweep ended, and its words for the window ("" while none
    // ended, or it finished).
    SweepStop LastStop() const { return FLastStop; }
    static QString StopText(SweepStop why);
    // The same at length, for a tooltip.
    static QString StopWhy(SweepStop why);

private:
    ImpactMeter FMeter;
    SettleWatch FWatch;
    std::vector<MeasureRow> FRows;
    std::unique_ptr<PistonSweep> FSweep;
    SweepStop FLastStop = SweepStop::Finished;
    bool FFast = false;
};

// A time still to go, rounded up to the second, as the sweep bar says it:
// "45 s", "1 min 20 s", "1 h 05 min".
QString TimeLeftText(std::int64_t seconds);

// Table rows (0-based) as the window numbers them: "ligne 4",
// "lignes 3 à 10", "lignes 1, 3, 5 à 8".
QString RowsText(const std::vector<int> &rows);
