// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One help service for the whole program: every window asks for a topic by
// keyword here, and the application shell plugs in the viewer that shows it.
// Until a viewer is plugged in, help requests do nothing.

#include <QString>

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void ShowTopic(const QString &keyword) = 0;
    virtual void CloseHelp() = 0;
};

// Keywords: "Sommaire", "SOFTS", "DISPLAY", "CONTROLE", "Options".
void HelpJump(const QString &keyword);
// Closes the help window, if any (the program is ending).
void HelpQuit();
// nullptr unplugs the viewer. Not owned.
void SetHelpViewer(HelpViewer *viewer);
