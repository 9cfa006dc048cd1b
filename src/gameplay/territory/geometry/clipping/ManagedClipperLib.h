/*
 * Declares a clipping library that keeps one clipper and one scratch path for all its operations.
 * Operands pass through the scratch path into the clipper, and the solution is read back before
 * the next operation. One object must therefore not serve two calls at once.
 */
#pragma once

#include "engine/math/clipping/PolygonClipper.h"
#include "gameplay/territory/geometry/clipping/IClipperLib.h"

namespace Corvel {

/// Clips by handing integer paths straight to the clipper.
class ManagedClipperLib final : public IClipperLib {
public:
    int ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                     FillRule fillRule, std::vector<Vector2>& result, ReturnType returnType, bool simplify) override;
    int ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule, NestedBuffer& result,
                        bool simplify) override;
    bool IsOverlapping(PointSpan subject, PointSpan clip, FillRule fillRule) override;
    int InflatePathNonAlloc(PointSpan path, double delta, JoinType join, EndType end, std::vector<Vector2>& result,
                            ReturnType returnType, double miterLimit) override;

private:
    /// Valid until the next conversion.
    PathView64 ToPath(PointSpan points);
    // The span does not own the paths, so read them before `_clipper` is used again.
    std::span<Path64> Execute(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                              FillRule fillRule, bool simplify);
    // Replaces what `result` held and answers its new number of points.
    static int Write(PathView64 path, std::vector<Vector2>& result);

    PolygonClipper _clipper;
    // Scratch storage behind the views from `ToPath`, kept so that later conversions can reuse it.
    Path64 _path;
};

} // namespace Corvel
