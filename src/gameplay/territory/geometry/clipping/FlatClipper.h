#pragma once

#include "engine/math/clipping/PolygonClipper.h"
#include "gameplay/territory/geometry/clipping/FlatPaths.h"

namespace Corvel {

/// The clipper's entries for flat path arrays. A status of zero is success; the paths are then in `Result`.
class FlatClipper {
public:
    int Clip32Instance(ClipType type, FillRule fillRule, const FlatPaths& subjects, const FlatPaths& clips,
                       ReturnType returnType, double epsilon);
    int ClipAll32Instance(ClipType type, FillRule fillRule, const FlatPaths& subjects, const FlatPaths& clips,
                          double epsilon);
    bool IsOverlapping32Instance(const FlatPaths& subjects, const FlatPaths& clips, FillRule fillRule);
    /// Offsets the one path of `path`.
    int InflatePaths32Instance(const FlatPaths& path, double delta, JoinType join, EndType end, ReturnType returnType,
                               double miterLimit);

    const FlatPaths& Result() const { return _result; }

private:
    PathView64 Unpack(std::span<const std::int32_t> coordinates);
    void Pack(PathView64 path);
    void Load(const FlatPaths& subjects, const FlatPaths& clips);
    int Status() const { return _clipper.Failed() ? 1 : 0; }

    PolygonClipper _clipper;
    Path64 _path;
    FlatPaths _result;
};

} // namespace Corvel
