#include "MesuresF.h"

#include "DisplayF.h"
#include "GasState.h"
#include "HelpService.h"
#include "PistonSweep.h"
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
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

TMesuresF *MesuresF = nullptr;
const int MesuresDurees[MesuresDureeCount] = {1, 5, 10, 30};

namespace {
constexpr int RefreshMs = 250;  // 4 times a second at most

QString Rate(double v) { return std::isfinite(v) ? QLocale(QLocale::French).toString(v, 'f', 1) : QStringLiteral("—"); }
QString Whole(double v) { return QLocale(QLocale::French).toString(v, 'f', 0); }

// The access letters (Alt + letter) let a presenter work without the mouse.
QPushButton *Button(const QString &text, QWidget *parent) { return new QPushButton(text, parent); }
} // namespace

TMesuresF::TMesuresF(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" Mesures"));
    setAttribute(Qt::WA_QuitOnClose, false);
    BuildForm();
    resize(880, 660);
    SetTickMeter(&FMeter);
    FRefreshTimer.setInterval(RefreshMs);
    connect(&FRefreshTimer, &QTimer::timeout, this, &TMesuresF::Refresh);
    RowsChanged();
}

TMesuresF::~TMesuresF()
{
    if (FSweep)
        FSweep->Cancel();
    if (TickMeter() == &FMeter)
        SetTickMeter(nullptr);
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
    left->addWidget(FRateLab);
    left->addWidget(unit);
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
    FTable = new QTableWidget(0, 8, tablePane);
    FTable->setHorizontalHeaderLabels({QStringLiteral("V (px²)"), QStringLiteral("N"), QStringLiteral("Vitesse"),
                                       QStringLiteral("Rayon"), QStringLiteral("Chocs/s"), QStringLiteral("± σ"),
                                       QStringLiteral("Théorie"), QStringLiteral("Chocs/s × V")});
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
    connect(FAxeCombo, &QComboBox::currentIndexChanged, this, &TMesuresF::RowsChanged);
    SweepRunning(false);
}

std::int64_t TMesuresF::DurationTicks() const
{
    return std::int64_t(MesuresDurees[std::clamp(MesuresDureeIndex, 0, MesuresDureeCount - 1)]) * TicksPerSecond;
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
    if (!FSweep)
        FRefreshTimer.stop();
    QWidget::hideEvent(event);
}

void TMesuresF::closeEvent(QCloseEvent *event)
{
    // A sweep the class no longer watches is cancelled.
    AnnulBoutClick();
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
    FBalayBout->setEnabled(!FSweep && AnimationOpen());
    FBalayBout->setToolTip(AnimationOpen() ? QStringLiteral("Mesure en 8 positions du piston, du bas vers le haut") : why);
    FRapideBout->setEnabled(!FSweep && AnimationOpen());
    FRapideBout->setToolTip(AnimationOpen() ? QStringLiteral("Le même balayage, calculé d'un coup sans animation") : why);
}

void TMesuresF::Refresh()
{
    if (FSweep && !AnimationOpen()) {
        // No animation, no ticks: the sweep would wait for ever.
        AnnulBoutClick();
        FSweepBar->setFormat(QStringLiteral("Balayage annulé : animation fermée"));
        FSweepBar->setTextVisible(true);
    }
    OfferSweeps();
    if (FSweep) {
        if (FSweep->Update())
            AddRow(FSweep->Row());
        FSweepBar->setValue(int(FSweep->Progress() * 1000));
        if (FSweep->Done()) {
            FSweep.reset();
            SweepRunning(false);
        }
    }
    if (!isVisible() && !FSweep) {
        FRefreshTimer.stop();
        return;
    }
    const RateMeasure m = FMeter.Measure(DurationTicks());
    FRateLab->setText(m.Ticks ? QStringLiteral("%1 ± %2").arg(Rate(m.Rate), Rate(m.Sigma)) : QStringLiteral("—"));
    FTheoryLab->setText(QStringLiteral("Théorie : %1 chocs par seconde").arg(Rate(FMeter.Prediction())));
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
    FTimeLab->setText(QStringLiteral("Mesuré : %1 s sur %2 s%3")
                          .arg(QLocale(QLocale::French).toString(double(m.Ticks) / TicksPerSecond, 'f', 1))
                          .arg(DurationTicks() / TicksPerSecond)
                          .arg(still));
    FStrip->Refresh(FMeter);
}

