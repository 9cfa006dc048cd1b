#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Corvel {

/// The way that a train's head has come, newest point first, and the places of cars along it.
class TrainPath {
public:
    bool IsEmpty() const { return _points.empty(); }
    Vector3 Head() const { return _points.front(); }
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

    std::vector<Vector3> _points;
    /// The length of each stretch, from a point to the next: all but the first stay as they were measured when the head
    /// moves, and the cars are laid along them in every frame.
    std::vector<float> _lengths;
};

} // namespace Corvel
