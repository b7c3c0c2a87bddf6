// Program start and end: the windows are created in a fixed order, the main
// window first, and destroyed in the reverse order, so that the main window,
// which saves the settings, goes last.

#include "ControlF.h"
#include "DisplayF.h"
#include "HelpWindow.h"
#include "MainU.h"
#include "MesuresF.h"
#include "OptionU.h"
#include "BuiltInTexts.h"
#include "SettingsStore.h"
#include "SplashU.h"

#include <QApplication>
#include <QProxyStyle>
#include <memory>

namespace {
// Tooltips wake up after 400 ms rather than the platform's default.
class FluxarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fluxar"));
    QApplication::setStyle(new FluxarStyle);
    // Closing the main window ends the program; the other windows only hide.
    QApplication::setQuitOnLastWindowClosed(false);
    InitBuiltInTexts();

    HelpWindow help;
    SetHelpViewer(&help);

    auto mainWindow = std::make_unique<TMainF>();
    auto splash = std::make_unique<TSplashF>();
    SplashF = splash.get();
    splash->OnWebLink = [] { MainF->WebAuteurMenuClick(); };
    splash->OnMailLink = [] { MainF->MailAuteurMenuClick(); };
    if (SplashFlag)
        splash->ShowStartup();
    auto control = std::make_unique<TControlF>();
    ControlF = control.get();
    auto display = std::make_unique<TDisplayF>();
    DisplayF = display.get();
    // Modal to the menu window only: the help window it opens stays usable.
    auto options = std::make_unique<TOptionF>(mainWindow.get());
    OptionF = options.get();
    control->SetDisplay(display.get());
    display->SetControlPanel(control.get());
    display->SetMainWindow(mainWindow.get());
    // The measurement window, beside the five: its meter follows the gas
    // from the start, so its strip chart has a history when it opens.
    auto mesures = std::make_unique<TMesuresF>();
    MesuresF = mesures.get();
    display->SetMesuresOpener([] { MesuresF->ShowWindow(); });

    mainWindow->show();
    const int code = app.exec();

    MesuresF = nullptr;
    mesures.reset();
    OptionF = nullptr;
    options.reset();
    DisplayF = nullptr;
    display.reset();
    ControlF = nullptr;
    control.reset();
    SplashF = nullptr;
    splash.reset();
    mainWindow.reset();  // saves the settings
    SetHelpViewer(nullptr);
    return code;
}
