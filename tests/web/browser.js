// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests share: the page served on 127.0.0.1 by a server of
// their own, Debian's Chromium driven by playwright-core (web/node_modules),
// and pixel counts on screenshots, decoded by the browser itself.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require(path.resolve(__dirname, "../../web/node_modules/playwright-core"));

function chromiumPath() {
    for (const dir of (process.env.PATH || "").split(":")) {
        for (const name of ["chromium", "chromium-browser"]) {
            const file = path.join(dir, name);
            if (fs.existsSync(file))
                return file;
        }
    }
    throw new Error("chromium is not on PATH (apt-get install chromium)");
}

// Serves folder on a free port of 127.0.0.1; resolves to { url, stop }.
function serve(folder) {
    return new Promise((resolve, reject) => {
        const server = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "0", "--directory", folder],
                             { stdio: ["ignore", "pipe", "pipe"] });
        server.on("error", reject);
        server.stdout.on("data", (data) => {
            const port = /port (\d+)/.exec(String(data));
            if (port)
                resolve({ url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() });
        });
    });
}

// A fresh profile each run: no cache, no storage left from an earlier run.
// Software WebGL (SwiftShader) stands in for the GPU, which is off.
async function launch(viewport) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fluxar-chromium-"));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: chromiumPath(),
        headless: true,
        viewport,
        args: ["--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader"],
    });
    const page = context.pages()[0] || await context.newPage();
    const errors = [];
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    page.on("pageerror", (error) => errors.push(String(error)));
    // Screenshots are decoded in a page of their own, away from the program.
    const lab = await context.newPage();
    return {
        context, page, errors, profile,
        async close() {
            await context.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
        // { count, colours, first } of the pixels in rect = [x, y, w, h] of a PNG
        // (Buffer) within tolerance of colour ([r, g, b]; any pixel without);
        // with other (a second PNG), the pixels that differ between them.
        async pixels(png, rect, colour, other) {
            return lab.evaluate(async ({ a, b, rect, colour }) => {
                async function decode(base64) {
                    const image = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
                    const canvas = new OffscreenCanvas(image.width, image.height);
                    const context = canvas.getContext("2d");
                    context.drawImage(image, 0, 0);
                    return context.getImageData(rect[0], rect[1], rect[2], rect[3]).data;
                }
                const first = await decode(a);
                const second = b ? await decode(b) : null;
                let count = 0;
                const seen = new Set();
                for (let i = 0; i < first.length; i += 4) {
                    const [r, g, bl] = [first[i], first[i + 1], first[i + 2]];
                    seen.add((r << 16) | (g << 8) | bl);
                    if (second) {
                        if (Math.abs(r - second[i]) + Math.abs(g - second[i + 1]) + Math.abs(bl - second[i + 2]) > 24)
                            ++count;
                    } else if (!colour || Math.abs(r - colour[0]) + Math.abs(g - colour[1]) + Math.abs(bl - colour[2]) <= 24) {
                        ++count;
                    }
                }
                return { count, colours: seen.size, first: [first[0], first[1], first[2]] };
            }, { a: png.toString("base64"), b: other ? other.toString("base64") : null, rect, colour });
        },
    };
}

// Until the page shows the program's screen (the loading box gone), then a
// moment for the first windows to be drawn.
async function waitStarted(page) {
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ecran")).display === "block",
                               null, { timeout: 120000 });
    await page.waitForTimeout(2000);
}

module.exports = { serve, launch, waitStarted };
