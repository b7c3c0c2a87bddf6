// SPDX-License-Identifier: GPL-3.0-or-later
// node page_e2e.js <page folder> <artifacts folder>
// The page in headless Chromium, as a pupil uses it: it loads, the menu
// window shows, a click opens the animation with its panel, the molecules
// move, F5 takes the browser's full screen, F6 opens the measurement window,
// its table downloads as a CSV file, a setting changed there survives a
// reload (kept in IndexedDB), and the console shows no error; the help
// window and the options dialog open and close. Each screenshot goes to the artifacts folder.
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch, waitStarted } = require("./browser");

const [pageFolder, artifacts] = process.argv.slice(2);
if (!pageFolder || !artifacts) {
    console.error("usage: node page_e2e.js <page folder> <artifacts folder>");
    process.exit(2);
}
fs.mkdirSync(artifacts, { recursive: true });

// The layout at 1280 x 800, where the menu window and the animation window
// fill the page: the first link of the menu, the animation's box, the
// panel's title bar at the bottom right, the measurement window's duration.
const VIEWPORT = { width: 1280, height: 800 };
const FIRST_LINK = [145, 47];
const HELP_LINK = [100, 115];
const OPTIONS_MENU = [80, 8];
const PREFERENCES_ITEM = [128, 31];
const OPTIONS_CANCEL = [674, 534];          // the dialog, centred in the page
const HELP_BLUE = [29, 63, 138];          // the help file's titles
const BOX = [40, 40, 1190, 620];           // inside the walls, above the panel
const PANEL_TITLE = [1045, 684, 180, 14];
const DURATION = [1210, 90, 40, 16];        // the text of its combo box
const SAVE_TABLE = [150, 777];               // its "Enregistrer..." button

let failures = 0;
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok)
        ++failures;
}

async function shot(page, name) {
    const file = path.join(artifacts, name + ".png");
    const png = await page.screenshot({ path: file });
    console.log(`     screenshot ${file}`);
    return png;
}

// The page again, the animation opened from the menu window and the
// measurement window from it, as after a pupil's return to the page.
async function reloadToMesures(page) {
    await page.reload();
    await waitStarted(page);
    await page.mouse.click(...FIRST_LINK);
    await page.waitForTimeout(2500);
    await page.keyboard.press("F6");
    await page.waitForTimeout(2500);
}

