#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, a static Qt for WebAssembly from Debian's own source packages
# of the host's Qt version (Qt Charts from its upstream module archive when
# the archive has no files for it) with Debian's emscripten, into a cache
# folder outside the repository; later runs find it there and return at once.
#   web/build-qt.sh            qtbase, then qtcharts
#   web/build-qt.sh qtbase     qtbase only
# Prints the folder of the finished Qt on its last line; the line before it
# is the EMSDK folder that builds against it need.
# Needs: dpkg-dev (apt-get source), emscripten, node-acorn, ninja, the host Qt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

say() { printf '==> %s\n' "$*" >&2; }

CACHE=${FLUXAR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fluxar-web}
SRC=$CACHE/src
. "$here/../cross/qt-sources.sh"
PREFIX=$CACHE/qt-$QT_UPSTREAM-wasm-static
# Qt's compile jobs are heavy and the machine is shared: 4 at most unless told.
JOBS=${FLUXAR_JOBS:-4}
MODULES=("$@")
[ $# -gt 0 ] || MODULES=(qtbase qtcharts)
mkdir -p "$CACHE"

# Qt's build finds emscripten through an emsdk layout only: EMSDK holding
# .emscripten that names upstream/emscripten, which holds the compiler's
# scripts. Debian's package is laid out otherwise, so links make one.
# Its JavaScript optimiser needs Debian's acorn, which Node.js finds only
# on NODE_PATH.
make_emsdk() {
    EMSDK=$CACHE/emsdk
    local root=$EMSDK/upstream/emscripten f
    if [ ! -f "$EMSDK/.emscripten" ]; then
        say "making an emsdk layout of Debian's emscripten in $EMSDK"
        mkdir -p "$root"
        for f in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
            ln -sfn "$f" "$root/$(basename "$f")"
        done
        for f in emcc em++ emar emranlib emcmake em-config; do
            ln -sfn "/usr/bin/$f" "$root/$f"
        done
        printf '%s\n' "import os" "emsdk_path = os.path.dirname(os.path.realpath(__file__))" \
            "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$EMSDK/.emscripten"
    fi
    export EMSDK
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

build_qtbase() {
    [ -f "$PREFIX/.qtbase-done" ] && return
    local src build=$CACHE/build-qtbase
    src=$(fetch qt6-base)
    # OpenGL ES 2 (WebGL): the page's compositor draws every window's
    # backing store with it; without it Qt builds no backing store there.
    local options=(-prefix "$PREFIX" -xplatform wasm-emscripten "${QT_COMMON_OPTIONS[@]}" -opengl es2)
    # A build that stopped half-way goes on where it was; new options
    # configure the same folder again.
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$build/.fluxar-options" 2>/dev/null)" != "${options[*]}" ]; then
        say "configuring qtbase for WebAssembly in $build"
        mkdir -p "$build"
        (cd "$build" && "$src/configure" "${options[@]}" -- -G Ninja \
            -DQt6HostInfo_DIR="$QT_HOST_INFO_DIR") >&2
        printf '%s' "${options[*]}" >"$build/.fluxar-options"
    fi
    say "building qtbase (about 10 minutes on 4 free cores, longer when other builds share them)"
    cmake --build "$build" --parallel "$JOBS" >&2
    cmake --install "$build" >&2
    touch "$PREFIX/.qtbase-done"
}

build_qtcharts() {
    [ -f "$PREFIX/.qtcharts-done" ] && return
    local src build=$CACHE/build-qtcharts
    src=$(fetch qt6-charts)
    if [ ! -f "$build/CMakeCache.txt" ]; then
        say "configuring qtcharts in $build"
        mkdir -p "$build"
        (cd "$build" && "$PREFIX/bin/qt-configure-module" "$src" -- -G Ninja) >&2
    fi
    say "building qtcharts"
    cmake --build "$build" --parallel "$JOBS" >&2
    cmake --install "$build" >&2
    touch "$PREFIX/.qtcharts-done"
}

start=$(date +%s)
make_emsdk
for m in "${MODULES[@]}"; do
    "build_$m"
done
say "static Qt for WebAssembly ready in $PREFIX ($(( $(date +%s) - start )) s this run)"
printf '%s\n' "$EMSDK" "$PREFIX"
