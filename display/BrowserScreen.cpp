// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserScreen.h"

#include <QtGlobal> // Q_OS_WASM

#ifdef Q_OS_WASM
#include <emscripten.h>
#include <emscripten/bind.h>

namespace {
std::function<void()> LeftHandler;
bool Wanted = false;

void BrowserLeftFullScreen()
{
    if (Wanted && LeftHandler) {
        Wanted = false;
        LeftHandler();
    }
}

EM_JS(void, request_full_screen_js, (bool on), {
    // Refusals are the browser's to make (no gesture, a frame that may not):
    // the window then fills the page only, with no error to report.
    if (on) {
        if (!document.fullscreenElement && document.documentElement.requestFullscreen)
            document.documentElement.requestFullscreen().catch(function () {});
    } else if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
    }
});

EM_JS(void, watch_full_screen_js, (), {
    document.addEventListener('fullscreenchange', function () {
        if (!document.fullscreenElement)
            Module.fluxarBrowserLeftFullScreen();
    });
});
} // namespace

EMSCRIPTEN_BINDINGS(fluxar_browser_screen)
{
    emscripten::function("fluxarBrowserLeftFullScreen", &BrowserLeftFullScreen);
}

void SetBrowserFullScreen(bool on)
{
    Wanted = on;
    request_full_screen_js(on);
}

void WatchBrowserFullScreenLeft(std::function<void()> left)
{
    if (!LeftHandler)
        watch_full_screen_js();
    LeftHandler = std::move(left);
}
#else
void SetBrowserFullScreen(bool) {}
void WatchBrowserFullScreenLeft(std::function<void()>) {}
#endif
