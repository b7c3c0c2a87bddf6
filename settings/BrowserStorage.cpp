// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserStorage.h"

#include <QtGlobal> // Q_OS_WASM

#ifdef Q_OS_WASM
#include <emscripten.h>

void KeepSettingsInBrowser()
{
    EM_ASM({
        if (Module.fluxarKeepSettings)
            Module.fluxarKeepSettings();
    });
}
#else
void KeepSettingsInBrowser() {}
#endif
