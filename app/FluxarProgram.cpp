// SPDX-License-Identifier: GPL-3.0-or-later
#include "FluxarProgram.h"

#include "AccessibleParts.h"
#include "BrowserPage.h"
#include "BuiltInTexts.h"
#include "ControlF.h"
#include "DisplayF.h"
#include "HelpService.h"
#include "MainU.h"
#include "MesuresF.h"
#include "OptionU.h"
#include "SettingsStore.h"
#include "SplashU.h"

#include <QTimer>

FluxarProgram::FluxarProgram(StartupSplash splash, const QString &helpFile) : FHelp(helpFile)
{
    InstallAccessibleParts();  // before any window is asked for its tree
    InitBuiltInTexts();
    FirstShow = true;  // this run's first show of the menu window restores the placements
    SetHelpViewer(&FHelp);

    FMain = std::make_unique<TMainF>();  // loads the settings
    FSplash = std::make_unique<TSplashF>();
    SplashF = FSplash.get();
    TMainF *main = FMain.get();
    FSplash->OnWebLink = [main] { main->WebAuteurMenuClick(); };
    FSplash->OnMailLink = [main] { main->MailAuteurMenuClick(); };
    if (splash == StartupSplash::AsSettings && SplashFlag)
        FSplash->ShowStartup();
    FControl = std::make_unique<TControlF>();
    ControlF = FControl.get();
    FDisplay = std::make_unique<TDisplayF>();
    DisplayF = FDisplay.get();
    // Owned by the menu window and modal to it only: the help window that the
    // dialog opens stays usable.
    FOptions = std::make_unique<TOptionF>(main);
    OptionF = FOptions.get();

    FControl->SetDisplay(FDisplay.get());
    FDisplay->SetControlPanel(FControl.get());
    FDisplay->SetMainWindow(main);

    FMesures = std::make_unique<TMesuresF>();
    MesuresF = FMesures.get();
    TMesuresF *mesures = FMesures.get();
    mesures->RestoreTable();  // a lesson goes on after a quit
    FDisplay->SetMesuresOpener([mesures] { mesures->ShowWindow(); });
    FDisplay->SetMesuresRecorder([mesures] { mesures->RecordKey(); });
#ifdef Q_OS_WASM
    // A web page's program never reaches End(): the browser closes or
    // reloads the page without it, and the message loop never returns. What
    // End() keeps is kept whenever the page goes out of sight, and as the
    // menu window closes.
    WatchPageHidden([this] { KeepState(); });
    FMain->OnQuit = [this] { KeepState(); };
    // A page closed or reloaded at once loses the write its hidden event
    // starts (the browser drops it with the page): what is kept is kept
    // every 10 s as well, so at most the last seconds' changes are lost.
    auto *keeper = new QTimer(FMain.get());
    keeper->setInterval(10000);
    QObject::connect(keeper, &QTimer::timeout, [this] { KeepState(); });
    keeper->start();
#endif
}

void FluxarProgram::KeepState()
{
    FMain->CapturePlaces();
    FMesures->KeepTable();
    SaveSettings();
}

FluxarProgram::~FluxarProgram() { End(); }

void FluxarProgram::Show() { FMain->show(); }

void FluxarProgram::End()
{
    if (!FMain)
        return;
    if (FDisplay->isVisible())
        FDisplay->close();  // leaves full screen, shows the menu window again
    if (FMain->isVisible())
        FMain->close();
    FMesures->KeepTable();
    MesuresF = nullptr;
    FMesures.reset();
    OptionF = nullptr;
    FOptions.reset();
    DisplayF = nullptr;
    FDisplay.reset();
    ControlF = nullptr;
    FControl.reset();
    SplashF = nullptr;
    FSplash.reset();
    FMain.reset();  // saves the settings
    SetHelpViewer(nullptr);
}
