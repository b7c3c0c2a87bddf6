// SPDX-License-Identifier: GPL-3.0-or-later
// Program start and end: the application object, then the program's windows
// (FluxarProgram), the message loop, and the windows' end.

#include "BrowserPage.h"
#include "FluxarProgram.h"
#include "FluxarStyle.h"
#include "QtFrench.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fluxar"));
    QApplication::setStyle(new FluxarStyle);
    LoadQtFrench();
    PreparePage();
    // Closing the main window ends the program; the other windows only hide.
    QApplication::setQuitOnLastWindowClosed(false);

    FluxarProgram program;
    program.Show();
    const int code = app.exec();
    program.End();
    return code;
}
