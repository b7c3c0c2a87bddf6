// SPDX-License-Identifier: GPL-3.0-or-later
#include "MesuresF.h"

#include "TableFile.h"
#include "WindowPlace.h"

#include "ChartZoom.h"
#include "Collisions.h"
#include "DisplayF.h"
#include "Figures.h"
#include "FirstPlace.h"
#include "GasLawPanel.h"
#include "GasState.h"
#include "HelpService.h"
#include "KeepAbove.h"
#include "PanelPlacement.h"
#include "RateGraph.h"
#include "RateStrip.h"
#include "SettingsStore.h"
#include "SpeedText.h"
#include "SpeedView.h"
#include "TableText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <array>
#include <cmath>
#include <functional>

TMesuresF *MesuresF = nullptr;

namespace {
constexpr int RefreshMs = 250;  // 4 times a second at most
// The zooms Ctrl + and Ctrl - go through, percent.
constexpr std::array<int, 7> ZoomLevels{100, 125, 150, 175, 200, 250, 300};
// The window manager's answer to a first place comes within this, ms.
constexpr int GrowDelayMs = 300;
// The lines of text the fits take under the graph, at most.
constexpr int FitLines = 4;
// The least height of a chart at zoom 100, px.
constexpr int ChartHeight = 190;
// Narrower than this (at zoom 100), the window stacks its parts.
constexpr int NarrowWidth = 760;
// A fast sweep runs its ticks for this long, then lets the window answer.
constexpr int SliceMs = 40;

// Whole seconds still to go, rounded up: "encore 1 s" until the very end.
QString SecondsLeft(std::int64_t ticks) { return QString::number((ticks + TicksPerSecond - 1) / TicksPerSecond); }
QString Seconds(std::int64_t ticks) { return Fixed(double(ticks) / TicksPerSecond, 1); }

// The columns of the table: those of the rate, its note, then the pressure's.
constexpr int Columns = 17;
enum Column { FitColumn = 0, NoteColumn = 9, CollisionsColumn = Columns - 1 };
const QColor MarkedText(140, 140, 140);

// The gas the fit's rows share, in words.
QString GasText(const MeasureRow &r, GraphAxis axis)
{
    const QString count = QStringLiteral("%1 molécules").arg(r.Count);
    const QString radius = QStringLiteral("rayon %1 px").arg(r.Radius);
    const QString speed = QStringLiteral("vitesse %1 px/c").arg(r.Speed);
    const QString volume = QStringLiteral("volume %1 px²").arg(Fixed(r.Volume, 0));
    switch (axis) {
    case GraphAxis::Volume:
    case GraphAxis::InverseVolume: return QStringList{count, radius, speed}.join(QStringLiteral(", "));
    case GraphAxis::Count: return QStringList{volume, radius, speed}.join(QStringLiteral(", "));
    case GraphAxis::Speed:
    case GraphAxis::Temperature: return QStringList{volume, count, radius}.join(QStringLiteral(", "));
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
    ApplyZoom();
    FRefreshTimer.setInterval(RefreshMs);
    connect(&FRefreshTimer, &QTimer::timeout, this, &TMesuresF::Refresh);
    FSliceTimer.setInterval(0);
    connect(&FSliceTimer, &QTimer::timeout, this, &TMesuresF::RunSlice);
    RowsChanged();
    // Tab goes through every control, the table included, and the first
    // is "Relever".
    FTable->setTabKeyNavigation(false);
    // The charts do nothing with a key: no focus, neither theirs nor their
    // drawing's (which a screen reader would call a focusable blank). It
    // has them as pictures; their figures are in the labels and the table.
    for (QChartView *chart : std::initializer_list<QChartView *>{FStrip, FGraph}) {
        chart->setFocusPolicy(Qt::NoFocus);
        chart->viewport()->setFocusPolicy(Qt::NoFocus);
        chart->setProperty("image", true);
    }
    FStrip->setAccessibleName(QStringLiteral("Chocs par seconde des 60 dernières secondes"));
    FStrip->setAccessibleDescription(QStringLiteral("Courbe des chocs mesurés chaque seconde, et droite de la théorie"));
    FGraph->setAccessibleName(QStringLiteral("Graphique du tableau"));
    FGraph->setAccessibleDescription(QStringLiteral("Les mesures du tableau avec leurs barres d'erreur, et les courbes ajustées"));
    const QList<QWidget *> order{FRelevBout, FSupprBout, FEffacerBout, FAideBout, FBalayBout, FRapideBout,
                                 FAnnulBout, FDureeCombo, FTable, FCopierBout, FEnregBout, FAxeCombo,
                                 FValeurCombo, FImageBout, FGraphOnlyBout, FViews->tabBar(),
                                 FSpeeds->ImageButton(), FSpeeds->CsvButton(), FSpeeds->AloneButton()};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    FRelevBout->setFocus();
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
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
    // The form scrolls in a window lower or narrower than it (a small
    // screen, a large zoom), rather than reaching off the screen.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    FScroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    FForm = new QWidget;
    scroll->setWidget(FForm);
    frame->addWidget(scroll);
    auto *outer = new QVBoxLayout(FForm);
    // Everything above the table and its graph, hidden together in the
    // "graph only" view.
    FUpper = new QWidget(this);
    auto *main = new QVBoxLayout(FUpper);
    main->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(FUpper, 1);

    FTopLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    auto *top = FTopLayout;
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
    // At a large zoom the narrow form is narrower than "Gaz en cours de
    // répartition... encore 33 s": two lines, not a form that scrolls sideways.
    FStateLab->setWordWrap(true);
    FStateLab->setStyleSheet(QStringLiteral("color: #b35a00;"));
    FStateLab->setToolTip(QStringLiteral("Après un changement (piston, taille, fenêtre), la mesure attend que les molécules lentes aient fait trois allers-retours (voir l'aide)"));
    left->addWidget(FRateLab);
    left->addWidget(unit);
    left->addWidget(FStateLab);
    top->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    FTheoryLab = new QLabel(this);
    FTheoryLab->setObjectName(QStringLiteral("TheoryLab"));
    QFont large = font();
    large.setPixelSize(20);
    FTheoryLab->setFont(large);
    FTheoryLab->setWordWrap(true);
    FGasLab = new QLabel(this);
    FGasLab->setWordWrap(true);
    auto *timeRow = new QHBoxLayout;
    FTimeLab = new QLabel(this);
    FDureeCombo = new QComboBox(this);
    for (int seconds : MesuresDurees)
        FDureeCombo->addItem(QStringLiteral(" %1 s").arg(seconds));
    FDureeCombo->setCurrentIndex(std::clamp(MesuresDureeIndex, 0, MesuresDureeCount - 1));
    timeRow->addWidget(FTimeLab, 1);
    auto *dureeLab = new QLabel(QStringLiteral("Durée :"), this);
    dureeLab->setBuddy(FDureeCombo);  // a screen reader names the list by it
    timeRow->addWidget(dureeLab);
    timeRow->addWidget(FDureeCombo);
    right->addWidget(FTheoryLab);
    right->addWidget(FGasLab);
    right->addLayout(timeRow);
    top->addLayout(right, 1);
    main->addLayout(top);
    FGasLaw = new GasLawPanel(this);
    main->addWidget(FGasLaw);

    FStrip = new RateStrip(this);
    main->addWidget(FStrip, 1);

    // Two rows, so that the window may stand narrow beside the animation:
    // the table's buttons, then the sweep's.
    auto *buttons = new QHBoxLayout;
    auto *sweeps = new QHBoxLayout;
    FRelevBout = Button(QStringLiteral("&Relever"), this);
    FRelevBout->setToolTip(QStringLiteral("Ajoute la mesure en cours au tableau [ Entrée ]"));
    FSupprBout = Button(QStringLiteral("&Supprimer"), this);
    FEffacerBout = Button(QStringLiteral("&Effacer"), this);
    FBalayBout = Button(QStringLiteral("&Balayage"), this);
    FRapideBout = Button(QStringLiteral("Balayage ra&pide"), this);
    FSweepBar = new QProgressBar(this);
    FSweepBar->setRange(0, 1000);
    FSweepBar->setTextVisible(false);
    FSweepBar->setMinimumWidth(60);
    FSweepBar->setAccessibleName(QStringLiteral("Avancement du balayage"));
    FAnnulBout = Button(QStringLiteral("&Annuler"), this);
    FAideBout = Button(QStringLiteral("Ai&de"), this);
    auto *aide = FAideBout;
    for (QPushButton *b : {FRelevBout, FSupprBout, FEffacerBout})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(aide);
    sweeps->addWidget(FBalayBout);
    sweeps->addWidget(FRapideBout);
    sweeps->addWidget(FSweepBar, 1);
    sweeps->addWidget(FAnnulBout);
    main->addLayout(buttons);
    main->addLayout(sweeps);

    main = outer;
    auto *split = new QSplitter(Qt::Horizontal, this);
    FSplit = split;
    split->setChildrenCollapsible(false);
    auto *tablePane = new QWidget(split);
    FTablePane = tablePane;
    auto *tableLayout = new QVBoxLayout(tablePane);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    FTable = new QTableWidget(0, Columns, tablePane);
    FTable->setHorizontalHeaderLabels({QStringLiteral("Ajusté"), QStringLiteral("V (px²)"), QStringLiteral("N"),
                                       QStringLiteral("Vitesse (px/c)"), QStringLiteral("Rayon (px)"), QStringLiteral("Chocs/s"),
                                       QStringLiteral("± σ (chocs/s)"), QStringLiteral("Théorie (chocs/s)"),
                                       QStringLiteral("Chocs/s × V (px²/s)"), QStringLiteral("Remarque"),
                                       QStringLiteral("P (u/s²)"), QStringLiteral("± σ (u/s²)"), QStringLiteral("Gaz parfait (u/s²)"),
                                       QStringLiteral("T (K)"), QStringLiteral("P·A/(N·k·T)"), QStringLiteral("± σ"),
                                       QStringLiteral("Chocs entre molécules")});
    FTable->setAccessibleName(QStringLiteral("Tableau des mesures"));
    FTable->horizontalHeaderItem(FitColumn)->setToolTip(QStringLiteral("Cochée : la ligne entre dans l'ajustement"));
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FTable->verticalHeader()->setDefaultSectionSize(20);
    tableLayout->addWidget(FTable);
    auto *exportRow = new QHBoxLayout;
    FCopierBout = Button(QStringLiteral("&Copier"), tablePane);
    auto *copier = FCopierBout;
    copier->setToolTip(QStringLiteral("Copie le tableau, à coller dans un tableur"));
    FEnregBout = Button(QStringLiteral("E&nregistrer..."), tablePane);
    auto *enreg = FEnregBout;
    exportRow->addWidget(copier);
    exportRow->addWidget(enreg);
    exportRow->addStretch(1);
    tableLayout->addLayout(exportRow);

    // The graph and the speeds, one at a time. The speeds' view is made
    // first, so that the graph stays the window's last chart view.
    FViews = new QTabWidget(split);
    FViews->setAccessibleName(QStringLiteral("Graphique et vitesses"));
    FSpeeds = new SpeedView(FViews);
    FViews->addTab(FSpeeds, QStringLiteral("&Vitesses"));
    auto *graphPane = new QWidget;
    FViews->insertTab(0, graphPane, QStringLiteral("Graphi&que"));
    FViews->setCurrentIndex(0);
    auto *graphLayout = new QVBoxLayout(graphPane);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    auto *axisRow = new QHBoxLayout;
    FValeurCombo = new QComboBox(graphPane);  // made first: the abscissa stays the last list of the window
    FValeurCombo->addItems({QStringLiteral(" Chocs par seconde"), QStringLiteral(" Pression")});
    FAxeCombo = new QComboBox(graphPane);
    FAxeCombo->addItems({QStringLiteral(" Volume V"), QStringLiteral(" 1/V"), QStringLiteral(" Nombre de molécules"),
                         QStringLiteral(" Vitesse")});
    FAxeCombo->addItem(QStringLiteral(" Température"));
    auto *axeLab = new QLabel(QStringLiteral("En abscisse :"), graphPane);
    axeLab->setBuddy(FAxeCombo);
    axisRow->addWidget(axeLab);
    axisRow->addWidget(FAxeCombo);
    // The ordinate beside the abscissa, or below it in the narrow form,
    // where both would keep the window wide at a large zoom (see Arrange).
    FAxisRow = axisRow;
    FValeurRow = new QHBoxLayout;
    FValeurLab = new QLabel(QStringLiteral("En ordonnée :"), graphPane);
    FValeurLab->setBuddy(FValeurCombo);
    axisRow->addWidget(FValeurLab);
    axisRow->addWidget(FValeurCombo);
    axisRow->addStretch(1);
    // The buttons on a row of their own: with both lists beside them the
    // row would keep the window from its narrow form.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    FImageBout = Button(QStringLiteral("&Image..."), graphPane);
    auto *image = FImageBout;
    buttonRow->addWidget(image);
    FGraphOnlyBout = Button(QStringLiteral("&Graphique seul"), graphPane);
    FGraphOnlyBout->setCheckable(true);
    FGraphOnlyBout->setToolTip(QStringLiteral("Le graphique et ses ajustements sur tout l'écran [ F11 ; Échap pour revenir ]"));
    buttonRow->addWidget(FGraphOnlyBout);
    graphLayout->addLayout(axisRow);
    graphLayout->addLayout(FValeurRow);
    graphLayout->addLayout(buttonRow);
    FGraph = new RateGraph(graphPane);
    graphLayout->addWidget(FGraph, 1);
    FFitLab = new QLabel(graphPane);
    FFitLab->setObjectName(QStringLiteral("FitLab"));
    FFitLab->setWordWrap(true);
    FFitLab->setTextInteractionFlags(Qt::TextSelectableByMouse);
    graphLayout->addWidget(FFitLab);
    // A selection of the fits copied by hand pastes as numbers too.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!FFitLab->hasSelectedText())
            return;
        QClipboard *clipboard = QGuiApplication::clipboard();
        const QString text = clipboard->text();
        const QString plain = PlainText(text);
        if (plain != text)
            clipboard->setText(plain);
    });
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    main->addWidget(split, 1);

