// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

#include <QCoreApplication>

// Hands the command line to RunAll under a QCoreApplication, without a GUI, and exits with its
// result.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return fluxar_test::RunAll(argc, argv);
}
