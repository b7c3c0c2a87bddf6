#include "MesuresF.h"

#include "TableFile.h"

#include "DisplayF.h"
#include "Figures.h"
#include "GasState.h"
#include "HelpService.h"
#include "RateGraph.h"
#include "RateStrip.h"
#include "SettingsStore.h"
#include "TableText.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

TMesuresF *MesuresF = nullptr;

namespace {
constexpr int RefreshMs = 250;  // 4 times a second at most

QString Rate(double v) { return std::isfinite(v) ? QLocale(QLocale::French).toString(v, 'f', 1) : QStringLiteral("—"); }
QString Whole(double v) { return QLocale(QLocale::French).toString(v, 'f', 0); }
// Whole seconds still to go, rounded up: "encore 1 s" until the very end.
QString SecondsLeft(std::int64_t ticks) { return QString::number((ticks + TicksPerSecond - 1) / TicksPerSecond); }
QString Seconds(std::int64_t ticks) { return QLocale(QLocale::French).toString(double(ticks) / TicksPerSecond, 'f', 1); }

constexpr int Columns = 10;
enum Column { FitColumn = 0, NoteColumn = Columns - 1 };
const QColor MarkedText(140, 140, 140);

// The gas the fit's rows share, in words.
QString GasText(const MeasureRow &r, GraphAxis axis)
{
    const QString count = QStringLiteral("%1 molécules").arg(r.Count);
    const QString radius = QStringLiteral("rayon %1 px").arg(r.Radius);
    const QString speed = QStringLiteral("vitesse %1 px/c").arg(r.Speed);
    const QString volume = QStringLiteral("volume %1 px²").arg(Whole(r.Volume));
    switch (axis) {
    case GraphAxis::Volume:
    case GraphAxis::InverseVolume: return QStringList{count, radius, speed}.join(QStringLiteral(", "));
    case GraphAxis::Count: return QStringList{volume, radius, speed}.join(QStringLiteral(", "));
    case GraphAxis::Speed: return QStringList{volume, count, radius}.join(QStringLiteral(", "));
    }
    return QString();
}

// The access letters (Alt + letter) let a presenter work without the mouse.
QPushButton *Button(const QString &text, QWidget *parent) { return new QPushButton(text, parent); }
} // namespace

TMesuresF::TMesuresF(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Mesures"));
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildForm();
    resize(880, 660);
    FRefreshTimer.setInterval(RefreshMs);
    connect(&FRefreshTimer, &QTimer::timeout, this, &TMesuresF::Refresh);
    RowsChanged();
}

TMesuresF::~TMesuresF() = default;

void TMesuresF::RestoreTable()
{
    FExperiment.Restore(LoadTable(TableFilePath()));
    RowsChanged();
}

bool TMesuresF::KeepTable()
{
    QString message;
    if (SaveTable(TableFilePath(), FExperiment.Rows(), message))
        return true;
    Fail(message);
    return false;
}

