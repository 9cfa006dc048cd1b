#pragma once

#include "engine/render/renderers/StripRenderer.h"

#include <vector>

namespace Corvel {

/// A ribbon left behind by its node, which starts at the node and fades out of existence at its far end.
class TrailRenderer final : public StripRenderer {
public:
    /// How long a point lasts, in game seconds.
    float Lifetime() const { return _lifetime; }
    void SetLifetime(float seconds) { _lifetime = seconds; }
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float distance) { _minVertexDistance = distance; }
    bool IsEmitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    void Clear() { _points.clear(); }

    /// The points in world space, the oldest first.
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const { return _points.at(index).position; }
    void SetPosition(int index, Vector3 position) { _points.at(index).position = position; }

protected:
    void OnLateUpdate() override;
    void OnDisable() override;
    void CollectPoints(std::vector<Vector3>& points) const override;

private:
    struct Point {
        Vector3 position;
        float age;
    };

    std::vector<Point> _points;
    float _lifetime = 1.f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
};

} // namespace Corvel
