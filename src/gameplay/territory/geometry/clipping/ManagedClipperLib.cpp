/*
 * Converts world points to integer paths, runs the polygon clipper on them and converts the answer
 * back. `Execute` loads the operands through `ToPath`, and `Write` turns a path of the solution
 * into world points. A result may share storage with an operand because the operands are converted
 * before `Write` or `Clear` touches the result.
 */
#include "gameplay/territory/geometry/clipping/ManagedClipperLib.h"

namespace Corvel {

int ManagedClipperLib::ClipNonAlloc(std::span<const PointSpan> subjects, std::span<const PointSpan> clips,
                                    ClipType type, FillRule fillRule, std::vector<Vector2>& result,
                                    ReturnType returnType, bool simplify) {
    return Write(PolygonClipper::Choose(Execute(subjects, clips, type, fillRule, simplify), returnType), result);
}

int ManagedClipperLib::ClipAllNonAlloc(PointSpan subject, PointSpan clip, ClipType type, FillRule fillRule,
                                       NestedBuffer& result, bool simplify) {
    const auto solution = Execute({&subject, 1}, {&clip, 1}, type, fillRule, simplify);
    // Cleared only now, since `subject` or `clip` may be one of these lists.
    result.Clear();
    for (const Path64& path : solution) {
        // Asking for the list at `Count()` adds one at the end, with room for the whole path.
        Write(path, result.EnsureList(result.Count(), path.size()));
    }
    return result.Count();
}

bool ManagedClipperLib::IsOverlapping(PointSpan subject, PointSpan clip, FillRule fillRule) {
    // Only the presence of a piece matters here, not its points, so they are not simplified.
    return !Execute({&subject, 1}, {&clip, 1}, ClipType::Intersection, fillRule, /*simplify=*/false).empty();
}

int ManagedClipperLib::InflatePathNonAlloc(PointSpan path, double delta, JoinType join, EndType end,
                                           std::vector<Vector2>& result, ReturnType returnType, double miterLimit) {
    // The offset must be in the path's integer units: 0.5 becomes 5000. The miter limit is passed
    // unscaled.
    const auto solution = _clipper.Offset(ToPath(path), delta * UnitsPerWorldUnit, join, end, miterLimit);
    return Write(PolygonClipper::Choose(solution, returnType), result);
}

// The coordinates 1.23456 and -1.23456 become 12345 and -12345.
PathView64 ManagedClipperLib::ToPath(PointSpan points) {
    _path.clear();
    for (const Vector2 point : points) {
        _path.push_back({ToUnits(point.x), ToUnits(point.y)});
    }
    return _path;
}

std::span<Path64> ManagedClipperLib::Execute(std::span<const PointSpan> subjects, std::span<const PointSpan> clips,
                                             ClipType type, FillRule fillRule, bool simplify) {
    for (const PointSpan subject : subjects) {
        // Each path is added before the next is converted, because `ToPath` reuses the same
        // storage.
        _clipper.AddSubject(ToPath(subject));
    }
    for (const PointSpan clip : clips) {
        _clipper.AddClip(ToPath(clip));
    }
    // The tolerance of 250 integer units is 0.025 world units.
    return _clipper.Execute(type, fillRule, simplify ? SimplifyEpsilon : 0.0);
}

int ManagedClipperLib::Write(PathView64 path, std::vector<Vector2>& result) {
    result.clear();
    for (const Point64 point : path) {
        result.push_back(ToWorld(point.X, point.Y));
    }
    return static_cast<int>(result.size());
}

} // namespace Corvel
