#pragma once
// The program's windows, made and wired as the program's start-up does, for
// the monkey to play with. Settings come from and go to a private file.
//
// Two things differ from a real run, both for reproducibility: the gas
// model's generator is seeded from the monkey's seed instead of the clock,
// and the animation timer's interval is made too long to ever fire, so that
// every tick comes from the monkey (TimerTimer) and a run replays exactly.

#include "BitmapResource.h"
#include "BuiltInTexts.h"
#include "ControlF.h"
#include "DisplayF.h"
#include "RandomSource.h"
#include "SceneRenderer.h"
#include "SettingsStore.h"

#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <memory>

struct MonkeyProgram {
    QTemporaryDir Folder;
    std::unique_ptr<QWidget> Main;
    std::unique_ptr<TControlF> Control;
    std::unique_ptr<TDisplayF> Display;

    explicit MonkeyProgram(std::uint64_t seed)
    {
        SetSettingsFile(Folder.filePath(QStringLiteral("Fluxar.conf")));
        InitBuiltInTexts();
        LoadSettings();
        SplashFlag = false;
        ControlBitmap = LoadBitmapResource(QStringLiteral("Control"));

        Main = std::make_unique<QWidget>();
        Main->setWindowTitle(VersionText);
        Main->resize(433, 290);
        Control = std::make_unique<TControlF>();
        ControlF = Control.get();
        Display = std::make_unique<TDisplayF>();
        DisplayF = Display.get();
        Control->SetDisplay(DisplayF);
        Display->SetControlPanel(ControlF);
        Display->SetMainWindow(Main.get());
        Control->ApplyHints(HintFlag);
        RandSeed(seed);
        Display->Timer()->setInterval(24 * 3600 * 1000);
        Main->show();
    }

    ~MonkeyProgram()
    {
        Display->close();
        Display.reset();
        DisplayF = nullptr;
        Control.reset();
        ControlF = nullptr;
        Main.reset();
        ControlBitmap = QImage();
        SetSettingsFile(QString());
    }

    // The menu window's command that opens the animation.
    void OpenAnimation()
    {
        Main->hide();
        Display->show();
    }
};
