#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, a static Qt for 64-bit Windows (x86_64-w64-mingw32) from
# Debian's own source packages of the host's Qt version (Qt Charts from its
# upstream module archive when the archive has no files for it), into a
# cache folder outside the repository; later runs find it there and return
# at once.
#   windows/build-qt.sh            qtbase, then qtcharts
#   windows/build-qt.sh qtbase     qtbase only
#   windows/build-qt.sh sources    only fetch the sources
# Prints the folder of the finished Qt on its last line.
# Needs: dpkg-dev (apt-get source), the MinGW cross compiler, ninja, the host Qt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

say() { printf '==> %s\n' "$*" >&2; }

CACHE=${FLUXAR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fluxar-windows}
SRC=$CACHE/src
. "$here/../cross/qt-sources.sh"
PREFIX=$CACHE/qt-$QT_UPSTREAM-mingw-static
JOBS=${FLUXAR_JOBS:-2}
MODULES=("$@")
[ $# -gt 0 ] || MODULES=(qtbase qtcharts)
mkdir -p "$CACHE"

build_qtbase() {
    [ -f "$PREFIX/.qtbase-done" ] && return
    local src build=$CACHE/build-qtbase
    src=$(fetch qt6-base)
    # The shared switches; no OpenGL, as the program paints with QPainter
    # only; no tablet events: Debian's sources leave out the tablet header
    # the Windows platform plugin needs for them.
    local options=(-prefix "$PREFIX" -xplatform win32-g++ "${QT_COMMON_OPTIONS[@]}" -opengl no -no-feature-tabletevent)
    # A build that stopped half-way goes on where it was; new options
    # configure the same folder again.
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$build/.fluxar-options" 2>/dev/null)" != "${options[*]}" ]; then
        say "configuring qtbase for Windows in $build"
        mkdir -p "$build"
        (cd "$build" && FLUXAR_QT_PREFIX= "$src/configure" "${options[@]}" -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
            -DQt6HostInfo_DIR="$QT_HOST_INFO_DIR") >&2
        printf '%s' "${options[*]}" >"$build/.fluxar-options"
    fi
    say "building qtbase (long: about 20 minutes on 2 free cores, much longer when other builds share them)"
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
        # This folder's toolchain file, wherever the repository is now.
        (cd "$build" && "$PREFIX/bin/qt-configure-module" "$src" -- -G Ninja \
            -DQT_CHAINLOAD_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake") >&2
    fi
    say "building qtcharts"
    cmake --build "$build" --parallel "$JOBS" >&2
    cmake --install "$build" >&2
    touch "$PREFIX/.qtcharts-done"
}

build_sources() {
    fetch qt6-base >/dev/null
    fetch qt6-charts >/dev/null
}

start=$(date +%s)
for m in "${MODULES[@]}"; do
    "build_$m"
done
say "static Qt for Windows ready in $PREFIX ($(( $(date +%s) - start )) s this run)"
printf '%s\n' "$PREFIX"
