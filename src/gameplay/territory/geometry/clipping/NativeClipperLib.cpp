/*
 * Carries out clipping by packing world points into flat integer arrays, calling the flat clipper
 * and unpacking its result. `Write` copies the operands into the two buffers before an output is
 * cleared, which is what lets a result be one of its own operands. A status other than zero is
 * logged and gives an empty result, so callers see a count of zero.
 */
#include "gameplay/territory/geometry/clipping/NativeClipperLib.h"

#include "core/logging/VandorLogger.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

bool Succeeded(int status) {
    if (status != 0) {
        VandorLogger::LogError(fmt::format("Polygon clipping failed with status {}.", status), LogCategory::Zone);
    }
    return status == 0;
}

} // namespace

int NativeClipperLib::ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                                   FillRule fillRule, std::vector<Vector2>& result, ReturnType returnType,
                                   bool simplify) {
    // Both operands must be packed before `ReadChosenPath` clears `result`, which may be the
    // storage of either.
    Write(subjects, _cSubjectsBuffer);
    Write(clips, _cClipsBuffer);
    const int status = _clipper.Clip32Instance(type, fillRule, _cSubjectsBuffer, _cClipsBuffer, returnType,
                                               simplify ? SimplifyEpsilon : 0.0);
    return ReadChosenPath(status, result);
}

int NativeClipperLib::ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule,
                                      NestedBuffer& result, bool simplify) {
    Write({&subject, 1}, _cSubjectsBuffer);
    Write({&clip, 1}, _cClipsBuffer);
    // Must follow both writes, since an operand may be one of the lists that this empties.
    result.Clear();
    const int status =
        _clipper.ClipAll32Instance(type, fillRule, _cSubjectsBuffer, _cClipsBuffer, simplify ? SimplifyEpsilon : 0.0);
    if (Succeeded(status)) {
        _clipper.Result().ForEachPath([&result](auto coordinates) {
            // Each path gets a new list at the end; two integers make a point, so half their
            // number is the room it needs.
            Append(coordinates, result.EnsureList(result.Count(), coordinates.size() / 2));
        });
    }
    return result.Count();
}

bool NativeClipperLib::IsOverlapping(PointSpan subject, PointSpan clip, FillRule fillRule) {
    Write({&subject, 1}, _cSubjectsBuffer);
    Write({&clip, 1}, _cClipsBuffer);
    return _clipper.IsOverlapping32Instance(_cSubjectsBuffer, _cClipsBuffer, fillRule);
}

int NativeClipperLib::InflatePathNonAlloc(PointSpan path, double delta, JoinType join, EndType end,
                                          std::vector<Vector2>& result, ReturnType returnType, double miterLimit) {
    // The path to offset travels in the subjects' buffer; the clips' buffer is left as it was.
    Write({&path, 1}, _cSubjectsBuffer);
    // `delta` is scaled like the points, so 0.5 world units become 5000.
    const int status =
        _clipper.InflatePaths32Instance(_cSubjectsBuffer, delta * UnitsPerWorldUnit, join, end, returnType, miterLimit);
    return ReadChosenPath(status, result);
}

void NativeClipperLib::Write(std::span<const PointSpan> paths, FlatPaths& buffer) {
    // Paths of four and three points need 2 + (2 + 8) + (2 + 6) = 20 elements.
    std::size_t length = FlatPaths::HeaderLength;
    for (const PointSpan path : paths) {
        length += FlatPaths::LengthOfPath(path.size());
    }
    buffer.Clear();
    // Growing once, up front, keeps `AddPath` from moving the storage path by path. The larger
    // capacity stays, so the same length does not warn again.
    if (length > buffer.Capacity()) {
        buffer.Reserve(length);
        VandorLogger::LogWarning(fmt::format("Clipping buffer grown to {} elements.", length), LogCategory::Buffers);
    }
    for (const PointSpan path : paths) {
        auto coordinate = buffer.AddPath(path.size()).begin();
        for (const Vector2 point : path) {
            *coordinate++ = ToUnits(point.x);
            *coordinate++ = ToUnits(point.y);
        }
    }
}

// Adds after the points already there. With two points and six coordinates, the list grows to
// five, and `i` runs from 2 to 4 while `i - start` reads pairs 0 to 2.
void NativeClipperLib::Append(std::span<const std::int32_t> coordinates, std::vector<Vector2>& points) {
    const std::size_t start = points.size();
    points.resize(start + coordinates.size() / 2);
    for (std::size_t i = start; i < points.size(); ++i) {
        points[i] = ToWorld(coordinates[2 * (i - start)], coordinates[2 * (i - start) + 1]);
    }
}

int NativeClipperLib::ReadChosenPath(int status, std::vector<Vector2>& result) const {
    // Cleared before the status is looked at, so that a failure leaves no old points to be taken
    // for a result.
    result.clear();
    if (Succeeded(status)) {
        _clipper.Result().ForEachPath([&result](auto coordinates) { Append(coordinates, result); });
    }
    return static_cast<int>(result.size());
}

} // namespace Corvel