void TMesuresF::AddRow(const MeasureRow &row)
{
    FRows.push_back(row);
    RowsChanged();
}

void TMesuresF::RowsChanged()
{
    FTable->setRowCount(int(FRows.size()));
    for (int i = 0; i < int(FRows.size()); ++i) {
        const MeasureRow &r = FRows[std::size_t(i)];
        const QString cells[] = {Whole(r.Volume), QString::number(r.Count), QString::number(r.Speed),
                                 QString::number(r.Radius), Rate(r.Rate), Rate(r.Sigma), Rate(r.Prediction),
                                 Whole(r.RateTimesVolume())};
        for (int c = 0; c < 8; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FTable->setItem(i, c, item);
        }
    }
    if (!FRows.empty())
        FTable->scrollToBottom();
    FFitLab->setText(FGraph->Show(FRows, GraphAxis(std::max(FAxeCombo->currentIndex(), 0))));
}

void TMesuresF::RelevBoutClick()
{
    const RateMeasure m = FMeter.Measure(DurationTicks());
    if (m.Ticks == 0)
        return;  // nothing measured since the last change
    AddRow(CurrentRow(m, FMeter.Prediction()));
}

void TMesuresF::SupprBoutClick()
{
    QList<int> selected;
    for (const QModelIndex &index : FTable->selectionModel()->selectedRows())
        selected << index.row();
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    for (int row : selected)
        FRows.erase(FRows.begin() + row);
    if (!selected.isEmpty())
        RowsChanged();
}

void TMesuresF::EffacerBoutClick()
{
    FRows.clear();
    RowsChanged();
}

void TMesuresF::SweepRunning(bool running)
{
    for (QPushButton *b : {FRelevBout, FBalayBout, FRapideBout, FEffacerBout, FSupprBout})
        b->setEnabled(!running);
    FDureeCombo->setEnabled(!running);
    FAnnulBout->setEnabled(running);
    FSweepBar->setValue(running ? 0 : FSweepBar->value());
    if (running)
        FSweepBar->setTextVisible(false);
    OfferSweeps();
}

void TMesuresF::BalayBoutClick()
{
    if (FSweep || TickMeter() != &FMeter || !AnimationOpen())
        return;
    FSweep = std::make_unique<PistonSweep>(FMeter, DurationTicks());
    SweepRunning(true);
}

void TMesuresF::RapideBoutClick()
{
    if (FSweep || !AnimationOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PistonSweep::RunFast(FMeter, DurationTicks(), [this](const MeasureRow &row) { FRows.push_back(row); });
    QApplication::restoreOverrideCursor();
    FSweepBar->setValue(1000);
    RowsChanged();
    Refresh();
}

void TMesuresF::AnnulBoutClick()
{
    if (!FSweep)
        return;
    FSweep->Cancel();
    FSweep.reset();
    FSweepBar->setValue(0);
    SweepRunning(false);
}

void TMesuresF::CopierBoutClick() { QGuiApplication::clipboard()->setText(TableTabText(FRows)); }

void TMesuresF::Fail(const QString &message) { QMessageBox::warning(this, windowTitle().trimmed(), message); }

bool TMesuresF::SaveCsv(const QString &path)
{
    QString message;
    if (WriteWholeFile(path, TableCsv(FRows), message))
        return true;
    Fail(message);
    return false;
}

bool TMesuresF::SaveImage(const QString &path)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    FGraph->grab().save(&buffer, "PNG");
    QString message;
    if (WriteWholeFile(path, png, message))
        return true;
    Fail(message);
    return false;
}

void TMesuresF::EnregBoutClick()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le tableau"),
                                                      QStringLiteral("mesures.csv"),
                                                      QStringLiteral("Tableau CSV (*.csv)"));
    if (!path.isEmpty())
        SaveCsv(path);
}

void TMesuresF::ImageBoutClick()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer le graphique"),
                                                      QStringLiteral("graphique.png"),
                                                      QStringLiteral("Image PNG (*.png)"));
    if (!path.isEmpty())
        SaveImage(path);
}
