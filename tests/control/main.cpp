// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestRegistry.h"

#include <QApplication>

// Creates the QApplication that widgets need, then runs the tests.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return fluxar_test::RunAll(argc, argv);
}
