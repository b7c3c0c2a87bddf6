// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Skips a test that cannot run on this machine (no root for a tmpfs, say).
// Under CI (CI=true, set by the CI run) the same test fails instead: a
// runner that lost what the test needs must not turn the check off unseen.

#include <QTest>

#define FLUXAR_SKIP_OUTSIDE_CI(reason)                                                                     \
    do {                                                                                                    \
        if (qEnvironmentVariable("CI") == QLatin1String("true"))                                           \
            QFAIL(reason " (CI=true: this test must run)");                                                 \
        QSKIP(reason);                                                                                      \
    } while (false)
