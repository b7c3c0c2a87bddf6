#pragma once
// Heap allocations made by operator new since the program started. A test
// program that calls this gets the counting operator new linked in, so a test
// can check that a tick or a frame allocates nothing.
long long AllocationCount();
