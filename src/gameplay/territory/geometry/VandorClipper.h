#pragma once

#include "gameplay/territory/geometry/clipping/IClipperLib.h"

/// All polygon clipping of the offline game. Outer pieces run counter-clockwise. `ReturnType::First` is the largest
/// piece, or for a union the piece that holds the subject. A result may be one of the operands.
namespace Corvel::VandorClipper {

/// Writes one piece of the result and answers its number of points.
int ClipNonAlloc(PointSpan subject, PointSpan clip, ClipType type, std::vector<Vector2>& result, bool simplify = true,
                 FillRule fillRule = FillRule::NonZero, ReturnType returnType = ReturnType::First);
int ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, ClipType type,
                 std::vector<Vector2>& result, bool simplify = true, FillRule fillRule = FillRule::NonZero,
                 ReturnType returnType = ReturnType::First);

int UnionNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result,
                  ReturnType returnType = ReturnType::First);
int UnionNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips, std::vector<Vector2>& result,
                  ReturnType returnType = ReturnType::First);
int DifferenceNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result,
                       ReturnType returnType = ReturnType::First);
int IntersectionNonAlloc(PointSpan subject, PointSpan clip, std::vector<Vector2>& result,
                         ReturnType returnType = ReturnType::First);

/// Writes every piece and hole of the result and answers their number.
int ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, NestedBuffer& result, bool simplify = true,
                    FillRule fillRule = FillRule::NonZero);

bool IsOverlapping(PointSpan subject, PointSpan clip);

/// Grows a path by `delta` world units, or shrinks it by a negative one.
int InflatePathNonAlloc(PointSpan path, double delta, std::vector<Vector2>& result, JoinType join = JoinType::Miter,
                        EndType end = EndType::Polygon, ReturnType returnType = ReturnType::First,
                        double miterLimit = IClipperLib::DefaultMiterLimit);

/// An empty buffer with storage from earlier ones. `Return` it after use.
NestedBuffer GetNestedBuffer();
void Return(NestedBuffer& buffer);

inline double GetSurfaceArea(PointSpan path) {
    return PolygonSignedArea(path);
}

inline bool IsOuterPath(PointSpan path) {
    return GetSurfaceArea(path) >= 0.0;
}

} // namespace Corvel::VandorClipper
