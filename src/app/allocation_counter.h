#pragma once
// Heap allocations made by the process so far (allocation_counter.cpp replaces the global
// operator new of the firetown executable; nothing else links it).
#include <cstdint>

namespace app {

uint64_t HeapAllocations();

}  // namespace app
