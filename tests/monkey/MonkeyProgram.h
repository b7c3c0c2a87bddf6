// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's five windows as the program makes them (FluxarProgram), for
// the monkey to play with. Settings come from and go to a private file.
//
// What differs from a real run, for reproducibility and speed: no start-up
// splash (as with SplashFlag off); the gas model's generator is seeded from
// the monkey's seed instead of the clock; and the animation timer's interval
// is made too long to ever fire, so that every tick comes from the monkey
// (TimerTimer) and a run replays exactly.

#include "DisplayF.h"
#include "FluxarProgram.h"
#include "MainU.h"
#include "OptionU.h"
#include "RandomSource.h"
#include "SettingsStore.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

struct MonkeyProgram {
    QTemporaryDir Folder;
    std::unique_ptr<FluxarProgram> Program;

    explicit MonkeyProgram(std::uint64_t seed)
    {
        SetSettingsFile(Folder.filePath(QStringLiteral("Fluxar.conf")));
        Program = std::make_unique<FluxarProgram>(FluxarProgram::StartupSplash::Never);
        RandSeed(seed);
        Program->Display().Timer()->setInterval(24 * 3600 * 1000);
        Program->Show();
    }

    ~MonkeyProgram()
    {
        Program.reset();
        SetSettingsFile(QString());
    }

    // The menu window's Preferences command runs the dialog modally; user
    // plays the user's part inside the dialog's own event loop.
    void Preferences(const std::function<void()> &user)
    {
        QTimer::singleShot(0, &Program->Options(), user);
        Program->Main().PreferencesMenuClick();
    }
};