    connect(FRelevBout, &QPushButton::clicked, this, &TMesuresF::RelevBoutClick);
    connect(FSupprBout, &QPushButton::clicked, this, &TMesuresF::SupprBoutClick);
    connect(FEffacerBout, &QPushButton::clicked, this, &TMesuresF::EffacerBoutClick);
    connect(FBalayBout, &QPushButton::clicked, this, &TMesuresF::BalayBoutClick);
    connect(FRapideBout, &QPushButton::clicked, this, &TMesuresF::RapideBoutClick);
    connect(FAnnulBout, &QPushButton::clicked, this, &TMesuresF::AnnulBoutClick);
    connect(copier, &QPushButton::clicked, this, &TMesuresF::CopierBoutClick);
    connect(enreg, &QPushButton::clicked, this, &TMesuresF::EnregBoutClick);
    connect(image, &QPushButton::clicked, this, &TMesuresF::ImageBoutClick);
    connect(FGraphOnlyBout, &QPushButton::toggled, this, &TMesuresF::ShowGraphOnly);
    // The speeds' "Graphique seul" is the same switch.
    connect(FSpeeds->AloneButton(), &QPushButton::toggled, FGraphOnlyBout, &QPushButton::setChecked);
    connect(FGraphOnlyBout, &QPushButton::toggled, FSpeeds->AloneButton(), &QPushButton::setChecked);
    connect(FSpeeds->ImageButton(), &QPushButton::clicked, this, &TMesuresF::SpeedImageClick);
    connect(FSpeeds->CsvButton(), &QPushButton::clicked, this, &TMesuresF::SpeedCsvClick);
    // The zoom of the whole window, for the back of the room.
    const auto shortcut = [this](const QKeySequence &keys, int step) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step] { StepZoom(step); });
    };
    shortcut(QKeySequence::ZoomIn, 1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), 1);
    shortcut(QKeySequence::ZoomOut, -1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), 0);
    connect(aide, &QPushButton::clicked, this, [] { HelpJump(QStringLiteral("MESURES")); });
    connect(FDureeCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
        MesuresDureeIndex = i;
        Refresh();
    });
    connect(FAxeCombo, &QComboBox::currentIndexChanged, this, &TMesuresF::ShowFits);
    connect(FValeurCombo, &QComboBox::currentIndexChanged, this, &TMesuresF::ShowFits);
    connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (FFilling || item->column() != FitColumn)
            return;
        FExperiment.SetInFit(item->row(), item->checkState() == Qt::Checked);
        ShowFits();
    });
    SweepRunning(false);
}

