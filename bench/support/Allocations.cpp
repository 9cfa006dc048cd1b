#include "support/Allocations.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local size_t allocations = 0;

} // namespace

size_t Corvel::AllocationCount() {
    return allocations;
}

// The sanitizers bring their own allocator, and benchmarks are not run under them.
#if !__has_feature(address_sanitizer)

void* operator new(size_t size) {
    ++allocations;
    if (void* memory = std::malloc(std::max<size_t>(size, 1))) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

#endif
