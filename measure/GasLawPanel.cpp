// SPDX-License-Identifier: GPL-3.0-or-later
#include "GasLawPanel.h"

#include "Figures.h"
#include "MeasureRow.h"

#include <QBoxLayout>
#include <QLabel>

namespace {
// The figures' type at zoom 100, px: below the rate's 44, above everything else.
constexpr int FigurePixels = 30;
// SetNarrow multiplies this by the zoom and rounds: at zoom 1.25, 24 gives 30 px.
constexpr int ColumnGap = 24;  // px at zoom 100, between the figures side by side
const QString Complete = QStringLiteral("color: #1d3f8a;");
const QString Measuring = QStringLiteral("color: #8a93a8;");

// A big figure over its caption, in a column of the panel.
QLabel *Figure(QBoxLayout *layout, const QString &name, QLabel *caption, const QString &tip)
{
    // The column and the figure start without a parent; adding the column to the panel's layout
    // below hands both to the panel, which then owns them.
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    auto *figure = new QLabel(QStringLiteral("—"));
    figure->setObjectName(name);
    figure->setStyleSheet(Complete);
    caption->setWordWrap(true);
    for (QLabel *label : {figure, caption}) {
        label->setToolTip(tip);
        column->addWidget(label);
    }
    // Equal stretch for each column, so the figures share the panel's width evenly.
    layout->addLayout(column, 1);
    return figure;
}
} // namespace

// The three figures must exist before the closing SetZoom call, which sets their fonts and,
// through SetNarrow, the first direction and spacing.
GasLawPanel::GasLawPanel(QWidget *parent) : QWidget(parent)
{
    FLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FPressureNote = new QLabel(this);
    FPressure = Figure(FLayout, QStringLiteral("PressureLab"), FPressureNote,
                       QStringLiteral("Quantité de mouvement reçue par la paroi du haut, par seconde et par pixel de paroi "
                                      "(u·px/s par s et par px) ; à côté, le gaz parfait : N·k·T / A"));
    FTemperature = Figure(FLayout, QStringLiteral("TemperatureLab"), new QLabel(QStringLiteral("température (exacte)"), this),
                          QStringLiteral("Énergie cinétique moyenne de toutes les molécules : k·T = ½ m v² moyen. "
                                         "Une somme sur toutes les molécules, pas un échantillon : pas d'incertitude"));
    FIdeal = Figure(FLayout, QStringLiteral("IdealLab"), new QLabel(QStringLiteral("P·A / (N·k·T), 1 pour un gaz parfait"), this),
                    QStringLiteral("A : surface que peuvent atteindre les centres des molécules ; "
                                   "N : nombre de molécules ; k·T : voir la température"));
    SetZoom(1);
}

// Unmeasured figures become dashes, while the ideal gas's pressure stays in the caption because it
// needs no impact.
void GasLawPanel::Show(const MeasureRow &now, bool measured, bool complete)
{
    const QString style = complete ? Complete : Measuring;
    const Reading pressure = MeasuredReading(now.Pressure, now.PressureSigma, now.PressureStep());
    // Z is the pressure divided by PressureTheory, so one impact's step scales the same way: a
    // step of 2 u/s² against a theory of 400 is 0.005 in Z.
    const double zStep = now.PressureStep() / now.PressureTheory;
    const Reading ideal = MeasuredReading(now.Z, now.ZSigma, zStep);
    if (measured) {
        FPressure->setText(QStringLiteral("%1 ± %2 u/s²").arg(pressure.Value, pressure.Sigma));
        FTemperature->setText(QStringLiteral("%1 K").arg(Fixed(now.Temperature, 1)));
        FIdeal->setText(QStringLiteral("%1 ± %2").arg(ideal.Value, ideal.Sigma));
    } else {
        for (QLabel *label : {FPressure, FTemperature, FIdeal})
            label->setText(QStringLiteral("—"));
    }
    for (QLabel *label : {FPressure, FTemperature, FIdeal})
        label->setStyleSheet(style);
    // The theory takes the measured pressure's decimals so the two compare digit for digit; before
    // any measurement that reading has no usable precision, hence one decimal.
    FPressureNote->setText(QStringLiteral("pression · gaz parfait N·k·T/A : %1 u/s²")
                               .arg(Fixed(now.PressureTheory, measured ? pressure.Decimals : 1)));
}

// Keeps the form in FNarrow so that a later zoom can apply it again.
void GasLawPanel::SetNarrow(bool narrow)
{
    FNarrow = narrow;
    FLayout->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side, a long pressure must not run into the temperature.
    FLayout->setSpacing(narrow ? 0 : int(ColumnGap * FZoom + 0.5));
}

void GasLawPanel::SetZoom(double zoom)
{
    FZoom = zoom;
    // The column gap depends on FZoom, so the layout is redone after the new zoom is stored.
    SetNarrow(FNarrow);
    // Starts from the panel's own font, keeping its family; only size and weight change. At zoom
    // 1.5 the figures are 45 px.
    QFont big = font();
    big.setPixelSize(int(FigurePixels * zoom + 0.5));
    big.setBold(true);
    for (QLabel *label : {FPressure, FTemperature, FIdeal})
        label->setFont(big);
}