void TMesuresF::BuildForm()
{
    auto *main = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    FRateLab = new QLabel(this);
    FRateLab->setObjectName(QStringLiteral("RateLab"));
    QFont big = font();
    big.setPixelSize(44);
    big.setBold(true);
    FRateLab->setFont(big);
    FRateLab->setStyleSheet(QStringLiteral("color: #1d3f8a;"));
    auto *unit = new QLabel(QStringLiteral("chocs par seconde sur la paroi du haut"), this);
    FStateLab = new QLabel(this);
    FStateLab->setObjectName(QStringLiteral("StateLab"));
    QFont state = font();
    state.setPixelSize(16);
    state.setBold(true);
    FStateLab->setFont(state);
    FStateLab->setStyleSheet(QStringLiteral("color: #b35a00;"));
    FStateLab->setToolTip(QStringLiteral("Après un changement (piston, taille, fenêtre), la mesure attend que les molécules lentes aient fait trois allers-retours (voir l'aide)"));
    left->addWidget(FRateLab);
    left->addWidget(unit);
    left->addWidget(FStateLab);
    top->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    FTheoryLab = new QLabel(this);
    QFont large = font();
    large.setPixelSize(20);
    FTheoryLab->setFont(large);
    FGasLab = new QLabel(this);
    auto *timeRow = new QHBoxLayout;
    FTimeLab = new QLabel(this);
    FDureeCombo = new QComboBox(this);
    for (int seconds : MesuresDurees)
        FDureeCombo->addItem(QStringLiteral(" %1 s").arg(seconds));
    FDureeCombo->setCurrentIndex(std::clamp(MesuresDureeIndex, 0, MesuresDureeCount - 1));
    timeRow->addWidget(FTimeLab, 1);
    timeRow->addWidget(new QLabel(QStringLiteral("Durée :"), this));
    timeRow->addWidget(FDureeCombo);
    right->addWidget(FTheoryLab);
    right->addWidget(FGasLab);
    right->addLayout(timeRow);
    top->addLayout(right, 1);
    main->addLayout(top);

    FStrip = new RateStrip(this);
    FStrip->setMinimumHeight(170);
    main->addWidget(FStrip, 2);

    auto *buttons = new QHBoxLayout;
    FRelevBout = Button(QStringLiteral("&Relever"), this);
    FRelevBout->setToolTip(QStringLiteral("Ajoute la mesure en cours au tableau [ Entrée ]"));
    FSupprBout = Button(QStringLiteral("&Supprimer"), this);
    FEffacerBout = Button(QStringLiteral("&Effacer"), this);
    FBalayBout = Button(QStringLiteral("&Balayage"), this);
    FRapideBout = Button(QStringLiteral("Balayage ra&pide"), this);
    FSweepBar = new QProgressBar(this);
    FSweepBar->setRange(0, 1000);
    FSweepBar->setTextVisible(false);
    FAnnulBout = Button(QStringLiteral("&Annuler"), this);
    auto *aide = Button(QStringLiteral("Ai&de"), this);
    for (QPushButton *b : {FRelevBout, FSupprBout, FEffacerBout, FBalayBout, FRapideBout})
        buttons->addWidget(b);
    buttons->addWidget(FSweepBar, 1);
    buttons->addWidget(FAnnulBout);
    buttons->addWidget(aide);
    main->addLayout(buttons);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *tablePane = new QWidget(split);
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    FTable = new QTableWidget(0, Columns, tablePane);
    FTable->setHorizontalHeaderLabels({QStringLiteral("Ajusté"), QStringLiteral("V (px²)"), QStringLiteral("N"),
                                       QStringLiteral("Vitesse (px/c)"), QStringLiteral("Rayon (px)"), QStringLiteral("Chocs/s"),
                                       QStringLiteral("± σ (chocs/s)"), QStringLiteral("Théorie (chocs/s)"),
                                       QStringLiteral("Chocs/s × V (px²/s)"), QStringLiteral("Remarque")});
    FTable->horizontalHeaderItem(FitColumn)->setToolTip(QStringLiteral("Cochée : la ligne entre dans l'ajustement"));
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FTable->verticalHeader()->setDefaultSectionSize(20);
    tableLayout->addWidget(FTable);
    auto *exportRow = new QHBoxLayout;
    auto *copier = Button(QStringLiteral("&Copier"), tablePane);
    copier->setToolTip(QStringLiteral("Copie le tableau, à coller dans un tableur"));
    auto *enreg = Button(QStringLiteral("E&nregistrer..."), tablePane);
    exportRow->addWidget(copier);
    exportRow->addWidget(enreg);
    exportRow->addStretch(1);
    tableLayout->addLayout(exportRow);

    auto *graphPane = new QWidget(split);
    auto *graphLayout = new QVBoxLayout(graphPane);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    auto *axisRow = new QHBoxLayout;
    FAxeCombo = new QComboBox(graphPane);
    FAxeCombo->addItems({QStringLiteral(" Volume V"), QStringLiteral(" 1/V"), QStringLiteral(" Nombre de molécules"),
                         QStringLiteral(" Vitesse")});
    axisRow->addWidget(new QLabel(QStringLiteral("En abscisse :"), graphPane));
    axisRow->addWidget(FAxeCombo);
    axisRow->addStretch(1);
    auto *image = Button(QStringLiteral("&Image..."), graphPane);
    axisRow->addWidget(image);
    graphLayout->addLayout(axisRow);
    FGraph = new RateGraph(graphPane);
    FGraph->setMinimumHeight(200);
    graphLayout->addWidget(FGraph, 1);
    FFitLab = new QLabel(graphPane);
    FFitLab->setObjectName(QStringLiteral("FitLab"));
    FFitLab->setWordWrap(true);
    FFitLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    graphLayout->addWidget(FFitLab);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    main->addWidget(split, 3);

    connect(FRelevBout, &QPushButton::clicked, this, &TMesuresF::RelevBoutClick);
    connect(FSupprBout, &QPushButton::clicked, this, &TMesuresF::SupprBoutClick);
    connect(FEffacerBout, &QPushButton::clicked, this, &TMesuresF::EffacerBoutClick);
    connect(FBalayBout, &QPushButton::clicked, this, &TMesuresF::BalayBoutClick);
    connect(FRapideBout, &QPushButton::clicked, this, &TMesuresF::RapideBoutClick);
    connect(FAnnulBout, &QPushButton::clicked, this, &TMesuresF::AnnulBoutClick);
    connect(copier, &QPushButton::clicked, this, &TMesuresF::CopierBoutClick);
    connect(enreg, &QPushButton::clicked, this, &TMesuresF::EnregBoutClick);
    connect(image, &QPushButton::clicked, this, &TMesuresF::ImageBoutClick);
    connect(aide, &QPushButton::clicked, this, [] { HelpJump(QStringLiteral("MESURES")); });
    connect(FDureeCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        MesuresDureeIndex = i;
        Refresh();
    });
    connect(FAxeCombo, &QComboBox::currentIndexChanged, this, &TMesuresF::ShowFits);
    connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (FFilling || item->column() != FitColumn)
            return;
        FExperiment.SetInFit(item->row(), item->checkState() == Qt::Checked);
        ShowFits();
    });
    SweepRunning(false);
}

