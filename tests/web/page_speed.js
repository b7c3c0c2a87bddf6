// SPDX-License-Identifier: GPL-3.0-or-later
// node page_speed.js <page folder> <artifacts folder> [seconds]
// The animation's speed in the page, in headless Chromium at 1920 x 1080:
// 500 molecules of radius 50 (chosen in the panel, as a teacher would),
// then the ticks the program runs over the given time (60 s by default) and
// the CPU time the page's renderer spends meanwhile. A measurement, not a
// test: it prints the figures and fails only when the page does not run.
"use strict";
const fs = require("fs");
const path = require("path");
const { serve, launch, waitStarted } = require("./browser");

const [pageFolder, artifacts, secondsText] = process.argv.slice(2);
if (!pageFolder || !artifacts) {
    console.error("usage: node page_speed.js <page folder> <artifacts folder> [seconds]");
    process.exit(2);
}
const seconds = Number(secondsText || 60);
fs.mkdirSync(artifacts, { recursive: true });

const VIEWPORT = { width: 1920, height: 1080 };
const FIRST_LINK = [145, 47];
// The "+" halves of the panel's spin buttons, at the bottom right of the
// animation window: the count from 50 (the default, entry 7) to 500 (entry
// 15), the radius from 12 (entry 8) to 50 (entry 15).
const COUNT_UP = [1697, 1004];
const SIZE_UP = [1822, 1004];

// CPU seconds (user + system) of every Chromium process of this profile:
// the renderer, the GPU process (SwiftShader draws there), the browser.
function chromiumCpu(profile) {
    const tick = 100;  // USER_HZ on Linux
    let total = 0;
    for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
        try {
            if (!fs.readFileSync(`/proc/${pid}/cmdline`, "latin1").includes(profile))
                continue;
            const fields = fs.readFileSync(`/proc/${pid}/stat`, "latin1").split(") ")[1].split(" ");
            total += (Number(fields[11]) + Number(fields[12])) / tick;
        } catch (error) {
            // gone meanwhile
        }
    }
    return total;
}

async function press(page, at, times) {
    for (let i = 0; i < times; ++i) {
        await page.mouse.click(...at);
        await page.waitForTimeout(400);
    }
}

async function main() {
    const server = await serve(pageFolder);
    const browser = await launch(VIEWPORT);
    const { page, errors } = browser;
    try {
        await page.goto(server.url + "fluxar.html");
        await waitStarted(page);
        await page.mouse.click(...FIRST_LINK);
        await page.waitForTimeout(2500);
        await page.screenshot({ path: path.join(artifacts, "speed-0-panel.png") });
        await press(page, COUNT_UP, 8);
        await press(page, SIZE_UP, 7);
        await page.mouse.move(VIEWPORT.width / 2, VIEWPORT.height / 2);
        await page.waitForTimeout(3000);
        await page.screenshot({ path: path.join(artifacts, "speed-1-500-molecules.png") });

        const cdp = await page.context().newCDPSession(page);
        await cdp.send("Performance.enable");
        const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
        const ticks = () => page.evaluate(() => qtLoader.module().fluxarTicks());
        const t0 = await ticks(), cpu0 = await metric("TaskDuration"), all0 = chromiumCpu(browser.profile), wall0 = Date.now();
        await page.waitForTimeout(seconds * 1000);
        const t1 = await ticks(), cpu1 = await metric("TaskDuration"), all1 = chromiumCpu(browser.profile), wall1 = Date.now();
        await page.screenshot({ path: path.join(artifacts, "speed-2-after.png") });
        const wall = (wall1 - wall0) / 1000;
        const rate = (t1 - t0) / wall;
        console.log(`ticks: ${t1 - t0} in ${wall.toFixed(1)} s = ${rate.toFixed(2)} ticks per second (goal 20)`);
        console.log(`renderer CPU (main thread tasks): ${(cpu1 - cpu0).toFixed(1)} s in ${wall.toFixed(1)} s = ${(100 * (cpu1 - cpu0) / wall).toFixed(0)} % of one core`);
        console.log(`all Chromium processes: ${(all1 - all0).toFixed(1)} s CPU = ${(100 * (all1 - all0) / wall).toFixed(0)} % of one core`);
        if (errors.length)
            console.log(`console errors: ${errors.join(" | ")}`);
        process.exitCode = t1 > t0 ? 0 : 1;
    } finally {
        await browser.close();
        server.stop();
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
