// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPage.h"

#include <QtGlobal> // Q_OS_WASM

#ifdef Q_OS_WASM
#include "DisplayF.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <emscripten.h>
#include <emscripten/bind.h>

namespace {
std::function<void()> HiddenHandler;

// Run at once, from the browser's event: work queued to Qt's loop would not
// run any more when the page is being closed or reloaded.
void PageHidden()
{
    if (HiddenHandler)
        HiddenHandler();
}

EM_JS(void, watch_page_hidden_js, (), {
    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden')
            Module.fluxarPageHidden();
    });
});
} // namespace

// For the page's speed measurement (tests/web/page_speed.js).
double Ticks() { return double(AnimationTicks); }

EMSCRIPTEN_BINDINGS(fluxar_browser_page)
{
    emscripten::function("fluxarPageHidden", &PageHidden);
    emscripten::function("fluxarTicks", &Ticks);
}

void PreparePage()
{
    for (const char *face : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-%1.ttf").arg(QLatin1String(face)));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

void WatchPageHidden(std::function<void()> keep)
{
    if (!HiddenHandler)
        watch_page_hidden_js();
    HiddenHandler = std::move(keep);
}
#else
void PreparePage() {}
void WatchPageHidden(std::function<void()>) {}
#endif
