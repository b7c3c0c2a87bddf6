// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seed of a fixture's random draws: FLUXAR_TEST_SEED when set, to replay
// a failed run, else a new one each run. It is printed in the test's output
// either way, next to whatever fails.

#include <QDebug>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cstdint>

inline std::uint64_t TestSeed()
{
    bool given = false;
    std::uint64_t seed = qEnvironmentVariable("FLUXAR_TEST_SEED").toULongLong(&given);
    if (!given)
        seed = QRandomGenerator::system()->generate();
    qInfo("random seed %llu (FLUXAR_TEST_SEED=%llu replays it)", (unsigned long long)seed, (unsigned long long)seed);
    return seed;
}