void TMesuresF::ShowWindow()
{
    show();
    raise();
    activateWindow();
}

void TMesuresF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Refresh();
    FRefreshTimer.start();
}

void TMesuresF::hideEvent(QHideEvent *event)
{
    // Minimised, the window still follows a running sweep.
    if (!FExperiment.Sweeping())
        FRefreshTimer.stop();
    QWidget::hideEvent(event);
}

void TMesuresF::closeEvent(QCloseEvent *event)
{
    // A sweep the class no longer watches is cancelled.
    if (FExperiment.Sweeping()) {
        FExperiment.CancelSweep(SweepStop::WindowClosed);
        SweepEnded();
    }
    FRefreshTimer.stop();
    QWidget::closeEvent(event);
}

void TMesuresF::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FRelevBout->isEnabled())
            RelevBoutClick();
        return;
    case Qt::Key_Delete:
        SupprBoutClick();
        return;
    case Qt::Key_F1:
        HelpJump(QStringLiteral("MESURES"));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TMesuresF::AnimationOpen() { return DisplayF && DisplayF->isVisible(); }

void TMesuresF::OfferSweeps()
{
    const QString why = QStringLiteral("Ouvrez l'animation pour faire un balayage");
    const bool idle = !FExperiment.Sweeping();
    FBalayBout->setEnabled(idle && AnimationOpen());
    FBalayBout->setToolTip(AnimationOpen() ? QStringLiteral("Mesure en 8 positions du piston, du bas vers le haut") : why);
    FRapideBout->setEnabled(idle && AnimationOpen());
    FRapideBout->setToolTip(AnimationOpen() ? QStringLiteral("Le même balayage, calculé d'un coup sans animation") : why);
}

