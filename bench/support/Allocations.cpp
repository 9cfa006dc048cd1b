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

// Over-aligned types, such as scene nodes, come through these.
void* operator new(size_t size, std::align_val_t alignment) {
    ++allocations;
    const auto align = static_cast<size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t, std::align_val_t) noexcept {
    std::free(memory);
}

#endif