int TMesuresF::Zoom() { return std::clamp(MesuresZoom, ZoomLevels.front(), ZoomLevels.back()); }

void TMesuresF::StepZoom(int step)
{
    const int now = Zoom();
    int next = ZoomLevels.front();
    if (step > 0) {
        next = ZoomLevels.back();
        for (int level : ZoomLevels)
            if (level > now) {
                next = level;
                break;
            }
    } else if (step < 0) {
        for (int level : ZoomLevels)
            if (level < now)
                next = level;
    }
    MesuresZoom = next;
    ApplyZoom();
}

void TMesuresF::ApplyZoom()
{
    const double z = Zoom() / 100.0;
    QFont type = QApplication::font();
    if (type.pointSizeF() > 0)
        type.setPointSizeF(type.pointSizeF() * z);
    else
        type.setPixelSize(int(type.pixelSize() * z + 0.5));
    setFont(type);
    const auto sized = [&type, z](QLabel *label, int pixels, bool bold) {
        QFont f = type;
        f.setPixelSize(int(pixels * z + 0.5));
        f.setBold(bold);
        label->setFont(f);
    };
    sized(FRateLab, 44, true);
    sized(FStateLab, 16, true);
    sized(FTheoryLab, 20, false);
    FGasLaw->SetZoom(z);
    FTable->verticalHeader()->setDefaultSectionSize(int(20 * z + 0.5));
    // Qt Charts writes "..." for every label of a chart it finds too low
    // for its type.
    const int chartHeight = std::min(int(ChartHeight * z + 0.5), 2 * ChartHeight);
    FStrip->setMinimumHeight(chartHeight);
    FGraph->setMinimumHeight(chartHeight);
    FSpeeds->Chart()->setMinimumHeight(chartHeight);
    ZoomChart(FStrip->chart(), type);
    ZoomChart(FGraph->chart(), type);
    // Not shown yet, the window has no width of its own: its first resize
    // event arranges it.
    if (isVisible())
        Arrange();
}

