// Replaces the global operator new/delete with counting ones. Kept in a file of its own so
// the compiler cannot see through the pairs at the call sites.
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;
}

namespace bench {
std::size_t Allocations() { return g_allocations; }
void CountAllocation() { ++g_allocations; }
}  // namespace bench

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
