// SPDX-License-Identifier: GPL-3.0-or-later
#include "Experiment.h"

#include "GasState.h"
#include "GasWindow.h"
#include "SettingsStore.h"
#include "TimeStep.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cmath>

// Keeps a table of measurements, filled by Record from the running gas or by a piston sweep. The
// constructor plugs the meter and the watch into StepMolecs, so both advance with the ticks. While
// a sweep exists, Update appends the rows it completes and drops it once it is done; RunSlice
// drives a fast sweep by running the ticks itself. FitRows picks the rows that describe one gas,
// and RowsText puts such a list into words.
const int MesuresDurees[MesuresDureeCount] = {1, 5, 10, 30};

Experiment::Experiment()
{
    SetTickMeter(&FMeter);
    SetTickWatch(&FWatch);
}

Experiment::~Experiment()
{
    // The sweep was handed FMeter and FWatch, so it is cancelled while both still exist.
    if (FSweep)
        FSweep->Cancel();
    // Another meter may have been plugged in since; only our own is taken out, or StepMolecs would
    // sample a destroyed object.
    if (TickMeter() == &FMeter)
        SetTickMeter(nullptr);
    if (TickWatch() == &FWatch)
        SetTickWatch(nullptr);
}

std::int64_t Experiment::DurationTicks()
{
    // The durations are in seconds. An index outside the table takes the nearest end: 7 counts as
    // 3, which gives 30 s.
    return std::int64_t(MesuresDurees[std::clamp(MesuresDureeIndex, 0, MesuresDureeCount - 1)]) * TicksPerSecond;
}

LiveReading Experiment::Live()
{
    // Catches a change made while the gas is paused, before Spread and TicksLeft are read.
    FWatch.Look();
    LiveReading r;
    r.Asked = DurationTicks();
    r.Spread = FWatch.Spread();
    r.WaitTicks = FWatch.TicksLeft();
    // The measure reaches back no further than the moment the gas spread: with 200 ticks asked and
    // 50 since then, it covers 50. Before that it asks for 0.
    r.Measure = FMeter.Measure(r.Spread ? std::min(r.Asked, FWatch.SpreadFor()) : 0);
    r.Prediction = r.Measure.Prediction;
    return r;
}

bool Experiment::Record()
{
    const LiveReading live = Live();
    // Still spreading: what was measured since the change, marked.
    const RateMeasure m = live.Spread ? live.Measure : FMeter.Measure(live.Asked);
    // Without a single measured tick there is nothing to put in a row.
    if (m.Ticks == 0)
        return false;
    MeasureRow row = CurrentRow(m);
    row.Asked = double(live.Asked) / TicksPerSecond;
    row.Spread = live.Spread;
    // A marked row starts outside the fit; SetInFit can still bring it in.
    row.InFit = !row.Marked();
    FRows.push_back(row);
    return true;
}

void Experiment::Remove(std::vector<int> rows)
{
    // Erasing from the highest index down keeps the remaining indices valid. Duplicates go first:
    // with {1, 3, 3}, a second erase at 3 would take the row that had just moved there.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        if (row >= 0 && row < int(FRows.size()))
            FRows.erase(FRows.begin() + row);
}

void Experiment::Clear() { FRows.clear(); }

void Experiment::SetInFit(int row, bool in)
{
    if (row >= 0 && row < int(FRows.size()))
        FRows[std::size_t(row)].InFit = in;
}

bool Experiment::StartSweep(bool fast)
{
    // One sweep at a time, and only while the ticks feed this object's own meter and watch.
    if (FSweep || TickMeter() != &FMeter || TickWatch() != &FWatch)
        return false;
    FSweep = std::make_unique<PistonSweep>(FMeter, FWatch, DurationTicks());
    FFast = fast;
    FLastStop = SweepStop::Finished;
    return true;
}

bool Experiment::RunSlice(int budgetMs)
{
    if (!FastSweep())
        return false;
    QElapsedTimer clock;
    clock.start();
    bool added = false;
    // At least one tick runs even with a budget of 0. Update follows each tick, so the loop ends
    // on the very tick that finishes the sweep.
    do {
        StepMolecs();
        added |= Update();
    } while (FSweep && !clock.hasExpired(budgetMs));
    // The class sees the piston go from place to place, also while paused.
    TheGasWindow().DrawScene();
    return added;
}

bool Experiment::Update()
{
    if (!FSweep)
        return false;
    bool added = false;
    // The row is taken before the test for the end, since the last row can arrive on the tick that
    // ends the sweep and reset would destroy it.
    if (FSweep->Update()) {
        FRows.push_back(FSweep->Row());
        added = true;
    }
    if (FSweep->Done()) {
        switch (FSweep->Broken()) {
        case SweepBreak::None: FLastStop = SweepStop::Finished; break;
        case SweepBreak::Count: FLastStop = SweepStop::Count; break;
        case SweepBreak::Radius: FLastStop = SweepStop::Radius; break;
        case SweepBreak::Speed: FLastStop = SweepStop::Speed; break;
        case SweepBreak::Box: FLastStop = SweepStop::Box; break;
        case SweepBreak::Collisions: FLastStop = SweepStop::Collisions; break;
        }
        FSweep.reset();
    }
    return added;
}