void TMesuresF::ShowGraphOnly(bool on)
{
    // The graph, its axis and its fits over the whole screen, for the
    // class to read; the rest comes back as it was.
    FUpper->setVisible(!on);
    FTablePane->setVisible(!on);
    if (on) {
        FWasMaximised = isMaximized();
        showFullScreen();
    } else if (FWasMaximised) {
        showMaximized();
    } else {
        showNormal();
    }
    for (QPushButton *b : {FGraphOnlyBout, FSpeeds->AloneButton()})
        b->setText(on ? QStringLiteral("&Tout afficher") : QStringLiteral("&Graphique seul"));
}

void TMesuresF::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TMesuresF::Arrange() { Arrange(width()); }

void TMesuresF::Arrange(int width)
{
    // Narrow (beside the animation on a small screen), the live figures
    // stack, the table goes above its graph and the strip chart gives them
    // its height: the large figure says the rate.
    const bool narrow = width < NarrowWidth * Zoom() / 100;
    FTopLayout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    FSplit->setOrientation(narrow ? Qt::Vertical : Qt::Horizontal);
    FStrip->setVisible(!narrow);
    FGasLaw->SetNarrow(narrow);
    if (narrow != (FValeurRow->indexOf(FValeurCombo) >= 0)) {
        for (QWidget *w : {static_cast<QWidget *>(FValeurLab), static_cast<QWidget *>(FValeurCombo)}) {
            FAxisRow->removeWidget(w);
            FValeurRow->removeWidget(w);
        }
        if (narrow) {
            FValeurRow->addWidget(FValeurLab);
            FValeurRow->addWidget(FValeurCombo);
            FValeurRow->addStretch(1);
        } else {
            delete FValeurRow->takeAt(0);  // its stretch
            FAxisRow->insertWidget(2, FValeurLab);
            FAxisRow->insertWidget(3, FValeurCombo);
        }
    }
    // Stacked, the figures keep their own height and the table has the rest.
    for (int i = 0; i < FTopLayout->count(); ++i)
        FTopLayout->setStretch(i, narrow ? 0 : 1);
    static_cast<QBoxLayout *>(FForm->layout())->setStretchFactor(FUpper, narrow ? 0 : 1);
}

