// Counts heap allocations made by this test program, so tests can check that a warm path
// allocates nothing. Replaces the global operator new for this program only.
// Linked into the tween tests only; other programs keep the standard allocator.
#pragma once

#include <cstddef>

namespace spectrail::testing {

// Allocations since the program started; compare two readings around the code under test.
std::size_t AllocationCount();

}  // namespace spectrail::testing
