#include "TestRegistry.h"

#include <QTest>

int fluxar_test::RunAll(int argc, char *argv[])
{
    int failed = 0;
    for (const Factory &make : Registry()) {
        const std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed ? 1 : 0;
}