void TMesuresF::ShowWindow()
{
    const bool first = !MesuresPlaced && AnimationOpen();
    if (first)
        PlaceBesideAnimation();
    MesuresPlaced = true;  // from now on, where the teacher leaves it
    show();
    if (first)
        QTimer::singleShot(GrowDelayMs, this, &TMesuresF::GrowToForm);
    raise();
    activateWindow();
}

void TMesuresF::PlaceBesideAnimation()
{
    const QRect animation = DisplayF->frameGeometry();
    const QWidget *panel = DisplayF->Placement().Panel();
    const QRect panelFrame = panel && panel->isVisible() ? panel->frameGeometry() : QRect();
    const QRect area = DisplayF->screen()->availableGeometry();
    // Not shown yet, this window has no frame: take the animation's. Its
    // narrowest is that of its stacked form.
    const QSize frame = DisplayF->frameGeometry().size() - DisplayF->size();
    Arrange(0);
    const QSize narrow = FForm->minimumSizeHint();
    const QSize wanted = QSize(MesuresDesignPlace.W, MesuresDesignPlace.H).expandedTo(QSize(0, narrow.height() + frame.height()));
    const QRect place = FirstPlace(animation, panelFrame, area, wanted, narrow + frame);
    // As a stored place would be: the frame is put right once it is known.
    ApplyPlace(this, TWinPlace{place.x(), place.y(), place.width(), place.height(), false});
}

