// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpService.h"

namespace {
// Borrowed pointer: whoever plugs the viewer in must unplug it with nullptr before destroying it.
HelpViewer *Viewer = nullptr;
}

void HelpJump(const QString &keyword)
{
    if (Viewer)
        Viewer->ShowTopic(keyword);
}

void HelpQuit()
{
    if (Viewer)
        Viewer->CloseHelp();
}

void SetHelpViewer(HelpViewer *viewer) { Viewer = viewer; }
