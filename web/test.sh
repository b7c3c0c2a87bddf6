#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's tests (not part of ./dev.sh test): build-web/ as
# web/build.sh makes it, then
#   - the gas model's tests under Node.js, with the desktop's expected bytes;
#   - the page end to end in headless Chromium (Debian's, driven by
#     playwright-core from web/package-lock.json); its screenshots go to
#     build-web/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf '==> %s\n' "$*"; }

PAGE=$(realpath -m "${FLUXAR_WEB_BUILD:-$PWD/build-web}")
web/build.sh

say "the model's tests under Node.js"
ctest --test-dir "$PAGE/cmake" --output-on-failure --timeout 600

# The locked playwright-core, installed again whenever the lock changes.
if ! cmp -s web/package-lock.json web/node_modules/.fluxar-lock; then
    say "installing playwright-core (npm ci in web/)"
    (cd web && npm ci --no-audit --no-fund)
    cp web/package-lock.json web/node_modules/.fluxar-lock
fi

say "the page in headless Chromium"
rm -rf "$PAGE/artifacts"
node tests/web/page_e2e.js "$PAGE" "$PAGE/artifacts"
say "web tests passed; screenshots in $PAGE/artifacts"
