// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedText.h"

#include "Figures.h"
#include "ImpactMeter.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
QString Kelvin(double t) { return Fixed(t, 0) + QStringLiteral(" K"); }

QString SpeedOf(double v) { return Fixed(v, 0) + QStringLiteral(" px/s"); }

// Seconds as the measurement window writes a duration: "5 s", "4,8 s".
QString SecondsText(double s)
{
    // Rounds to the tenth before testing for a whole number, so that the test sees the value as it
    // will be printed: 4.97 becomes 5.0 and reads "5 s", not "5,0 s", while 4.84 reads "4,8 s".
    s = std::round(s * 10) / 10;
    return QLocale(QLocale::French).toString(s, 'f', s == std::round(s) ? 0 : 1) + QStringLiteral(" s");
}

// Each snapshot stands for the Gap ticks up to it.
QString Held(const SpeedBins &bins)
{
    // The first snapshot also answers for one Gap before it, hence the added Gap; the cap keeps
    // the sum within Stretch. With 285 ticks covered, a Gap of 15 and a Stretch of 290, the sum of
    // 300 is cut to 290.
    const std::int64_t ticks = std::min(bins.Covered() + bins.Gap(), bins.Stretch());
    return QStringLiteral("moyenne de %1 relevé%2 sur %3")
        .arg(bins.Snapshots())
        .arg(bins.Snapshots() > 1 ? QStringLiteral("s") : QString())
        .arg(SecondsText(double(ticks) / TicksPerSecond));
}
} // namespace

QString SpeciesName(int species) { return species == Nitrogen ? QStringLiteral("N₂") : QStringLiteral("O₂"); }

QString CurveName(int species, double t, int length)
{
    // Only the longest name uses t, so the two shorter ones also suit a gas whose temperature is
    // not known. Any length other than 0 or 1 gives the longest.
    switch (length) {
    case 0: return QStringLiteral("théorie %1").arg(SpeciesName(species));
    case 1: return QStringLiteral("Maxwell–Boltzmann %1").arg(SpeciesName(species));
    default: return QStringLiteral("Maxwell–Boltzmann %1 à %2").arg(SpeciesName(species), Kelvin(t));
    }
}

QString SpeedSummary(const SpeedBins &bins)
{
    // At one temperature the mean speed goes as 1/√mass, so oxygen's over nitrogen's should come
    // near √(28/32) = 0.935, whatever the temperature: 64 over 69 px/s gives 0.93.
    const double n = bins.MeanSpeed(Nitrogen), o = bins.MeanSpeed(Oxygen);
    return QStringLiteral("Température %1  ·  v moyenne : N₂ %2, O₂ %3, rapport %4 ; théorie √(28/32) = %5")
        .arg(Kelvin(bins.Temperature()), SpeedOf(n), SpeedOf(o), Fixed(o / n, 2),
             Fixed(std::sqrt(SpeciesMass(Nitrogen) / SpeciesMass(Oxygen)), 3));
}

QString SpeedWarnings(const SpeedBins &bins)
{
    QStringList lines, few, filling;
    for (int s : {Nitrogen, Oxygen}) {
        if (!bins.Thin(s))
            continue;
        // A thin species goes into one list only. Too few molecules comes first, because waiting
        // does not add any; the advice to wait is kept for species that only lack speeds.
        if (bins.Molecules(s) < SpeedBins::FewestMolecules)
            few << QStringLiteral("%1 (%2)").arg(SpeciesName(s)).arg(bins.Molecules(s));
        else
            filling << QStringLiteral("%1 %2").arg(bins.Speeds(s)).arg(SpeciesName(s));
    }
    if (!few.isEmpty())
        lines << QStringLiteral("Trop peu de molécules pour juger de la forme : %1 ; il en faut au moins %2 de chaque sorte.")
                     .arg(few.join(QStringLiteral(", ")))
                     .arg(SpeedBins::FewestMolecules);
    if (!filling.isEmpty())
        lines << QStringLiteral("Trop peu de vitesses relevées pour juger : %1 sur %2 ; attendez quelques secondes.")
                     .arg(filling.join(QStringLiteral(", ")))
                     .arg(SpeedBins::FewestSpeeds);
    // Independent of the counts above: a well-filled histogram gets this line too.
    if (!bins.Collide())
        lines << QStringLiteral("Sans chocs entre molécules, chacune garde sa vitesse : la forme ne change pas (F7 : chocs).");
    // With no line the join gives an empty string, which the callers test to leave the warnings
    // out.
    return lines.join(QLatin1Char('\n'));
}

QString SpeedState(const SpeedBins &bins)
{
    // One species may be absent; the text then gives 0 for it. Only a gas without either, or no
    // snapshot yet, stops here.
    if (bins.Snapshots() == 0 || bins.Molecules(Nitrogen) + bins.Molecules(Oxygen) == 0)
        return QStringLiteral("Aucune molécule.");
    QString held = Held(bins);
    // Held starts in lower case because SpeedConditions puts it after a semicolon; here it opens
    // the sentence.
    held[0] = held[0].toUpper();
    QString text = QStringLiteral("%1, en % des %2 molécules de N₂ et des %3 d'O₂.")
                       .arg(held)
                       .arg(bins.Molecules(Nitrogen))
                       .arg(bins.Molecules(Oxygen));
    const QString warnings = SpeedWarnings(bins);
    return warnings.isEmpty() ? text : text + QLatin1Char('\n') + warnings;
}

QString SpeedConditions(const SpeedBins &bins)
{
    const int n = bins.Molecules(Nitrogen), o = bins.Molecules(Oxygen);
    // Each arg fills the lowest marker still left, so the calls must stay in the order of the
    // numbers.
    return QStringLiteral("%1 molécules (%2 N₂, %3 O₂), rayon %4 px, vitesse %5 px/c, %6 ; %7")
        .arg(n + o)
        .arg(n)
        .arg(o)
        .arg(bins.Radius())
        .arg(Fixed(bins.Speed(), 0))
        .arg(bins.Collide() ? QStringLiteral("chocs entre molécules") : QStringLiteral("sans chocs entre molécules"))
        .arg(Held(bins));
}

QByteArray SpeedCsv(const SpeedBins &bins)
{
    const SpeedLayout &layout = bins.Layout();
    const QString end = QStringLiteral("\r\n");
    QString text = QStringList{QStringLiteral("Début (px/s)"), QStringLiteral("Fin (px/s)"), QStringLiteral("N₂ (molécules)"),
                               QStringLiteral("O₂ (molécules)"), QStringLiteral("N₂ attendu (molécules)"),
                               QStringLiteral("O₂ attendu (molécules)")}
                       .join(QLatin1Char(';')) +
                   end;
    // Runs one step past the last bin: index Bins holds the speeds beyond the top, so 20 bins give
    // 21 lines.
    for (int b = 0; b <= layout.Bins; ++b) {
        const QString last = b < layout.Bins ? PlainFixed(layout.Start(b + 1), layout.Decimals) : QString();
        text += QStringList{PlainFixed(layout.Start(b), layout.Decimals), last, PlainFixed(bins.Count(Nitrogen, b), 2),
                            PlainFixed(bins.Count(Oxygen, b), 2), PlainFixed(bins.Expected(Nitrogen, b), 2),
                            PlainFixed(bins.Expected(Oxygen, b), 2)}
                    .join(QLatin1Char(';')) +
                end;
    }
    // toUtf8 writes no byte-order mark, so its three bytes are put in front by hand.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
