#pragma once

#include <cstddef>

namespace Corvel {

/// How many times this thread has called operator new.
size_t AllocationCount();

} // namespace Corvel
