// Runs every gas-model test class; counts heap allocations so tests can
// check that a tick allocates nothing.

#include <QTest>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long long> Allocations{0};
}

long long AllocationCount() { return Allocations.load(); }

void *operator new(std::size_t size)
{
    ++Allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

QObject *NewTestReal48();
QObject *NewTestGeometry();
QObject *NewTestPopulation();
QObject *NewTestTimeStep();

int main(int argc, char *argv[])
{
    int failed = 0;
    for (auto make : {NewTestReal48, NewTestGeometry, NewTestPopulation, NewTestTimeStep}) {
        std::unique_ptr<QObject> test(make());
        failed += QTest::qExec(test.get(), argc, argv);
    }
    return failed ? 1 : 0;
}
