#pragma once
// The program's five windows, made in the order and wired the way the
// program's start-up makes and wires them, for the monkey to play with.
// Settings come from and go to a private file.
//
// What differs from a real run, for reproducibility and speed: no start-up
// splash (as with SplashFlag off); the gas model's generator is seeded from
// the monkey's seed instead of the clock; and the animation timer's interval
// is made too long to ever fire, so that every tick comes from the monkey
// (TimerTimer) and a run replays exactly.

#include "BuiltInTexts.h"
#include "ControlF.h"
#include "DisplayF.h"
#include "HelpService.h"
#include "HelpWindow.h"
#include "MainU.h"
#include "OptionU.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "SplashU.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

struct MonkeyProgram {
    QTemporaryDir Folder;
    HelpWindow Help;
    std::unique_ptr<TMainF> Main;
    std::unique_ptr<TSplashF> Splash;
    std::unique_ptr<TControlF> Control;
    std::unique_ptr<TDisplayF> Display;
    std::unique_ptr<TOptionF> Options;

    explicit MonkeyProgram(std::uint64_t seed)
    {
        SetSettingsFile(Folder.filePath(QStringLiteral("Fluxar.conf")));
        InitBuiltInTexts();
        SetHelpViewer(&Help);
        Main = std::make_unique<TMainF>();
        Splash = std::make_unique<TSplashF>();
        SplashF = Splash.get();
        SplashFlag = false;
        Control = std::make_unique<TControlF>();
        ControlF = Control.get();
        Display = std::make_unique<TDisplayF>();
        DisplayF = Display.get();
        Options = std::make_unique<TOptionF>();
        OptionF = Options.get();
        Control->SetDisplay(DisplayF);
        Display->SetControlPanel(ControlF);
        Display->SetMainWindow(Main.get());
        RandSeed(seed);
        Display->Timer()->setInterval(24 * 3600 * 1000);
        Main->show();
    }

    // Reverse order of creation; the main window goes last and saves.
    ~MonkeyProgram()
    {
        Display->close();
        OptionF = nullptr;
        Options.reset();
        DisplayF = nullptr;
        Display.reset();
        ControlF = nullptr;
        Control.reset();
        SplashF = nullptr;
        Splash.reset();
        Main.reset();
        SetHelpViewer(nullptr);
        SetSettingsFile(QString());
    }

    // The menu window's Preferences command runs the dialog modally; user
    // plays the user's part inside the dialog's own event loop.
    void Preferences(const std::function<void()> &user)
    {
        QTimer::singleShot(0, Options.get(), user);
        Main->PreferencesMenuClick();
    }
};
