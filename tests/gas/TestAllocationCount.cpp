// SPDX-License-Identifier: GPL-3.0-or-later
// The no-allocation tests are only as good as the counter: it must see each
// way a tick could allocate, in this build and in the sanitizer build.

#include "AllocationCount.h"
#include "TestRegistry.h"

#include <QList>
#include <QString>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>

class TestAllocationCount : public QObject {
    Q_OBJECT
private slots:
    void seesEveryAllocation_data();
    void seesEveryAllocation();
};

using Allocate = std::function<void()>;
Q_DECLARE_METATYPE(Allocate)

namespace {
void *volatile Kept;  // keeps the compiler from dropping a malloc/free pair
}

void TestAllocationCount::seesEveryAllocation_data()
{
    QTest::addColumn<Allocate>("allocate");
    QTest::addColumn<bool>("mallocOnly");  // Windows counts operator new only
    QTest::newRow("malloc") << Allocate([] { Kept = std::malloc(24); std::free(Kept); }) << true;
    QTest::newRow("calloc") << Allocate([] { Kept = std::calloc(3, 8); std::free(Kept); }) << true;
    QTest::newRow("realloc") << Allocate([] {
        void *p = std::realloc(nullptr, 8);
        Kept = p;
        std::free(p);
    }) << true;
    QTest::newRow("new") << Allocate([] { Kept = std::make_unique<long[]>(3).get(); }) << false;
    QTest::newRow("QList") << Allocate([] { QList<int> list(3, 7); Kept = list.data(); }) << true;
    QTest::newRow("QString") << Allocate([] { QString text = QString::number(123456789); Kept = text.data(); }) << true;
}

void TestAllocationCount::seesEveryAllocation()
{
    QFETCH(Allocate, allocate);
#ifdef _WIN32
    QFETCH(bool, mallocOnly);
    if (mallocOnly)
        QSKIP("the Windows build counts operator new only (see AllocationCount.cpp)");
#endif
    const long long before = AllocationCount();
    allocate();
    QVERIFY2(AllocationCount() > before, "the allocation went uncounted");
}

FLUXAR_TEST(TestAllocationCount)
#include "TestAllocationCount.moc"
