// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's windows on a settings file of our own, without the start-up
// splash, the random source seeded from the printed test seed.

#include "ControlF.h"
#include "DisplayF.h"
#include "FluxarProgram.h"
#include "MainU.h"
#include "MesuresF.h"
#include "OptionU.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "SplashU.h"
#include "TestSeed.h"

#include <QTemporaryDir>
#include <memory>

struct Program {
    QTemporaryDir Dir;
    QStringList Messages;
    std::unique_ptr<FluxarProgram> Windows;

    // dir: where the settings file goes (a scratch folder by default);
    // helpFile: the help the help window shows.
    explicit Program(const QString &dir = QString(), const QString &helpFile = HelpWindow::DefaultHelpFile())
    {
        SetSettingsFile((dir.isEmpty() ? Dir.path() : dir) + QStringLiteral("/Fluxar.conf"));
        SetSettingsReporter([this](const QString &m) { Messages << m; });
        Windows = std::make_unique<FluxarProgram>(FluxarProgram::StartupSplash::Never, helpFile);
        RandSeed(TestSeed());  // after the windows: the animation window seeds from the clock
    }
    TMainF *Main() { return &Windows->Main(); }
    TSplashF *Splash() { return &Windows->Splash(); }
    TControlF *Control() { return &Windows->Control(); }
    TDisplayF *Display() { return &Windows->Display(); }
    TOptionF *Options() { return &Windows->Options(); }
    TMesuresF *Mesures() { return &Windows->Mesures(); }
    HelpWindow *Help() { return &Windows->Help(); }
    // Ends the run as the program does.
    void End() { Windows->End(); }
    ~Program()
    {
        Windows.reset();
        SetSettingsReporter(nullptr);
        SetSettingsFile(QString());
    }
};
