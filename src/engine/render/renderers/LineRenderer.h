#pragma once

#include "engine/render/renderers/StripRenderer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvel {

/// A ribbon through given points.
class LineRenderer final : public StripRenderer {
public:
    std::span<const Vector3> Positions() const { return _positions; }
    void SetPositions(std::span<const Vector3> positions);
    int PositionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const { return _positions.at(index); }
    void SetPosition(int index, Vector3 position);

    /// Otherwise the points move with the node. The width is in world units either way.
    bool UsesWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool worldSpace);
    /// Joins the last point to the first.
    void SetLoop(bool loop);

protected:
    void CollectPoints(std::vector<Vector3>& points) const override;
    bool PointsMayHaveChanged() const override;

private:
    std::vector<Vector3> _positions;
    bool _worldSpace = true;
    bool _loop = false;
    /// Set by every change of the points, and cleared as they are collected.
    mutable bool _isChanged = true;
    /// The node's transform when the points were collected, which points in its space follow.
    mutable std::uint32_t _collectedTransform = 0;
};

} // namespace Corvel
