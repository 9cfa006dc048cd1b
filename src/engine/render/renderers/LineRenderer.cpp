#include "engine/render/renderers/LineRenderer.h"

#include "engine/scene/Node.h"

namespace Corvel {

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
    _isChanged = true;
}

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(count, Vector3(0.f));
    _isChanged = true;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    _positions.at(index) = position;
    _isChanged = true;
}

void LineRenderer::SetUseWorldSpace(bool worldSpace) {
    _worldSpace = worldSpace;
    _isChanged = true;
}

void LineRenderer::SetLoop(bool loop) {
    _loop = loop;
    _isChanged = true;
}

bool LineRenderer::PointsMayHaveChanged() const {
    return _isChanged || (!_worldSpace && Owner().TransformVersion() != _collectedTransform);
}

void LineRenderer::CollectPoints(std::vector<Vector3>& points) const {
    _isChanged = false;
    if (!_worldSpace) {
        _collectedTransform = Owner().TransformVersion();
    }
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

} // namespace Corvel
