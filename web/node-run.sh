#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The emulator of the WebAssembly build (CMAKE_CROSSCOMPILING_EMULATOR):
# runs <program>.js, a Qt for WebAssembly program, under Node.js with the
# arguments given, and exits with its exit code.
exec node "$(dirname "$0")/node-run.js" "$@"
