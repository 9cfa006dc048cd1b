/*
 * Declares a clipping library whose operands and answers cross to the flat clipper as packed
 * integers. The operations share the two operand buffers and the clipper's result, so an answer
 * must be read before the next operation starts.
 */
#pragma once

#include "gameplay/territory/geometry/clipping/FlatClipper.h"
#include "gameplay/territory/geometry/clipping/IClipperLib.h"

namespace Corvel {

/// Clips through flat arrays of 32-bit integers, which it keeps from call to call.
class NativeClipperLib final : public IClipperLib {
public:
    int ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                     FillRule fillRule, std::vector<Vector2>& result, ReturnType returnType, bool simplify) override;
    int ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule, NestedBuffer& result,
                        bool simplify) override;
    bool IsOverlapping(PointSpan subject, PointSpan clip, FillRule fillRule) override;
    int InflatePathNonAlloc(PointSpan path, double delta, JoinType join, EndType end, std::vector<Vector2>& result,
                            ReturnType returnType, double miterLimit) override;

private:
    // Replaces the content of `buffer`, and logs a warning when it has to grow.
    static void Write(std::span<const PointSpan> paths, FlatPaths& buffer);
    static void Append(std::span<const std::int32_t> coordinates, std::vector<Vector2>& points);
    // Call it straight after the operation that gave `status`, as it reads the clipper's latest
    // result.
    int ReadChosenPath(int status, std::vector<Vector2>& result) const;

    FlatClipper _clipper;
    // Holds the subjects of a clip, or the path to offset.
    FlatPaths _cSubjectsBuffer;
    FlatPaths _cClipsBuffer;
};

} // namespace Corvel