async function main() {
    const server = await serve(pageFolder);
    const browser = await launch(VIEWPORT);
    const { page, errors } = browser;
    try {
        await page.addInitScript(() => {
            const request = Element.prototype.requestFullscreen;
            window.fluxarFullScreenAsked = 0;
            Element.prototype.requestFullscreen = function (...options) {
                ++window.fluxarFullScreenAsked;
                return request.apply(this, options);
            };
        });
        await page.goto(server.url + "fluxar.html");
        check(await page.title() === "Fluxar", "the page's title is Fluxar");
        check((await page.textContent("#chargement")).includes("Chargement de Fluxar..."), "the loading box says Chargement de Fluxar...");
        await waitStarted(page);

        const menu = await shot(page, "01-menu");
        // The tiled background and the black link texts: many colours, and
        // dark pixels where the first link is written.
        const all = browser.pixels(menu, [0, 0, VIEWPORT.width, VIEWPORT.height]);
        const link = browser.pixels(menu, [40, 36, 210, 22], [0, 0, 0]);
        check(all.colours > 50, `the menu window is drawn (${all.colours} colours)`);
        check(link.count > 150, `the first link is written (${link.count} black pixels)`);

        // The help window (closed with Esc) and the options dialog (closed
        // with its "Annuler").
        await page.mouse.click(...HELP_LINK);
        await page.waitForTimeout(2000);
        const help = await shot(page, "01a-help");
        const heading = await browser.pixels(help, [0, 30, VIEWPORT.width, 40], HELP_BLUE);
        check(heading.count > 300, `the help window shows its first title (${heading.count} pixels of its blue)`);
        await page.keyboard.press("Escape");
        await page.waitForTimeout(1000);
        await page.mouse.click(...OPTIONS_MENU);
        await page.waitForTimeout(700);
        await page.mouse.click(...PREFERENCES_ITEM);
        await page.waitForTimeout(1500);
        const options = await shot(page, "01b-options");
        const dialog = await browser.pixels(menu, [0, 0, VIEWPORT.width, VIEWPORT.height], null, options);
        check(dialog.count > 20000, `the options dialog shows (${dialog.count} pixels changed)`);
        await page.mouse.click(...OPTIONS_CANCEL);
        await page.waitForTimeout(1000);
        const back = await browser.pixels(menu, [0, 0, VIEWPORT.width, VIEWPORT.height], null, await shot(page, "01c-menu-again"));
        check(back.count < 2000, `both closed, the menu window is back (${back.count} pixels differ)`);

        await page.mouse.click(...FIRST_LINK);
        await page.waitForTimeout(2500);
        const first = await shot(page, "02-animation");
        await page.waitForTimeout(1000);
        const second = await shot(page, "03-animation-later");
        const red = browser.pixels(first, BOX, [200, 0, 0]);
        const blue = browser.pixels(first, BOX, [0, 20, 200]);
        check(red.count > 100 && blue.count > 400, `the box holds red and blue molecules (${red.count}, ${blue.count} pixels)`);
        const title = browser.pixels(first, [PANEL_TITLE[0] + 150, PANEL_TITLE[1] + 2, 1, 1]);
        const titleBar = browser.pixels(first, PANEL_TITLE, title.first);
        check(titleBar.count > PANEL_TITLE[2] * PANEL_TITLE[3] / 2 && title.first[2] > 150,
              `the panel's title bar is at the bottom right (${titleBar.count} pixels of rgb(${title.first}))`);
        const moved = browser.pixels(first, BOX, null, second);
        check(moved.count > 200, `the molecules move (${moved.count} pixels of the box changed in 1 s)`);

        await page.keyboard.press("F5");
        await page.waitForTimeout(1500);
        const asked = await page.evaluate(() => window.fluxarFullScreenAsked);
        check(asked === 1 && await page.evaluate(() => document.fullscreenElement !== null),
              `F5: the browser's full screen (${asked} request)`);
        await shot(page, "04-full-screen");
        await page.keyboard.press("F5");
        await page.waitForTimeout(1500);
        check(await page.evaluate(() => document.fullscreenElement === null), "F5 again: out of the browser's full screen");

        await page.keyboard.press("F6");
        await page.waitForTimeout(2500);
        const mesures = await shot(page, "05-mesures");
        const changed = browser.pixels(second, [0, 0, VIEWPORT.width, VIEWPORT.height], null, mesures);
        check(changed.count > VIEWPORT.width * VIEWPORT.height / 3, `F6: the measurement window shows (${changed.count} pixels changed)`);

        // The table's export: the browser downloads it.
        const download = page.waitForEvent("download", { timeout: 10000 });
        await page.mouse.click(...SAVE_TABLE);
        const file = await download;
        const csv = fs.readFileSync(await file.path());
        check(file.suggestedFilename() === "mesures.csv" && csv.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])),
              `"Enregistrer..." downloads ${file.suggestedFilename()} (${csv.length} bytes, UTF-8 with its mark)`);
        await page.waitForTimeout(500);

        // The duration one step down: a setting of the measurement window.
        await page.mouse.click(DURATION[0] + 30, DURATION[1] + 8);
        await page.waitForTimeout(700);
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Enter");
        await page.mouse.move(600, 600);   // no hover left on the combo box
        await page.waitForTimeout(1000);
        const chosen = await shot(page, "06-mesures-duration");
        const durationChanged = browser.pixels(mesures, DURATION, null, chosen);
        check(durationChanged.count > 20, `another duration is chosen (${durationChanged.count} pixels changed)`);

        // The page goes out of sight, as when the pupil changes tab: the
        // program saves, and the folder reaches IndexedDB.
        // Writes done so far (the program keeps its state every 10 s too):
        // the one the hidden page starts is the next, and none may still run.
        const before = await page.evaluate(() => qtLoader.module().fluxarSettingsKept || 0);
        await page.evaluate(() => {
            Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
            document.dispatchEvent(new Event("visibilitychange"));
            delete document.visibilityState;
        });
        await page.waitForFunction((count) => (qtLoader.module().fluxarSettingsKept || 0) > count
                                               && !qtLoader.module().fluxarSyncing, before, { timeout: 10000 });
        check(true, "the settings reached the browser's storage");

        await reloadToMesures(page);
        const reloaded = await shot(page, "07-mesures-after-reload");
        const kept = browser.pixels(chosen, DURATION, null, reloaded);
        const notDefault = browser.pixels(mesures, DURATION, null, reloaded);
        check(kept.count < 10 && notDefault.count > 20,
              `after a reload the chosen duration is back (${kept.count} pixels differ from it, ${notDefault.count} from the default)`);

        // Reloaded at once, with no time out of sight: the settings kept
        // every 10 s are back (the write the reload itself starts is lost).
        // Two steps up this time: neither the default nor the value kept.
        await page.mouse.click(DURATION[0] + 30, DURATION[1] + 8);
        await page.waitForTimeout(700);
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("ArrowUp");
        await page.keyboard.press("Enter");
        await page.mouse.move(600, 600);
        await page.waitForTimeout(11000);
        const chosenAgain = await shot(page, "08-mesures-duration-again");
        await reloadToMesures(page);
        const reloadedAgain = await shot(page, "09-mesures-after-direct-reload");
        const keptAgain = browser.pixels(chosenAgain, DURATION, null, reloadedAgain);
        const changedAgain = browser.pixels(chosen, DURATION, null, chosenAgain);
        const notDefaultAgain = browser.pixels(mesures, DURATION, null, chosenAgain);
        check(changedAgain.count > 20 && notDefaultAgain.count > 20 && keptAgain.count < 10,
              `a reload 11 s after a change keeps it (${changedAgain.count} pixels changed, ${keptAgain.count} differ after)`);

        check(errors.length === 0, `no console error${errors.length ? ": " + errors.join(" | ") : ""}`);
    } finally {
        await browser.close();
        server.stop();
    }
    console.log(failures ? `${failures} check(s) failed` : "all checks passed");
    process.exit(failures ? 1 : 0);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
