#include "engine/render/renderers/LineRenderer.h"

#include "engine/scene/Node.h"

namespace Corvel {

void LineRenderer::CollectPoints(std::vector<Vector3>& points) const {
    for (const Vector3& position : _positions) {
        points.push_back(_worldSpace ? position : Owner().TransformPoint(position));
    }
    if (_loop && points.size() > 2) {
        // Meeting in the middle of a segment, the two ends leave no notch.
        const Vector3 seam = (points.front() + points.back()) / 2.f;
        points.insert(points.begin(), seam);
        points.push_back(seam);
    }
}

std::optional<std::uint64_t> LineRenderer::PointsRevision() const {
    // Points that move with the node change whenever its world matrix may have.
    const std::uint32_t version = _worldSpace ? 0 : Owner().TransformVersion();
    return std::uint64_t{_revision} << 32 | version;
}

} // namespace Corvel
