// Program start and end: the application object, then the program's windows
// (FluxarProgram), the message loop, and the windows' end.

#include "FluxarProgram.h"

#include <QApplication>
#include <QProxyStyle>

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

    FluxarProgram program;
    program.Show();
    const int code = app.exec();
    program.End();
    return code;
}
