// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heap allocations made by the calling thread since it started: every
// malloc, calloc and realloc (so also operator new, and Qt's containers and
// strings, which allocate with malloc). A test program that calls this gets
// the counting allocator linked in, so a test can check that a tick or a
// frame allocates nothing. Only the calling thread counts, so a Qt helper
// thread (D-Bus, font loading) cannot make such a check fail by chance.
// On Windows only operator new is counted (see AllocationCount.cpp).
long long AllocationCount();
