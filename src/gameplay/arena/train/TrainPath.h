#pragma once

#include "engine/math/Vector.h"

#include <ranges>
#include <span>
#include <vector>

namespace Corvel {

/// The way that a train's head has come, newest point first, and the places of cars along it.
class TrainPath {
public:
    bool IsEmpty() const { return _points.empty(); }
    Vector3 Head() const { return _points.back(); }
    void Clear();

    /// Moves the head, and keeps as much of the way as that many cars need.
    void Record(Vector3 head, int carCount);
    /// Replaces the way by a straight one.
    void ResetBehind(Vector3 head, Vector3 forward, float length);

    /// It ends at the head and at the oldest point.
    Vector3 PointAt(float distance) const;
    /// One place for each spacing, which is a car's distance from the one before it. A negative one at the front puts a
    /// car ahead of the head. Where the way is too short, the cars go on in a straight line.
    void Lay(std::span<const float> spacings, Vector3 forward, std::vector<Vector3>& places) const;

private:
    void LayAlongPath(std::span<const float> spacings, float lead, std::vector<Vector3>& places) const;

    /// Counted from the head, which is the last one kept.
    std::size_t PointCount() const { return _points.size() - _oldest; }
    /// Newest first: the head, then the way behind it; each length is that of the stretch behind its point.
    auto Points() const { return std::span(_points).subspan(_oldest) | std::views::reverse; }
    auto Lengths() const { return std::span(_lengths).subspan(_oldest) | std::views::reverse; }
    void DropOldest();

    // Oldest first, so that a step of the head is added at the end rather than moving the whole way along; the oldest
    // that are no longer needed stay before `_oldest` until they are as many as the rest.
    std::vector<Vector3> _points;
    /// The length of each stretch, between a point and the next newer one: all but the newest stay as they were
    /// measured when the head moves, and the cars are laid along them in every frame.
    std::vector<float> _lengths;
    std::size_t _oldest = 0;
};

} // namespace Corvel
