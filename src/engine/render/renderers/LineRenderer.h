#pragma once

#include "engine/render/renderers/StripRenderer.h"

#include <span>
#include <vector>

namespace Corvel {

/// A ribbon through given points.
class LineRenderer final : public StripRenderer {
public:
    std::span<const Vector3> Positions() const { return _positions; }
    void SetPositions(std::span<const Vector3> positions) {
        _positions.assign(positions.begin(), positions.end());
        ++_revision;
    }
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count) {
        _positions.resize(count, Vector3(0.f));
        ++_revision;
    }
    Vector3 GetPosition(int index) const { return _positions.at(index); }
    void SetPosition(int index, Vector3 position) {
        _positions.at(index) = position;
        ++_revision;
    }

    /// Otherwise the points move with the node. The width is in world units either way.
    bool UsesWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool worldSpace) {
        _worldSpace = worldSpace;
        ++_revision;
    }
    /// Joins the last point to the first.
    void SetLoop(bool loop) {
        _loop = loop;
        ++_revision;
    }

protected:
    void CollectPoints(std::vector<Vector3>& points) const override;
    std::optional<std::uint64_t> PointsRevision() const override;

private:
    std::vector<Vector3> _positions;
    /// Counts the changes to the points as given.
    std::uint32_t _revision = 0;
    bool _worldSpace = true;
    bool _loop = false;
};

} // namespace Corvel
