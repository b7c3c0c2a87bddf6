#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, Google Benchmark for WebAssembly from Debian's own source
# package of the host's version, into the web cache folder, so that
# fluxar_bench runs under Node.js beside the native one. Prints its install
# folder on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

say() { printf '==> %s\n' "$*" >&2; }

CACHE=${FLUXAR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fluxar-web}
SRC=$CACHE/src
. "$here/../cross/qt-sources.sh"   # enable_sources
VERSION=$(dpkg-query -W -f='${Version}' libbenchmark-dev)
UPSTREAM=${VERSION%%-*}
PREFIX=$CACHE/benchmark-$UPSTREAM-wasm
if [ ! -f "$PREFIX/.done" ]; then
    dir=$(find "$SRC" -maxdepth 1 -type d -name "benchmark-$UPSTREAM*" | head -n1)
    if [ -z "$dir" ]; then
        enable_sources
        say "fetching the sources of benchmark $UPSTREAM into $SRC"
        mkdir -p "$SRC"
        (cd "$SRC" && apt-get source -q "benchmark=$VERSION" >&2)
        dir=$(find "$SRC" -maxdepth 1 -type d -name "benchmark-$UPSTREAM*" | head -n1)
    fi
    build=$CACHE/build-benchmark
    say "building Google Benchmark $UPSTREAM for WebAssembly"
    emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
        -DGIT_VERSION=0.0.0 >&2   # Debian's sources ask no git for it
    cmake --build "$build" -j3 >&2
    cmake --install "$build" >&2
    touch "$PREFIX/.done"
fi
printf '%s\n' "$PREFIX"
