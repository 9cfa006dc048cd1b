#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Corvel {

class LineRenderer;
class Node;

/// A flickering line between two moving points.
class LineRendererVFX final : public Component {
public:
    Vector3 positionOffset{};
    float noiseStrength = 0.2f;
    int segments = 12;

    void Setup(Handle<Node> source, Handle<Node> target);
    /// The points of the line at time `seconds`, into `points`.
    static void ComputePoints(Vector3 source, Vector3 target, float noiseStrength, int segments, float seconds,
                              std::vector<Vector3>& points);

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    Handle<LineRenderer> _line;
    Handle<Node> _source;
    Handle<Node> _target;
    std::vector<Vector3> _points;
};

} // namespace Corvel
