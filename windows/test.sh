#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests under Wine, after windows/build.sh:
#   1. the gas model's and the settings store's test programs (Windows
#      executables run by ctest through wine);
#   2. Fluxar.exe itself on Xvfb + openbox, then its installer
#      (windows/wine_e2e.py).
# Each run uses a fresh Wine prefix in the cache folder, where Arial (which
# Wine lacks) is Liberation Sans, the font of the same metrics. Screenshots
# and the registry as Wine shows it go to build-windows/wine-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '==> %s\n' "$*"; }

BUILD=${FLUXAR_WINDOWS_BUILD:-$PWD/build-windows}
CACHE=${FLUXAR_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fluxar-windows}
ARTIFACTS=$BUILD/wine-artifacts

export WINEPREFIX=$CACHE/wine-test
export WINEDEBUG=-all
# No offer to download Mono or Gecko while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

start=$(date +%s)
say "making a fresh Wine prefix in $WINEPREFIX"
rm -rf "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null
wineserver -w

stop_wine() { wineserver -k 2>/dev/null || true; }
trap stop_wine EXIT

say "running the unit tests under wine"
ctest --test-dir "$BUILD" --output-on-failure --timeout 1200

say "running Fluxar.exe and its installer under wine"
rm -rf "$ARTIFACTS"
python3 windows/wine_e2e.py "$BUILD" "$ARTIFACTS"
say "all Windows tests passed in $(( $(date +%s) - start )) s; screenshots and registry in $ARTIFACTS"
