#pragma once
// Counts the heap allocations of the test process (this executable replaces
// the global operator new), so a test can hold a steady frame to none.
#include <cstddef>

namespace testing_support {

std::size_t AllocationCount();

}   // namespace testing_support