void TMesuresF::Refresh()
{
    if (FExperiment.Sweeping() && !AnimationOpen()) {
        // No animation, no ticks: the sweep would wait for ever.
        FExperiment.CancelSweep(SweepStop::AnimationClosed);
        SweepEnded();
    }
    OfferSweeps();
    if (FExperiment.Sweeping()) {
        if (FExperiment.Update())
            RowsChanged();
        if (FExperiment.Sweeping())
            ShowSweep();
        else
            SweepEnded();
    }
    if (!isVisible() && !FExperiment.Sweeping()) {
        FRefreshTimer.stop();
        return;
    }
    const LiveReading live = FExperiment.Live();
    const RateMeasure &m = live.Measure;
    // A number is shown once the gas has spread; in grey while the
    // duration is not over.
    // The rate to two digits of its uncertainty, the theory to the same
    // decimals (see RateReading for a sigma of 0).
    const Reading reading = RateReading(m.Rate, m.Sigma, double(m.Ticks) / TicksPerSecond);
    FRateLab->setText(m.Ticks ? QStringLiteral("%1 ± %2").arg(reading.Value, reading.Sigma) : QStringLiteral("—"));
    FRateLab->setStyleSheet(live.Complete() ? QStringLiteral("color: #1d3f8a;") : QStringLiteral("color: #8a93a8;"));
    if (!live.Spread)
        FStateLab->setText(QStringLiteral("Gaz en cours de répartition... encore %1 s").arg(SecondsLeft(live.WaitTicks)));
    else if (!live.Complete())
        FStateLab->setText(QStringLiteral("Mesure en cours : encore %1 s").arg(SecondsLeft(live.Asked - m.Ticks)));
    else
        FStateLab->clear();
    FTheoryLab->setText(QStringLiteral("Théorie : %1 chocs par seconde").arg(m.Ticks ? Fixed(live.Prediction, reading.Decimals) : Rate(live.Prediction)));
    FGasLab->setText(QStringLiteral("Volume : %1 px²  ·  %2 molécules  ·  vitesse %3 px/c  ·  rayon %4 px")
                         .arg(Whole(GasVolume()))
                         .arg(NbMolecs)
                         .arg(Whole(double(MolecSpeed.Load())))
                         .arg(MolecRadius));
    // Time is the gas's: it stands still with the animation.
    QString still;
    if (!DisplayF || !DisplayF->isVisible())
        still = QStringLiteral("  (animation fermée)");
    else if (DisplayF->Paused())
        still = QStringLiteral("  (en pause)");
    FTimeLab->setText(QStringLiteral("Mesuré : %1 s sur %2 s%3").arg(Seconds(m.Ticks)).arg(live.Asked / TicksPerSecond).arg(still));
    FStrip->Refresh(FExperiment.Meter());
}

void TMesuresF::RowsChanged()
{
    const std::vector<MeasureRow> &rows = FExperiment.Rows();
    FFilling = true;
    FTable->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const MeasureRow &r = rows[std::size_t(i)];
        // Each figure to its uncertainty: the rate and the theory to two
        // digits of sigma, rate x V to two digits of sigma x V.
        const Reading reading = RateReading(r.Rate, r.Sigma, r.Seconds);
        const double sigma = StatedSigma(r.Sigma, r.Seconds > 0 ? 1 / r.Seconds : std::nan(""));
        const QString cells[] = {QString(), Whole(r.Volume), QString::number(r.Count), QString::number(r.Speed),
                                 QString::number(r.Radius), reading.Value, reading.Sigma,
                                 std::isfinite(r.Rate) ? Fixed(r.Prediction, reading.Decimals) : Rate(r.Prediction),
                                 WithUncertainty(r.RateTimesVolume(), sigma * r.Volume), RowNote(r)};
        const QString why = !r.Spread ? QStringLiteral("Mesure prise avant que le gaz soit réparti : hors ajustement, sauf si vous cochez la case")
                                      : QStringLiteral("Mesure plus courte que la durée choisie : hors ajustement, sauf si vous cochez la case");
        for (int c = 0; c < Columns; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == FitColumn) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(r.InFit ? Qt::Checked : Qt::Unchecked);
            } else {
                item->setTextAlignment((c == NoteColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            }
            if (r.Marked()) {
                item->setForeground(MarkedText);
                item->setToolTip(why);
            }
            FTable->setItem(i, c, item);
        }
    }
    FFilling = false;
    if (!rows.empty())
        FTable->scrollToBottom();
    ShowFits();
}

