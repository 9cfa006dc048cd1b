/*
 * Runs the polygon clipper on paths packed in flat arrays and packs its answer the same way.
 * `Load` empties the last result and feeds the operands in through `Unpack`; the clipper then
 * executes, `Pack` appends what is kept to `_result`, and the status tells whether the clipper
 * failed. Coordinates, offsets and tolerances are all in the arrays' integer units.
 */
#include "gameplay/territory/geometry/clipping/FlatClipper.h"

namespace Corvel {

int FlatClipper::Clip32Instance(ClipType type, FillRule fillRule, const FlatPaths& subjects, const FlatPaths& clips,
                                ReturnType returnType, double epsilon) {
    Load(subjects, clips);
    // One path is packed whatever the clipper finds, so an empty choice still counts as a path,
    // with zero points.
    Pack(PolygonClipper::Choose(_clipper.Execute(type, fillRule, epsilon), returnType));
    return Status();
}

int FlatClipper::ClipAll32Instance(ClipType type, FillRule fillRule, const FlatPaths& subjects, const FlatPaths& clips,
                                   double epsilon) {
    Load(subjects, clips);
    for (const Path64& path : _clipper.Execute(type, fillRule, epsilon)) {
        Pack(path);
    }
    return Status();
}

bool FlatClipper::IsOverlapping32Instance(const FlatPaths& subjects, const FlatPaths& clips, FillRule fillRule) {
    Load(subjects, clips);
    return !_clipper.Execute(ClipType::Intersection, fillRule).empty();
}

int FlatClipper::InflatePaths32Instance(const FlatPaths& path, double delta, JoinType join, EndType end,
                                        ReturnType returnType, double miterLimit) {
    _result.Clear();
    path.ForEachPath([&](auto coordinates) {
        Pack(PolygonClipper::Choose(_clipper.Offset(Unpack(coordinates), delta, join, end, miterLimit), returnType));
    });
    return Status();
}

// Six integers make three points. The view is of `_path`, which the next call overwrites, so a
// path must be used before another is unpacked.
PathView64 FlatClipper::Unpack(std::span<const std::int32_t> coordinates) {
    _path.resize(coordinates.size() / 2);
    for (std::size_t i = 0; i < _path.size(); ++i) {
        _path[i] = {coordinates[2 * i], coordinates[2 * i + 1]};
    }
    return _path;
}

void FlatClipper::Pack(PathView64 path) {
    // The iterator points into the storage of `_result`, so the path is filled before another
    // `AddPath` can move that storage.
    auto coordinate = _result.AddPath(path.size()).begin();
    for (const Point64 point : path) {
        *coordinate++ = static_cast<std::int32_t>(point.X);
        *coordinate++ = static_cast<std::int32_t>(point.Y);
    }
}

void FlatClipper::Load(const FlatPaths& subjects, const FlatPaths& clips) {
    _result.Clear();
    subjects.ForEachPath([this](auto coordinates) { _clipper.AddSubject(Unpack(coordinates)); });
    clips.ForEachPath([this](auto coordinates) { _clipper.AddClip(Unpack(coordinates)); });
}

} // namespace Corvel
