#pragma once
// Counts heap allocations of the whole process: every operator new, plus whatever is routed
// through CountAllocation (GMP's allocator in the bignum benchmark).
#include <cstddef>

namespace bench {

std::size_t Allocations();
void CountAllocation();

}  // namespace bench
