/*
 * Offers the clip operations with returned lists instead of output parameters, and keeps a pool of
 * nested buffers. A buffer taken with `GetNestedBuffer` goes back through `Return`.
 */
#include "gameplay/territory/geometry/clipping/IClipperLib.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {

std::vector<Vector2> IClipperLib::Clip(std::span<const PointSpan> subjects, std::span<const PointSpan> clips,
                                       ClipType type, FillRule fillRule, ReturnType returnType, bool simplify) {
    std::vector<Vector2> result;
    ClipNonAlloc(subjects, clips, type, fillRule, result, returnType, simplify);
    return result;
}

std::vector<std::vector<Vector2>> IClipperLib::ClipAll(PointSpan subject, PointSpan clip, ClipType type,
                                                       FillRule fillRule, bool simplify) {
    NestedBuffer result;
    ClipAllNonAlloc(subject, clip, type, fillRule, result, simplify);
    // The caller takes over the lists, so they do not go back to the shared pool.
    return std::move(result.Paths);
}

NestedBuffer IClipperLib::GetNestedBuffer() {
    if (_buffersPool.empty()) {
        return {};
    }
    NestedBuffer buffer = std::move(_buffersPool.back());
    _buffersPool.pop_back();
    return buffer;
}

void IClipperLib::Return(NestedBuffer& buffer) {
    // Clearing comes first: `GetNestedBuffer` hands buffers out as they are, and old pieces would
    // otherwise turn up in the next result.
    buffer.Clear();
    _buffersPool.push_back(std::exchange(buffer, {}));
}

} // namespace Corvel
