// SPDX-License-Identifier: GPL-3.0-or-later
#include "SceneSpeech.h"

#include "Collisions.h"
#include "GasState.h"
#include "ImpactMeter.h"
#include "Parameters.h"
#include "SceneRenderer.h"

#include <QLocale>
#include <cmath>

QString RateWords(double rate)
{
    // No thousands separator: a squeezed fast gas passes 1000 a second, and
    // "1234,5" reads better aloud than a number split by a narrow blank.
    QLocale french(QLocale::French, QLocale::France);
    french.setNumberOptions(QLocale::OmitGroupSeparator);
    // French takes the plural from 2 on, as the figure reads.
    const bool plural = std::round(rate * 10) >= 20;
    return french.toString(rate, 'f', 1) + (plural ? QStringLiteral(" chocs") : QStringLiteral(" choc"));
}

QString SceneStateText()
{
    QStringList parts;
    parts << QStringLiteral("%1 molécules").arg(NbMolecs)
          << QStringLiteral("piston à %1 %").arg(PCPiston);
    const double rate = CollisionsFlag ? KineticRate() : PredictedRate();
    if (std::isfinite(rate))
        parts << RateWords(rate) + QStringLiteral(" par seconde");
    parts << (ScenePaused ? QStringLiteral("en pause") : QStringLiteral("en marche"));
    return parts.join(QStringLiteral(", "));
}