void TMesuresF::ShowFits()
{
    const GraphAxis axis = GraphAxis(std::max(FAxeCombo->currentIndex(), 0));
    const std::vector<int> used = FExperiment.FitRows(axis);
    QString text = FGraph->Show(FExperiment.Rows(), used, axis);
    if (!text.isEmpty())
        text += QStringLiteral("\nAjustement : %1 (%2)").arg(RowsText(used), GasText(FExperiment.Rows()[std::size_t(used.back())], axis));
    FFitLab->setText(KeepTogether(text));
}

void TMesuresF::ShowSweep()
{
    const PistonSweep *sweep = FExperiment.Sweep();
    if (!sweep)
        return;
    FSweepBar->setValue(int(sweep->Progress() * 1000));
    const QString point = QStringLiteral("Point %1/%2 : ").arg(sweep->Point() + 1).arg(PistonSweep::Points);
    FSweepBar->setFormat(sweep->Waiting() ? point + QStringLiteral("répartition du gaz, encore %1 s").arg(SecondsLeft(sweep->WaitLeft()))
                                          : point + QStringLiteral("mesure, %1 s sur %2 s")
                                                        .arg(Seconds(sweep->MeasuredTicks()))
                                                        .arg(DurationTicks() / TicksPerSecond));
    FSweepBar->setTextVisible(true);
}

void TMesuresF::RelevBoutClick()
{
    if (FExperiment.Record())  // nothing measured since the last change: no row
        RowsChanged();
}

void TMesuresF::SupprBoutClick()
{
    std::vector<int> selected;
    for (const QModelIndex &index : FTable->selectionModel()->selectedRows())
        selected.push_back(index.row());
    if (selected.empty())
        return;
    FExperiment.Remove(selected);
    RowsChanged();
}

void TMesuresF::EffacerBoutClick()
{
    FExperiment.Clear();
    RowsChanged();
}

void TMesuresF::SweepRunning(bool running)
{
    for (QPushButton *b : {FRelevBout, FBalayBout, FRapideBout, FEffacerBout, FSupprBout})
        b->setEnabled(!running);
    FDureeCombo->setEnabled(!running);
    FAnnulBout->setEnabled(running);
    if (running) {
        FSweepBar->setValue(0);
        FSweepBar->setToolTip(QString());
        ShowSweep();
    }
    OfferSweeps();
}

void TMesuresF::SweepEnded()
{
    SweepRunning(false);
    // How it ended stays on the bar until the next sweep.
    const QString stop = Experiment::StopText(FExperiment.LastStop());
    FSweepBar->setValue(stop.isEmpty() ? 1000 : 0);
    FSweepBar->setFormat(stop.isEmpty() ? QStringLiteral("Balayage terminé") : stop);
    FSweepBar->setToolTip(Experiment::StopWhy(FExperiment.LastStop()));
    FSweepBar->setTextVisible(true);
}

void TMesuresF::BalayBoutClick()
{
    if (!AnimationOpen() || !FExperiment.StartSweep())
        return;
    SweepRunning(true);
}

