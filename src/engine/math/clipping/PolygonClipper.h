#pragma once

#include "engine/math/clipping/ClipOptions.h"
#include "engine/math/clipping/Path64.h"

#include <memory>
#include <span>
#include <string_view>

namespace Corvel {

/// Boolean operations and offsetting on closed integer paths, with the same result on every machine.
///
/// A solution lives in the clipper, may be edited in place and is valid until the next operation. Outer paths have
/// positive area and holes negative. The largest piece comes first, except that a union starts with the piece that
/// holds its first subject. Coordinates out of the library's range give an empty solution and set `Failed`.
class PolygonClipper {
public:
    PolygonClipper();
    ~PolygonClipper();
    PolygonClipper(const PolygonClipper&) = delete;
    PolygonClipper& operator=(const PolygonClipper&) = delete;

    /// The version of the clipping library underneath, such as "6.4.2".
    static std::string_view LibraryVersion();

    /// Keeps a copy of an operand for the next `Execute`. Paths that enclose nothing are ignored.
    void AddSubject(PathView64 path);
    void AddClip(PathView64 path);
    /// Runs the operation on the operands added since the last one, and forgets them. With an epsilon above zero the
    /// pieces are tidied: parted where they meet at a point, and rid of the points within that distance of a straight
    /// line, and of slivers that thin.
    std::span<Path64> Execute(ClipType type, FillRule fillRule, double simplifyEpsilon = 0.0);

    std::span<Path64> ClipAll(PathView64 subject, PathView64 clip, ClipType type, FillRule fillRule);

    /// Grows a path by `delta`, or shrinks it by a negative one. Bevel joins are drawn as square ones.
    std::span<Path64> Offset(PathView64 path, double delta, JoinType join, EndType end, double miterLimit);

    /// Whether the last operation could not be carried out.
    bool Failed() const;

    /// The piece that `rule` asks for, the first of equals; empty when there is none.
    static PathView64 Choose(std::span<const Path64> solution, ReturnType rule);

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Corvel
