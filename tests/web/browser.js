// SPDX-License-Identifier: GPL-3.0-or-later
// What the page tests share: the page served on 127.0.0.1 by a server of
// their own, Debian's Chromium driven by playwright-core (web/node_modules),
// and pixel counts on screenshots.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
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
    return {
        context, page, errors, profile,
        async close() {
            await context.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
        // { count, colours, first } of the pixels in rect = [x, y, w, h] of
        // a PNG (Buffer) within tolerance of colour ([r, g, b]; any pixel
        // without); with other (a second PNG), the pixels that differ.
        pixels(png, rect, colour, other) {
            return countPixels(decodePng(png), rect, colour, other ? decodePng(other) : null);
        },
    };
}

// Chromium's screenshots: 8-bit RGB or RGBA, not interlaced. Decoded here
// rather than in a second page, which would push the program's page into
// the background, where the browser stops drawing it.
function decodePng(png) {
    let offset = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString("latin1", offset + 4, offset + 8);
        const body = png.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0)
                throw new Error("unexpected PNG form");
            channels = body[9] === 6 ? 4 : 3;
        } else if (type === "IDAT") {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? pixels[y * stride + i - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
            const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
            let value = line[i];
            if (filter === 1) value += left;
            else if (filter === 2) value += up;
            else if (filter === 3) value += (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            pixels[y * stride + i] = value & 255;
        }
    }
    return { width, height, channels, pixels };
}

function countPixels(image, rect, colour, other) {
    const [x0, y0, w, h] = rect;
    let count = 0, first = null;
    const seen = new Set();
    for (let y = y0; y < y0 + h; ++y) {
        for (let x = x0; x < x0 + w; ++x) {
            const i = (y * image.width + x) * image.channels;
            const [r, g, b] = [image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]];
            first = first || [r, g, b];
            seen.add((r << 16) | (g << 8) | b);
            if (other) {
                const j = (y * other.width + x) * other.channels;
                if (Math.abs(r - other.pixels[j]) + Math.abs(g - other.pixels[j + 1]) + Math.abs(b - other.pixels[j + 2]) > 24)
                    ++count;
            } else if (!colour || Math.abs(r - colour[0]) + Math.abs(g - colour[1]) + Math.abs(b - colour[2]) <= 24) {
                ++count;
            }
        }
    }
    return { count, colours: seen.size, first };
}

// Until the page shows the program's screen (the loading box gone), then a
// moment for the first windows to be drawn.
async function waitStarted(page) {
    await page.waitForFunction(() => getComputedStyle(document.getElementById("ecran")).display === "block",
                               null, { timeout: 120000 });
    await page.waitForTimeout(2000);
}

module.exports = { serve, launch, waitStarted };
