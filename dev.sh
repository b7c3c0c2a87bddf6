#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fluxar developer commands.
#   ./dev.sh run    install what is missing, build, start the program
#   ./dev.sh test   install what is missing, build, run every test, then build
#                   and run the tests again with AddressSanitizer and
#                   UndefinedBehaviorSanitizer in ./build-asan
#   ./dev.sh package  install what is missing, build, make the Debian package
#                   ./build/fluxar_<version>_amd64.deb
# Both build into ./build with 2 jobs and reuse it on later runs.
#   ./dev.sh windows       cross-build Fluxar.exe and its installer for
#                          Windows into ./build-windows (the first run also
#                          builds a static Qt, 20 minutes to an hour; see windows/)
#   ./dev.sh windows-test  the same, then the Windows tests under Wine
#   ./dev.sh web           build Fluxar for the web browser into ./build-web,
#                          a folder any static web server can host (the first
#                          run also builds a static Qt for WebAssembly; see web/)
#   ./dev.sh web-serve     the same page served on http://127.0.0.1:8000/fluxar.html
#   ./dev.sh web-test      build it, then its tests: the model under Node.js,
#                          the page in headless Chromium
set -euo pipefail
cd "$(dirname "$0")"

say() { printf '==> %s\n' "$*"; }

PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev
          libgl-dev libxcb1-dev fonts-liberation libbenchmark-dev xvfb xauth openbox xdotool xclip imagemagick
          x11-utils python3 dpkg-dev file lintian appstream desktop-file-utils qt6-translations-l10n
          xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils at-spi2-core python3-pyatspi dbus-x11)

# The Windows build and its tests under Wine; not needed by run or test.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix ninja-build dpkg-dev nsis wine wine64)

# The web build (Qt for WebAssembly with Debian's emscripten) and its tests
# (Node.js, Chromium; npm brings playwright-core). Node.js and npm only when
# the machine has none: one from elsewhere (NodeSource's carries npm) would
# otherwise be replaced by Debian's.
WEB_PACKAGES=(emscripten node-acorn ninja-build dpkg-dev chromium fonts-liberation
              qt6-translations-l10n python3 libbenchmark-dev)
command -v node >/dev/null || WEB_PACKAGES+=(nodejs)
command -v npm >/dev/null || WEB_PACKAGES+=(npm)

# install_missing [more packages]: PACKAGES and those.
install_missing() {
    local missing=() p
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "all packages present"
        return
    fi
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    say "installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    local dir=$1; shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        say "configuring $dir $*"
        cmake -S . -B "$dir" "$@"
    fi
    say "building $dir"
    cmake --build "$dir" -j2
}

case "${1:-}" in
run)
    install_missing
    build build
    say "starting build/app/fluxar"
    exec ./build/app/fluxar
    ;;
test)
    install_missing
    build build
    say "running the tests"
    ctest --test-dir build --output-on-failure --timeout 1200
    # The same tests once more with memory and undefined-behaviour checks;
    # any report fails the test. Qt and the X and font libraries keep a few
    # blocks until exit: tests/lsan.supp names those libraries, never ours.
    build build-asan -DFLUXAR_SANITIZE=ON -DFLUXAR_BENCH=OFF
    say "running the tests under the sanitizers"
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
        ctest --test-dir build-asan --output-on-failure --timeout 1200
    say "all tests passed"
    ;;
package)
    install_missing
    build build
    say "making the Debian package"
    (cd build && cpack --config CPackConfig.cmake)
    say "made $(ls build/fluxar_*_amd64.deb)"
    ;;
windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    exec windows/build.sh
    ;;
windows-test)
    install_missing "${WINDOWS_PACKAGES[@]}"
    windows/build.sh
    exec windows/test.sh
    ;;
web)
    install_missing "${WEB_PACKAGES[@]}"
    exec web/build.sh
    ;;
web-serve)
    install_missing "${WEB_PACKAGES[@]}"
    web/build.sh
    # Bound to this machine only: the page is for a try, not for the network.
    say "serving build-web/ on http://127.0.0.1:${FLUXAR_WEB_PORT:-8000}/fluxar.html (Ctrl+C stops)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web "${FLUXAR_WEB_PORT:-8000}"
    ;;
web-test)
    install_missing "${WEB_PACKAGES[@]}"
    exec web/test.sh
    ;;
*)
    echo "usage: $0 run|test|package|windows|windows-test|web|web-serve|web-test" >&2
    exit 2
    ;;
esac