void Experiment::CancelSweep(SweepStop why)
{
    if (!FSweep)
        return;
    FSweep->Cancel();
    FSweep.reset();
    FLastStop = why;
}

QString TimeLeftText(std::int64_t seconds)
{
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
    // From an hour up, the seconds are rounded up to a whole minute: 3601 s gives 61 minutes,
    // shown as "1 h 01 min".
    const std::int64_t minutes = (seconds + 59) / 60;
    return QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString Experiment::StopText(SweepStop why)
{
    switch (why) {
    case SweepStop::Finished: return QString();
    case SweepStop::User: return QStringLiteral("Balayage annulé");
    case SweepStop::AnimationClosed: return QStringLiteral("Balayage annulé : animation fermée");
    case SweepStop::WindowClosed: return QStringLiteral("Balayage annulé : fenêtre fermée");
    case SweepStop::Count: return QStringLiteral("Balayage annulé : nombre de molécules changé");
    case SweepStop::Radius: return QStringLiteral("Balayage annulé : taille des molécules changée");
    case SweepStop::Speed: return QStringLiteral("Balayage annulé : vitesse changée");
    case SweepStop::Box: return QStringLiteral("Balayage annulé : boîte redessinée");
    case SweepStop::Collisions: return QStringLiteral("Balayage annulé : chocs entre molécules changés");
    }
    return QString();
}

QString Experiment::StopWhy(SweepStop why)
{
    const QString back = QStringLiteral(" Le piston est revenu à sa place.");
    switch (why) {
    case SweepStop::Finished: return QString();
    case SweepStop::User: return QStringLiteral("Vous avez annulé le balayage.") + back;
    case SweepStop::AnimationClosed: return QStringLiteral("Sans l'animation, le gaz n'avance plus : le balayage est annulé.") + back;
    case SweepStop::WindowClosed: return QStringLiteral("Fermer la fenêtre Mesures annule le balayage.") + back;
    case SweepStop::Count:
    case SweepStop::Radius:
    case SweepStop::Speed:
    case SweepStop::Box:
        return QStringLiteral("Un tableau, un gaz : un balayage s'arrête quand autre chose que le piston change "
                              "(nombre, taille ou vitesse des molécules, fenêtre redimensionnée, plein écran).") + back;
    case SweepStop::Collisions:
        return QStringLiteral("Un tableau, un gaz : les chocs entre molécules ont été activés ou désactivés [ F7 ] "
                              "pendant le balayage.") + back;
    }
    return QString();
}

QString RowsText(const std::vector<int> &rows)
{
    if (rows.empty())
        return QString();
    QStringList runs;
    std::size_t i = 0;
    while (i < rows.size()) {
        // Extends the run while the indices follow each other, so the list must be ascending.
        // Indices count from 0 and the text from 1: {0, 1, 3, 4, 5} gives "lignes 1, 2, 4 à 6".
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        if (j == i + 1)  // two in a row read better apart: "1, 2"
            runs << QString::number(rows[i] + 1) << QString::number(rows[j] + 1);
        else
            runs << (j == i ? QString::number(rows[i] + 1) : QStringLiteral("%1 à %2").arg(rows[i] + 1).arg(rows[j] + 1));
        i = j + 1;
    }
    return (rows.size() == 1 ? QStringLiteral("ligne ") : QStringLiteral("lignes ")) + runs.join(QStringLiteral(", "));
}

std::vector<int> FitRows(const std::vector<MeasureRow> &table, GraphAxis axis, GraphValue value)
{
    auto usable = [&](const MeasureRow &r) {
        return r.InFit && std::isfinite(ValueOf(r, value)) && (axis != GraphAxis::Temperature || std::isfinite(r.Temperature));
    };
    // The last usable row sets the gas that the others are compared with, so a new measurement can
    // change the whole selection.
    auto last = std::find_if(table.rbegin(), table.rend(), usable);
    if (last == table.rend())
        return {};
    const MeasureRow &ref = *last;
    auto sameGas = [&](const MeasureRow &r) {
        if (r.Radius != ref.Radius || r.Collisions != ref.Collisions)
            return false;
        // The quantity on the axis is left free and the others must match exactly: along Count,
        // for instance, speed, volume and width are held. Temperature shares the rule of Speed, so
        // speed may vary there too.
        switch (axis) {
        case GraphAxis::Volume:
        case GraphAxis::InverseVolume:
            return r.Count == ref.Count && r.Speed == ref.Speed && r.Width == ref.Width;
        case GraphAxis::Count:
            return r.Speed == ref.Speed && r.Volume == ref.Volume && r.Width == ref.Width;
        case GraphAxis::Speed:
        case GraphAxis::Temperature:
            return r.Count == ref.Count && r.Volume == ref.Volume && r.Width == ref.Width;
        }
        return false;
    };
    // Indices come out ascending, the order RowsText relies on to find its runs.
    std::vector<int> rows;
    for (int i = 0; i < int(table.size()); ++i)
        if (usable(table[std::size_t(i)]) && sameGas(table[std::size_t(i)]))
            rows.push_back(i);
    return rows;
}
