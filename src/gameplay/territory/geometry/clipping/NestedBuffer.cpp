/*
 * Keeps the point lists of clip results in use by moving them between buffers and one shared pool.
 */
#include "gameplay/territory/geometry/clipping/NestedBuffer.h"

namespace Corvel {
namespace {

// Not locked, so buffers must be filled and cleared on one thread at a time.
std::vector<std::vector<Vector2>> PathsPool;

} // namespace

NestedBuffer::NestedBuffer(int listCount, std::size_t listsCapacity) {
    EnsureList(listCount, listsCapacity);
}

// With one list in place, index 2 adds lists 1 and 2. A later call may move the lists, so do not
// hold on to the reference.
std::vector<Vector2>& NestedBuffer::EnsureList(int index, std::size_t capacity) {
    while (Count() <= index) {
        std::vector<Vector2>& list = Paths.emplace_back();
        if (!PathsPool.empty()) {
            list = std::move(PathsPool.back());
            PathsPool.pop_back();
        }
        list.reserve(capacity);
    }
    return Paths[index];
}

void NestedBuffer::Clear() {
    for (std::vector<Vector2>& list : Paths) {
        // Emptied but with its capacity kept, as `EnsureList` hands pooled lists out without
        // clearing them.
        list.clear();
        PathsPool.push_back(std::move(list));
    }
    Paths.clear();
}

} // namespace Corvel
