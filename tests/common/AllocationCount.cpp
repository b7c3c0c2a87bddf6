// SPDX-License-Identifier: GPL-3.0-or-later
#include "AllocationCount.h"

#include <cstddef>

namespace {
// Thread-local storage of the executable is static TLS: reading it from inside
// malloc allocates nothing.
thread_local long long Allocations = 0;
} // namespace

long long AllocationCount() { return Allocations; }

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer owns malloc; it calls a hook on every allocation it makes
// (malloc, calloc, realloc, operator new).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void *, std::size_t), void (*free_hook)(const volatile void *));

namespace {
void CountAllocation(const volatile void *, std::size_t) { ++Allocations; }
void IgnoreFree(const volatile void *) {}  // the sanitizer takes no hook pair without one
[[maybe_unused]] const int HooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
} // namespace
#elif defined(_WIN32)
// MinGW's C library has no second entry point to hand malloc to, and a
// static program cannot put its own malloc before it: what operator new
// allocates is counted (the standard library's containers and strings,
// Qt's objects and private data). Qt's containers and strings, which call
// malloc themselves, go uncounted on Windows; Linux counts them.
#include <cstdlib>
#include <new>

void *operator new(std::size_t size)
{
    ++Allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
#else
// The executable's malloc comes before the C library's in symbol lookup, so
// these also see the calls made inside Qt and libstdc++ (operator new calls
// malloc). They hand the work to the C library's own entry points; free and
// the aligned forms stay the C library's, which owns every block either way.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);

void *malloc(std::size_t size)
{
    ++Allocations;
    return __libc_malloc(size);
}
void *calloc(std::size_t count, std::size_t size)
{
    ++Allocations;
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t size)
{
    ++Allocations;
    return __libc_realloc(p, size);
}
}
#endif