void TMesuresF::GrowToForm()
{
    // Laid out at last, the form says how high it wants to be at its width
    // (word-wrapped labels), with room for the four lines of fits a sweep
    // writes under the graph: no scroll bar on a first opening when the
    // screen has the room, below the window or else above it.
    const int fits = std::max(0, FitLines * FFitLab->fontMetrics().lineSpacing() - FFitLab->height());
    const int wanted = (FForm->hasHeightForWidth() ? FForm->heightForWidth(FScroll->viewport()->width())
                                                  : FForm->minimumSizeHint().height()) + fits;
    const int missing = wanted - FScroll->viewport()->height();
    if (missing <= 0 || !screen())
        return;
    const QRect area = screen()->availableGeometry();
    const QRect outer = frameGeometry();
    const int below = std::max(0, area.bottom() - outer.bottom());
    const int above = std::max(0, outer.top() - area.top());
    const int up = std::min(above, std::max(0, missing - below));
    move(x(), y() - up);
    resize(width(), height() + std::min(missing, below + up));
}

void TMesuresF::FollowAnimation()
{
    // Above the animation window, not above the other programs: the window
    // manager keeps a window over the one it is transient for, and in its
    // full-screen layer with it.
    if (isVisible())
        StayOver(windowHandle(), AnimationOpen() ? DisplayF->windowHandle() : nullptr);
}

