#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's tests under Wine, after windows/build.sh:
#   1. the gas model's and the settings store's test programs (Windows
#      executables run through wine, each class's log in a file);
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

# The test programs on a display of their own: Wine makes even an offscreen
# Qt program's event windows through X. Wine shows no console output, so
# each test class logs into a file of its own (-o with %c).
say "running the unit tests under wine"
rm -rf "$ARTIFACTS"
mkdir -p "$ARTIFACTS/unit"
failed=()
for program in tst_gas tst_settings; do
    log="Z:$(printf '%s' "$ARTIFACTS/unit/$program-%c.txt" | tr / '\\'),txt"
    if QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1 timeout 1200 \
        xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" wine "$BUILD/$program.exe" -o "$log" >/dev/null 2>&1; then
        say "$program: passed ($(cat "$ARTIFACTS/unit/$program"-*.txt | grep -c '^PASS') test cases)"
    else
        failed+=("$program")
        grep -h -A2 '^FAIL!' "$ARTIFACTS/unit/$program"-*.txt || true
    fi
done
[ ${#failed[@]} -eq 0 ] || say "failed under wine: ${failed[*]} (logs in $ARTIFACTS/unit); Fluxar.exe's tests run all the same"

say "running Fluxar.exe and its installer under wine"
python3 windows/wine_e2e.py "$BUILD" "$ARTIFACTS"
[ ${#failed[@]} -eq 0 ] || { say "Fluxar.exe passed, but not ${failed[*]}"; exit 1; }
say "all Windows tests passed in $(( $(date +%s) - start )) s; screenshots and registry in $ARTIFACTS"
