// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

// Hands the command line to the test runner, whose result becomes the exit status.
int main(int argc, char *argv[]) { return fluxar_test::RunAll(argc, argv); }
