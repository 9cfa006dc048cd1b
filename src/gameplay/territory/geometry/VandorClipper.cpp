/*
 * Passes polygon operations on to one clipping library that is kept for the whole run. The calls
 * with a single subject and clip wrap each in a span of one path. The named operations (union,
 * difference, intersection) fix the non-zero fill rule and simplification, then go through
 * `ClipNonAlloc`. The library works in buffers that it reuses from call to call, so two calls must
 * not run at the same time.
 */
#include "gameplay/territory/geometry/VandorClipper.h"

#include "gameplay/territory/geometry/clipping/NativeClipperLib.h"

namespace Corvel::VandorClipper {
namespace {

// A local static, so that the library and the buffers it reserves are made at the first use, and
// its pool of nested buffers lasts between calls.
IClipperLib& ClipperLib() {
    static NativeClipperLib library;
    return library;
}

} // namespace

// The spans of one point at this call's own parameters, which live until the library has answered.
int ClipNonAlloc(PointSpan subject, PointSpan clip, ClipType type, std::vector<Vector2>& result, bool simplify,
                 FillRule fillRule, ReturnType returnType) {
    return ClipperLib().ClipNonAlloc({&subject, 1}, {&clip, 1}, type, fillRule, result, returnType, simplify);
}

int ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                 std::vector<Vector2>& result, bool simplify, FillRule fillRule, ReturnType returnType) {
    return ClipperLib().ClipNonAlloc(subjects, clips, type, fillRule, result, returnType, simplify);
}

int UnionNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result, ReturnType returnType) {
    return ClipNonAlloc(subject, clip, ClipType::Union, result, /*simplify=*/true, FillRule::NonZero, returnType);
}

int UnionNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, std::vector<Vector2>& result,
                  ReturnType returnType) {
    return ClipNonAlloc(subjects, clips, ClipType::Union, result, /*simplify=*/true, FillRule::NonZero, returnType);
}

int DifferenceNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result, ReturnType returnType) {
    return ClipNonAlloc(subject, clip, ClipType::Difference, result, /*simplify=*/true, FillRule::NonZero, returnType);
}

int IntersectionNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result, ReturnType returnType) {
    return ClipNonAlloc(subject, clip, ClipType::Intersection, result, /*simplify=*/true, FillRule::NonZero,
                        returnType);
}

// An empty `clip` goes in as a path without points, so a union with it works on the subject alone,
// as `NormalizeSeamJoinedHole` needs.
int ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, NestedBuffer& result, bool simplify,
                    FillRule fillRule) {
    return ClipperLib().ClipAllNonAlloc(subject, clip, type, fillRule, result, simplify);
}

bool IsOverlapping(PointSpan subject, PointSpan clip) {
    return ClipperLib().IsOverlapping(subject, clip, FillRule::NonZero);
}

int InflatePathNonAlloc(PointSpan path, double delta, std::vector<Vector2>& result, JoinType join, EndType end,
                        ReturnType returnType, double miterLimit) {
    return ClipperLib().InflatePathNonAlloc(path, delta, join, end, result, returnType, miterLimit);
}

NestedBuffer GetNestedBuffer() {
    return ClipperLib().GetNestedBuffer();
}

void Return(NestedBuffer& buffer) {
    ClipperLib().Return(buffer);
}

} // namespace Corvel::VandorClipper
