// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every settings test class. The same program, started with
// --dump-settings <file>, loads that file and prints every setting, so a
// test can read its save back in a fresh process (in one process QSettings
// shares its files between objects, which would prove nothing); with
// --print-default-file it prints where the settings live by default.

#include "SettingsFixtures.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--dump-settings") == 0) {
        QCoreApplication app(argc, argv);
        SetSettingsFile(QString::fromLocal8Bit(argv[2]));
        LoadSettings();
        std::printf("%s\n", qPrintable(SettingsDump().join(QLatin1Char('\n'))));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--print-default-file") == 0) {
        QCoreApplication app(argc, argv);
        std::printf("%s\n", qPrintable(DefaultSettingsFile()));
        return 0;
    }
    // Whatever a test forgets, the user's own settings stay out of reach.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return fluxar_test::RunAll(argc, argv);
}
