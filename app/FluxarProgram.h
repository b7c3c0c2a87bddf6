// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's five windows, each a single instance: made in a fixed order
// (menu window, splash, control panel, animation window, options dialog),
// wired to one another, and destroyed in the reverse order, so that the menu
// window, whose destruction saves the settings, goes last. The program's
// main() runs one of these; the tests run the very same.
//
// Making the menu window loads the settings, so the settings file in use
// must be chosen before (tests: SetSettingsFile).
//
// Beside the five, the measurement window: made last, destroyed first. Its
// meter follows the gas from the start, so its strip chart has a history
// whenever it opens.

#include "HelpWindow.h"

#include <memory>

class TMainF;
class TSplashF;
class TControlF;
class TDisplayF;
class TOptionF;
class TMesuresF;

class FluxarProgram {
public:
    // AsSettings: the start-up splash shows when SplashFlag says so, as in a
    // real start. Never: it stays hidden (tests that drive the windows).
    enum class StartupSplash { AsSettings, Never };

    explicit FluxarProgram(StartupSplash splash = StartupSplash::AsSettings,
                           const QString &helpFile = HelpWindow::DefaultHelpFile());
    // End(), if not done yet.
    ~FluxarProgram();
    FluxarProgram(const FluxarProgram &) = delete;
    FluxarProgram &operator=(const FluxarProgram &) = delete;

    // Shows the menu window; the caller runs the message loop.
    void Show();
    // Ends the run: closes the animation window if it is open and the menu
    // window if it is still shown (which records the placements), then
    // destroys the windows in the reverse order of their making; the menu
    // window, last, saves the settings. Does nothing the second time.
    void End();
    // What End() keeps, the program going on: the placements, the
    // measurement table and the settings.
    void KeepState();

    TMainF &Main() { return *FMain; }
    TSplashF &Splash() { return *FSplash; }
    TControlF &Control() { return *FControl; }
    TDisplayF &Display() { return *FDisplay; }
    TOptionF &Options() { return *FOptions; }
    TMesuresF &Mesures() { return *FMesures; }
    HelpWindow &Help() { return FHelp; }

private:
    HelpWindow FHelp;
    std::unique_ptr<TMainF> FMain;
    std::unique_ptr<TSplashF> FSplash;
    std::unique_ptr<TControlF> FControl;
    std::unique_ptr<TDisplayF> FDisplay;
    std::unique_ptr<TOptionF> FOptions;
    std::unique_ptr<TMesuresF> FMesures;
};
