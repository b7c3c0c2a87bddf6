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
QT_VERSION=$(dpkg-query -W -f='${Version}' qt6-base-dev)      # e.g. 6.4.2+dfsg-10
QT_UPSTREAM=${QT_VERSION%%[+-]*}
PREFIX=$CACHE/qt-$QT_UPSTREAM-mingw-static
SRC=$CACHE/src
JOBS=${FLUXAR_JOBS:-2}
MODULES=("$@")
[ $# -gt 0 ] || MODULES=(qtbase qtcharts)
mkdir -p "$CACHE" "$SRC"

# apt-get source needs deb-src lines: add them, for exactly the archives the
# binary packages come from, only when apt knows no source package yet.
enable_sources() {
    [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ] && return
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local f out=/etc/apt/sources.list.d/fluxar-deb-src.sources tmp
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # deb822 stanzas: keep those of type deb, as deb-src.
        awk 'BEGIN{RS=""; ORS="\n\n"} /(^|\n)Types:([^\n]* )?deb( [^\n]*)?(\n|$)/ {
                 sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$tmp.list"
    done
    if [ -s "$tmp" ]; then
        say "adding source lines to $out"
        $sudo install -m 644 "$tmp" "$out"
    fi
    if [ -s "$tmp.list" ]; then
        say "adding source lines to ${out%.sources}.list"
        $sudo install -m 644 "$tmp.list" "${out%.sources}.list"
    fi
    rm -f "$tmp" "$tmp.list"
    $sudo apt-get update -q
}

# Qt Charts when the archive has no source files for it: the upstream module
# archive of the same version, checked against this checksum before it is
# unpacked. FLUXAR_QTCHARTS_TARBALL names it; otherwise it is looked for in
# shared/third-party beside the repository.
QTCHARTS_TARBALL_NAME=qtcharts-everywhere-src-$QT_UPSTREAM.tar.xz
QTCHARTS_SHA256_6_4_2=7a93cef9290e1c534c8449bfb3058a741a175c604b3f5254ed3cbafad57567ae
QTCHARTS_TARBALL=${FLUXAR_QTCHARTS_TARBALL:-$(cd "$here/../.." && pwd)/shared/third-party/$QTCHARTS_TARBALL_NAME}

# unpack_qtcharts: the module archive into $SRC/qt6-charts-<version>, where
# fetch looks for it; false (with a message) when it is missing or wrong.
unpack_qtcharts() {
    local sum
    if [ "$QT_UPSTREAM" != 6.4.2 ]; then
        say "no known checksum of $QTCHARTS_TARBALL_NAME for Qt $QT_UPSTREAM"
        return 1
    fi
    if [ ! -f "$QTCHARTS_TARBALL" ]; then
        say "Qt Charts $QT_UPSTREAM: neither 'apt-get source qt6-charts' nor the file $QTCHARTS_TARBALL."
        say "Download $QTCHARTS_TARBALL_NAME (the Qt Charts module archive of Qt $QT_UPSTREAM) and put it there,"
        say "or name it with FLUXAR_QTCHARTS_TARBALL=/path/to/$QTCHARTS_TARBALL_NAME."
        return 1
    fi
    sum=$(sha256sum "$QTCHARTS_TARBALL" | cut -d' ' -f1)
    if [ "$sum" != "$QTCHARTS_SHA256_6_4_2" ]; then
        say "$QTCHARTS_TARBALL: SHA-256 $sum, expected $QTCHARTS_SHA256_6_4_2; not used"
        return 1
    fi
    say "unpacking $QTCHARTS_TARBALL (SHA-256 checked) into $SRC"
    rm -rf "$SRC/qtcharts-everywhere-src-$QT_UPSTREAM" "$SRC/qt6-charts-$QT_UPSTREAM"
    tar -xJf "$QTCHARTS_TARBALL" -C "$SRC"
    mv "$SRC/qtcharts-everywhere-src-$QT_UPSTREAM" "$SRC/qt6-charts-$QT_UPSTREAM"
}

# fetch <source package>: unpacks the version matching the host's Qt.
fetch() {
    local pkg=$1 dir
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$QT_UPSTREAM*" | head -n1)
    if [ -z "$dir" ]; then
        enable_sources
        say "fetching the sources of $pkg $QT_UPSTREAM into $SRC"
        if ! (cd "$SRC" && apt-get source -q "$pkg" >&2); then
            [ "$pkg" = qt6-charts ] && unpack_qtcharts || true
        fi
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-$QT_UPSTREAM*" | head -n1)
    fi
    [ -n "$dir" ] || { say "no sources of $pkg $QT_UPSTREAM in $SRC"; exit 1; }
    printf '%s\n' "$dir"
}

build_qtbase() {
    [ -f "$PREFIX/.qtbase-done" ] && return
    local src build=$CACHE/build-qtbase
    src=$(fetch qt6-base)
    # Static release build of what Fluxar uses (Core, Gui, Widgets, Test and
    # the Windows platform and style). No OpenGL or Vulkan: the program
    # paints with QPainter only. No tablet events: Debian's sources
    # leave out the tablet header the Windows platform plugin needs for them.
    local options=(-prefix "$PREFIX" -xplatform win32-g++ -static -release
        -qt-host-path /usr -nomake examples -nomake tests
        -opengl no -no-feature-vulkan -no-feature-tabletevent
        -no-feature-sql -no-feature-network -no-feature-dbus -no-feature-printsupport
        -no-feature-concurrent -no-feature-xml
        -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-icu)
    # A build that stopped half-way goes on where it was; new options
    # configure the same folder again.
    if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$build/.fluxar-options" 2>/dev/null)" != "${options[*]}" ]; then
        say "configuring qtbase for Windows in $build"
        mkdir -p "$build"
        (cd "$build" && FLUXAR_QT_PREFIX= "$src/configure" "${options[@]}" -- -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
            -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo) >&2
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
