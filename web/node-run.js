// SPDX-License-Identifier: GPL-3.0-or-later
// node node-run.js <program>.js [arguments]: starts a Qt for WebAssembly
// program (built as a module factory, as Qt builds every program) under
// Node.js, and exits with main()'s return value. The program must be linked
// with EXIT_RUNTIME, or its end would not be seen.
"use strict";
const path = require("path");

const [program, ...args] = process.argv.slice(2);
if (!program) {
    console.error("usage: node node-run.js <program>.js [arguments]");
    process.exit(2);
}
// Emscripten 3.1.6 takes a global fetch for a browser's and would fetch the
// .wasm by its file path; without it, it reads the file as Node.js does.
delete globalThis.fetch;
const createInstance = require(path.resolve(program));
createInstance({
    arguments: args,
    print: (text) => process.stdout.write(text + "\n"),
    printErr: (text) => process.stderr.write(text + "\n"),
    onExit: (code) => process.exit(code),
}).catch((error) => {
    console.error(error);
    process.exit(1);
});
