#include "engine/math/OutlineIndex.h"

namespace Corvel {

void OutlineIndex::Clear() {
    _links.clear();
    _runs.clear();
    _groups.clear();
    _extent = {};
}

void OutlineIndex::Add(PointSpan points, bool closed) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        AddLink(points[i - 1], points[i]);
    }
    if (closed && !points.empty()) {
        AddLink(points.back(), points.front());
    }
}

bool OutlineIndex::Encloses(Vector2 point) const {
    if (!_extent.Contains(point)) {
        return false;
    }
    bool inside = false;
    ForEachNear({point, {_extent.Max.x, point.y}},
                [&](const Link& link) { inside ^= RayCrossesEdge(point, link.End, link.Start); });
    return inside;
}

void OutlineIndex::AddLink(Vector2 start, Vector2 end) {
    if (_links.size() % Fanout == 0) {
        if (_runs.size() % Fanout == 0) {
            _groups.emplace_back();
        }
        _runs.emplace_back();
    }
    for (Extent* extent : {&_runs.back(), &_groups.back(), &_extent}) {
        extent->Include(start);
        extent->Include(end);
    }
    _links.push_back({start, end, _links.size()});
}

} // namespace Corvel
