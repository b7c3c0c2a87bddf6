// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each test program runs every test class linked into it. A test file ends
// with FLUXAR_TEST(ClassName); adding a class is adding a file.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace fluxar_test {
using Factory = std::function<std::unique_ptr<QObject>()>;
inline std::vector<Factory> &Registry()
{
    static std::vector<Factory> factories;
    return factories;
}
struct Registrar {
    explicit Registrar(Factory f) { Registry().push_back(std::move(f)); }
};
int RunAll(int argc, char *argv[]);
} // namespace fluxar_test

#define FLUXAR_TEST(Class) \
    static const fluxar_test::Registrar Class##Registrar([] { return std::unique_ptr<QObject>(new Class); });
