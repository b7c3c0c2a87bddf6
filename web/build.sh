#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Fluxar for the web browser (Qt for WebAssembly) against the static
# Qt that build-qt.sh makes once in the cache folder:
#   build-web/            the page, ready for any static web server:
#                         fluxar.html, qtloader.js, fluxar.js, fluxar.wasm, Lisezmoi.txt,
#                         fluxar.png, and gzip-compressed copies (.gz) of the big ones
#   build-web/cmake/      the CMake build (the gas tests and the benchmark too)
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '==> %s\n' "$*"; }

PAGE=$(realpath -m "${FLUXAR_WEB_BUILD:-$PWD/build-web}")
BUILD=$PAGE/cmake

out=$(web/build-qt.sh)
EMSDK=$(printf '%s\n' "$out" | tail -n2 | head -n1)
QT_PREFIX=$(printf '%s\n' "$out" | tail -n1)
BENCH_PREFIX=$(web/build-bench.sh | tail -n1)
say "static Qt for WebAssembly: $QT_PREFIX"
export EMSDK
# Emscripten's JavaScript optimiser needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    say "configuring $BUILD"
    "$QT_PREFIX/bin/qt-cmake" -S . -B "$BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DQT_HOST_PATH=/usr \
        -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
        -Dbenchmark_DIR="$BENCH_PREFIX/lib/cmake/benchmark" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/web/node-run.sh" \
        -DFLUXAR_PAGE_DIR="$PAGE"
fi
say "building $BUILD"
start=$(date +%s)
cmake --build "$BUILD" -j3
# Compressed copies beside the files, for servers that send those as they
# are (nginx's gzip_static, for one); -n: no name or time inside, so builds match.
for f in fluxar.wasm fluxar.js qtloader.js; do
    gzip -9 -n -k -f "$PAGE/$f"
done
raw=$(stat -c %s "$PAGE/fluxar.wasm")
packed=$(stat -c %s "$PAGE/fluxar.wasm.gz")
say "page ready in $PAGE ($(( $(date +%s) - start )) s): fluxar.wasm $raw bytes, $packed gzip-compressed"