void TMesuresF::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once mapped: Qt's own show clears the link.
    QTimer::singleShot(0, this, &TMesuresF::FollowAnimation);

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
    if (PresenterKey(event, this))
        return;
    switch (event->key()) {
    case Qt::Key_Delete:
        SupprBoutClick();
        return;
    case Qt::Key_F1:
        HelpJump(QStringLiteral("MESURES"));
        return;
    case Qt::Key_F11:
        FGraphOnlyBout->toggle();
        return;
    case Qt::Key_Escape:
        if (FGraphOnlyBout->isChecked())
            FGraphOnlyBout->setChecked(false);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TMesuresF::eventFilter(QObject *watched, QEvent *event)
{
    // A button or a closed list with the focus would take Space or Page Up
    // for itself (a list would change the duration): the presenter's keys
    // act as in the animation window first.
    if (event->type() == QEvent::KeyPress
        && PresenterKey(static_cast<QKeyEvent *>(event), qobject_cast<QWidget *>(watched)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TMesuresF::PresenterKey(QKeyEvent *event, QWidget *receiver)
{
    // Being typed into, a text control keeps its keys (an open list's
    // popup gets them before this window sees them).
    QWidget *focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QAbstractSpinBox *>(focus) || qobject_cast<QTextEdit *>(focus))
        return false;
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button with the focus is pressed: Enter on "Supprimer" must not
        // add the very reading it was to remove.
        if (auto *button = qobject_cast<QAbstractButton *>(receiver))
            button->click();
        else
            RecordKey();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        if (AnimationOpen())
            QCoreApplication::sendEvent(DisplayF, event);
        break;
    default:
        return false;
    }
    // Taken: not passed on to the parent widgets as well.
    event->accept();
    return true;
}

void TMesuresF::RecordKey()
{
    if (isVisible() && FRelevBout->isEnabled())
        RelevBoutClick();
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
    if (FExperiment.Sweeping() && !FExperiment.FastSweep()) {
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
    // With collisions the theory is that of molecules passing through one
    // another: the molecules' own area makes the measurement larger, by the
    // factor P A / (N k T) shows. Said on the line, not only in the help.
    FTheoryLab->setText(QStringLiteral("Théorie%1 : %2 chocs par seconde")
                            .arg(CollisionsFlag ? QStringLiteral(" (molécules ponctuelles)") : QString(),
                                 Fixed(live.Prediction, m.Ticks ? reading.Decimals : 1)));
    FGasLab->setText(QStringLiteral("Volume : %1 px²  ·  %2 molécules  ·  vitesse %3 px/c  ·  rayon %4 px")
                         .arg(Fixed(GasVolume(), 0))
                         .arg(NbMolecs)
                         .arg(Fixed(double(MolecSpeed.Load()), 0))
                         .arg(MolecRadius)
                     + (CollisionsFlag ? QStringLiteral("  ·  chocs entre molécules") : QString()));
    // Time is the gas's: it stands still with the animation.
    QString still;
    if (!DisplayF || !DisplayF->isVisible())
        still = QStringLiteral("  (animation fermée)");
    else if (DisplayF->Paused())
        still = QStringLiteral("  (en pause)");
    FTimeLab->setText(QStringLiteral("Mesuré : %1 s sur %2 s%3").arg(Seconds(m.Ticks)).arg(live.Asked / TicksPerSecond).arg(still));
    FGasLaw->Show(CurrentRow(m), m.Ticks > 0, live.Complete());
    FStrip->Refresh(FExperiment.Meter());
    FSpeeds->Refresh(FExperiment.Meter().Samples());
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
        // The pressure the same way, the ideal gas to its decimals; Z to
        // its own uncertainty; T exact, to a tenth of a kelvin.
        const Reading pressure = MeasuredReading(r.Pressure, r.PressureSigma, r.PressureStep());
        const Reading ideal = MeasuredReading(r.Z, r.ZSigma, r.PressureStep() / r.PressureTheory);
        const QString cells[] = {QString(), Fixed(r.Volume, 0), QString::number(r.Count), QString::number(r.Speed),
                                 QString::number(r.Radius), reading.Value, reading.Sigma,
                                 Fixed(r.Prediction, std::isfinite(r.Rate) ? reading.Decimals : 1),
                                 WithUncertainty(r.RateTimesVolume(), sigma * r.Volume), RowNote(r),
                                 pressure.Value, pressure.Sigma,
                                 Fixed(r.PressureTheory, std::isfinite(r.Pressure) ? pressure.Decimals : 1),
                                 Fixed(r.Temperature, 1), ideal.Value, ideal.Sigma,
                                 r.Collisions ? QStringLiteral("oui") : QStringLiteral("non")};
        const QString why = !r.Spread ? QStringLiteral("Mesure prise avant que le gaz soit réparti : hors ajustement, sauf si vous cochez la case")
                                      : QStringLiteral("Mesure plus courte que la durée choisie : hors ajustement, sauf si vous cochez la case");
        for (int c = 0; c < Columns; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == FitColumn) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(r.InFit ? Qt::Checked : Qt::Unchecked);
                item->setData(Qt::AccessibleTextRole, QStringLiteral("Ajusté"));  // a tick box without text
            } else {
                item->setTextAlignment((c == NoteColumn || c == CollisionsColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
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
    const GraphValue value = GraphValue(std::max(FValeurCombo->currentIndex(), 0));
    const std::vector<int> used = FExperiment.FitRows(axis, value);
    QString text = FGraph->Show(FExperiment.Rows(), used, axis, value);
    ZoomChart(FGraph->chart(), font());  // its axes are new
    if (!text.isEmpty())
        text += QStringLiteral("\nAjustement : %1 (%2)").arg(RowsText(used), GasText(FExperiment.Rows()[std::size_t(used.back())], axis));
    FFitLab->setText(KeepTogether(text));
    // Empty, the label would be a blank to a screen reader; else its text.
    FFitLab->setAccessibleName(text.isEmpty() ? QStringLiteral("Aucun ajustement") : QString());
}

void TMesuresF::ShowSweep()
{
    const PistonSweep *sweep = FExperiment.Sweep();
    if (!sweep)
        return;
    FSweepBar->setValue(int(sweep->Progress() * 1000));
    QString text = QStringLiteral("Point %1/%2").arg(sweep->Point() + 1).arg(PistonSweep::Points);
    if (FExperiment.FastSweep())
        text += QStringLiteral(" : balayage rapide");
    else
        text += QStringLiteral(", reste %1 : %2")
                    .arg(TimeLeftText((sweep->TicksLeft() + TicksPerSecond - 1) / TicksPerSecond),
                         sweep->Waiting() ? QStringLiteral("répartition du gaz") : QStringLiteral("mesure"));
    FSweepBar->setFormat(text);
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
    FSliceTimer.stop();
    const QString stop = Experiment::StopText(FExperiment.LastStop());
    FSweepBar->setValue(0);  // idle, the bar is empty: only its words stay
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
    if (!AnimationOpen() || !FExperiment.StartSweep(true))
        return;
    SweepRunning(true);
    FSliceTimer.start();
}

void TMesuresF::RunSlice()
{
    if (FExperiment.Sweeping() && !AnimationOpen()) {
        FExperiment.CancelSweep(SweepStop::AnimationClosed);
        SweepEnded();
        return;
    }
    if (FExperiment.RunSlice(SliceMs))
        RowsChanged();
    if (FExperiment.Sweeping()) {
        ShowSweep();
    } else {
        SweepEnded();
        Refresh();
    }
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
    // The rows of a fit share it: one gas.
    const QString collisions = rows[std::size_t(used.back())].Collisions ? QStringLiteral("avec chocs entre molécules")
                                                                         : QStringLiteral("sans chocs entre molécules");
    return QStringLiteral("Ajustement : %1 (%2 ; %3 ; %4)")
        .arg(RowsText(used), GasText(rows[std::size_t(used.back())], axis), duration, collisions);
}
} // namespace

QByteArray TMesuresF::GraphPng() const
{
    // At print size, drawn anew: not the graph as small as the window shows it.
    const GraphAxis axis = GraphAxis(std::max(FAxeCombo->currentIndex(), 0));
    const GraphValue value = GraphValue(std::max(FValeurCombo->currentIndex(), 0));
    const std::vector<int> used = FExperiment.FitRows(axis, value);
    const QImage image = GraphImage(FExperiment.Rows(), used, axis, value, ConditionsText(FExperiment.Rows(), used, axis));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool TMesuresF::SaveImage(const QString &path)
{
    QString message;
    if (WriteWholeFile(WithSuffix(path, QStringLiteral("png")), GraphPng(), message))
        return true;
    Fail(message);
    return false;
}

namespace {
#ifndef Q_OS_WASM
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
#endif

// One export: saved where the user says. In a web page the program sees no
// file of the computer: the browser downloads the bytes under the name.
void Export(QWidget *parent, const QString &caption, const QString &name, const QString &filter,
            const std::function<QByteArray()> &bytes, const std::function<bool(const QString &)> &save)
{
#ifdef Q_OS_WASM
    Q_UNUSED(parent);
    Q_UNUSED(caption);
    Q_UNUSED(filter);
    Q_UNUSED(save);
    QFileDialog::saveFileContent(bytes(), name);
#else
    Q_UNUSED(bytes);
    const QString path = AskSavePath(parent, caption, name, filter, QFileInfo(name).suffix());
    if (!path.isEmpty())
        save(path);
#endif
}
} // namespace

void TMesuresF::EnregBoutClick()
{
    Export(this, QStringLiteral("Enregistrer le tableau"), QStringLiteral("mesures.csv"), QStringLiteral("Tableau CSV (*.csv)"),
           [this] { return TableCsv(FExperiment.Rows()); }, [this](const QString &path) { return SaveCsv(path); });
}

void TMesuresF::ImageBoutClick()
{
    Export(this, QStringLiteral("Enregistrer le graphique"), QStringLiteral("graphique.png"), QStringLiteral("Image PNG (*.png)"),
           [this] { return GraphPng(); }, [this](const QString &path) { return SaveImage(path); });
}

void TMesuresF::SpeedImageClick()
{
    Export(this, QStringLiteral("Enregistrer l'histogramme des vitesses"), QStringLiteral("vitesses.png"),
           QStringLiteral("Image PNG (*.png)"), [this] { return FSpeeds->ImagePng(); },
           [this](const QString &path) { return FSpeeds->SaveImage(path); });
}

void TMesuresF::SpeedCsvClick()
{
    Export(this, QStringLiteral("Enregistrer les vitesses"), QStringLiteral("vitesses.csv"), QStringLiteral("Tableau CSV (*.csv)"),
           [this] { return SpeedCsv(FSpeeds->Bins()); }, [this](const QString &path) { return FSpeeds->SaveCsv(path); });
}
