#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds Fluxar for 64-bit Windows into ./build-windows:
#   build-windows/app/Fluxar.exe            the program (no DLL needed beside it)
#   build-windows/Fluxar-1.0-setup.exe      its installer (NSIS)
# against the static Qt that build-qt.sh makes once in the cache folder.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '==> %s\n' "$*"; }

BUILD=$(realpath -m "${FLUXAR_WINDOWS_BUILD:-$PWD/build-windows}")  # absolute: makensis works in its script's folder

# Qt Charts only once the program uses it.
modules=(qtbase)
grep -qs 'Charts' CMakeLists.txt ./*/CMakeLists.txt && modules+=(qtcharts)
QT_PREFIX=$(windows/build-qt.sh "${modules[@]}" | tail -n1)
say "static Qt for Windows: $QT_PREFIX"

# The toolchain file searches the static Qt as well as the MinGW sysroot.
export FLUXAR_QT_PREFIX=$QT_PREFIX
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    say "configuring $BUILD"
    cmake -S . -B "$BUILD" -G Ninja "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/windows/mingw-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$QT_PREFIX" \
        -DQT_HOST_PATH=/usr \
        -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
        -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
        -DFLUXAR_BENCH=OFF
fi
say "building $BUILD"
cmake --build "$BUILD" -j2

# The installer takes the read-me with Windows line ends and a byte-order
# mark, so that every Notepad shows its accents right.
stage=$BUILD/installer
rm -rf "$stage" && mkdir -p "$stage"
cp "$BUILD/app/Fluxar.exe" resources/help/Fluxar.hlp "$stage/"
{ printf '\xef\xbb\xbf'; sed 's/\r*$/\r/' resources/help/Lisezmoi.txt; } >"$stage/Lisezmoi.txt"
sed 's/\r*$/\r/' COPYING >"$stage/COPYING.txt"
x86_64-w64-mingw32-strip "$stage/Fluxar.exe"
version=$(sed -n 's/^project(Fluxar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
say "making the installer"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$BUILD/Fluxar-$version-setup.exe" windows/fluxar.nsi
say "built $BUILD/app/Fluxar.exe ($(stat -c %s "$stage/Fluxar.exe") bytes stripped) and $BUILD/Fluxar-$version-setup.exe ($(stat -c %s "$BUILD/Fluxar-$version-setup.exe") bytes)"
