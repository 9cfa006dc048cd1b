/*
 * Records where its node has been and hands the strip those points from newest to oldest. The late
 * update ages the points, prunes them and then adds one if the node has moved far enough;
 * `_points` runs oldest first, so pruning cuts from the front.
 */
#include "engine/render/renderers/TrailRenderer.h"

#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Corvel {

void TrailRenderer::OnLateUpdate() {
    for (Point& point : _points) {
        point.age += Time::Delta();
    }
    // One expired point is kept, for the end to slide away from.
    auto alive = std::ranges::find_if(_points, [this](const Point& point) { return point.age < _lifetime; });
    if (alive != _points.begin() && alive != _points.end()) {
        --alive;
    }
    _points.erase(_points.begin(), alive);

    const Vector3 here = Owner().Position();
    if (_emitting && (_points.empty() || glm::distance(_points.back().position, here) >= _minVertexDistance)) {
        _points.push_back({here, 0.f});
    }
}

void TrailRenderer::OnDisable() {
    Clear();
    StripRenderer::OnDisable();
}

void TrailRenderer::CollectPoints(std::vector<Vector3>& points) const {
    if (_emitting && !_points.empty()) {
        points.push_back(Owner().Position());
    }
    for (auto point = _points.rbegin(); point != _points.rend(); ++point) {
        points.push_back(point->position);
    }
    if (_points.size() > 1 && _points[0].age > std::max(_lifetime, _points[1].age)) {
        // The far end slides towards the next point as that one nears its own expiry: with a
        // lifetime of 1 and ages of 1.1 and 0.9, `gone` is 0.5, or halfway. The age test above
        // rules out a zero divisor.
        const float gone = (_points[0].age - _lifetime) / (_points[0].age - _points[1].age);
        points.back() = glm::mix(_points[0].position, _points[1].position, std::min(gone, 1.f));
    }
}

} // namespace Corvel