void TMesuresF::RapideBoutClick()
{
    if (FExperiment.Sweeping() || !AnimationOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ran = FExperiment.RunFastSweep() > 0;
    QApplication::restoreOverrideCursor();
    if (ran)
        SweepEnded();
    RowsChanged();
    Refresh();
}

void TMesuresF::AnnulBoutClick()
{
    if (!FExperiment.Sweeping())
        return;
    FExperiment.CancelSweep(SweepStop::User);
    SweepEnded();
}

// The table, then the fits shown, after an empty line: both paste as numbers.
void TMesuresF::CopierBoutClick()
{
    QString text = TableTabText(FExperiment.Rows());
    const QString fits = FitsTabText(FGraph->Figures());
    if (!fits.isEmpty())
        text += QLatin1Char('\n') + fits;
    QGuiApplication::clipboard()->setText(text);
}

void TMesuresF::Fail(const QString &message) { QMessageBox::warning(this, windowTitle().trimmed(), message); }

bool TMesuresF::SaveCsv(const QString &path)
{
    QString message;
    if (WriteWholeFile(WithSuffix(path, QStringLiteral("csv")), TableCsv(FExperiment.Rows()), message))
        return true;
    Fail(message);
    return false;
}

namespace {
// What the image says under its graph: the rows fitted and their gas, and
// how long each was measured.
QString ConditionsText(const std::vector<MeasureRow> &rows, const std::vector<int> &used, GraphAxis axis)
{
    if (used.empty())
        return rows.empty() ? QString() : QStringLiteral("Aucun ajustement");
    double shortest = rows[std::size_t(used.front())].Seconds, longest = shortest;
    for (int i : used) {
        shortest = std::min(shortest, rows[std::size_t(i)].Seconds);
        longest = std::max(longest, rows[std::size_t(i)].Seconds);
    }
    const QLocale french(QLocale::French);
    auto seconds = [&](double s) { return french.toString(s, 'f', s == std::round(s) ? 0 : 2); };
    const QString duration = shortest == longest ? QStringLiteral("mesures de %1 s").arg(seconds(longest))
                                                 : QStringLiteral("mesures de %1 à %2 s").arg(seconds(shortest), seconds(longest));
    return QStringLiteral("Ajustement : %1 (%2 ; %3)").arg(RowsText(used), GasText(rows[std::size_t(used.back())], axis), duration);
}
} // namespace

bool TMesuresF::SaveImage(const QString &path)
{
    // At print size, drawn anew: not the graph as small as the window shows it.
    const GraphAxis axis = GraphAxis(std::max(FAxeCombo->currentIndex(), 0));
    const std::vector<int> used = FExperiment.FitRows(axis);
    const QImage image = GraphImage(FExperiment.Rows(), used, axis, ConditionsText(FExperiment.Rows(), used, axis));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString message;
    if (WriteWholeFile(WithSuffix(path, QStringLiteral("png")), png, message))
        return true;
    Fail(message);
    return false;
}

namespace {
// A file to write, chosen in the user's documents folder; the suffix is
// added to a name typed without it before the dialog asks about replacing a
// file. The dialog's own words come from Qt's French translation.
QString AskSavePath(QWidget *parent, const QString &caption, const QString &name, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, caption, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(name);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}
} // namespace

void TMesuresF::EnregBoutClick()
{
    const QString path = AskSavePath(this, QStringLiteral("Enregistrer le tableau"), QStringLiteral("mesures.csv"),
                                     QStringLiteral("Tableau CSV (*.csv)"), QStringLiteral("csv"));
    if (!path.isEmpty())
        SaveCsv(path);
}

void TMesuresF::ImageBoutClick()
{
    const QString path = AskSavePath(this, QStringLiteral("Enregistrer le graphique"), QStringLiteral("graphique.png"),
                                     QStringLiteral("Image PNG (*.png)"), QStringLiteral("png"));
    if (!path.isEmpty())
        SaveImage(path);
}
