#include "engine/math/OutlineIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

namespace Corvel {

void OutlineIndex::Clear() {
    _links.clear();
    _runs.clear();
    _groups.clear();
    _extent = {};
    _bandStarts.clear();
    _queriesSinceChange = 0;
}

void OutlineIndex::Add(PointSpan points, bool closed) {
    _bandStarts.clear();
    _queriesSinceChange = 0;
    if (points.empty()) {
        return;
    }
    const std::size_t first = _links.size();
    for (std::size_t i = 1; i < points.size(); ++i) {
        _links.push_back({points[i - 1], points[i], _links.size()});
    }
    if (closed) {
        _links.push_back({points.back(), points.front(), _links.size()});
    }
    Bound(first);
}

void OutlineIndex::MovePoint(Vector2 point) {
    // One link is too few for bands, and leaves nothing else to bring up to date.
    _extent = {};
    _extent.Include(point);
    _extent.Include(point);
    _links[0].Start = _links[0].End = point;
}

namespace {

std::uint64_t Mixed(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9u;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBu;
    return value ^ (value >> 31);
}

std::uint64_t KeyOf(Vector2 point) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(point.x)} << 32 | std::bit_cast<std::uint32_t>(point.y);
}

} // namespace

OutlineFootprint OutlineIndex::FootprintOf(PointSpan polygon, float margin) const {
    OutlineFootprint footprint;
    if (polygon.empty() || _links.empty()) {
        return footprint;
    }
    const Vector2 anchor = _links.front().Start;
    const Extent reach = _extent.Grown(margin);
    Vector2 previous = polygon.back();
    // Whether `previous` lies inside, while no edge since it was found has come near a link. An edge that comes near
    // none has both ends on one side of the outlines, so a run of them is looked up once.
    std::optional<bool> isInside;
    // Edges in a row that come near the outlines mostly come near the same run of links: that run is asked first.
    std::optional<std::size_t> lastNearRun;
    const auto comesNear = [&](const Extent& box) {
        const auto isLink = [](const Link&) { return true; };
        if (lastNearRun && box.Overlaps(_runs[*lastNearRun]) && AnyInRun(*lastNearRun, box, isLink)) {
            return true;
        }
        return AnyNear(box, [&](const Link& link) {
            lastNearRun = _runs.empty() ? std::nullopt : std::optional(link.Index / Fanout);
            return true;
        });
    };
    // Most of a neighbour's edges that reach this extent stay clear of the outlines, which each edge would otherwise
    // find by a search of its own: a stretch of edges whose box comes near no link is cleared by one search.
    std::size_t stretchEnd = 0;
    bool stretchMayComeNear = false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 vertex = polygon[i];
        if (i == stretchEnd) {
            stretchEnd = std::min(i + Fanout, polygon.size());
            // Built point by point, the box passes over a point that is not finite, whose edges come near nothing.
            Extent stretch;
            stretch.Include(previous);
            for (std::size_t j = i; j < stretchEnd; ++j) {
                stretch.Include(polygon[j]);
            }
            stretch = stretch.Grown(margin);
            stretchMayComeNear = stretch.Overlaps(reach) && AnyNear(stretch, [](const Link&) { return true; });
        }
        if (RayCrossesEdge(anchor, previous, vertex)) {
            footprint.Winding += vertex.y > previous.y ? 1 : -1;
        }
        const Extent box = Extent::Between(previous, vertex).Grown(margin);
        const bool reaches = box.Overlaps(reach);
        const bool isNear = reaches && stretchMayComeNear && comesNear(box);
        if (isNear) {
            isInside.reset();
        } else if (!reaches) {
            isInside = false;
        } else if (!isInside) {
            isInside = Encloses(previous);
        }
        if (isNear || (reaches && *isInside)) {
            // Directed: an edge run the other way winds the other way.
            const std::uint64_t edge = Mixed(KeyOf(previous) ^ std::rotl(Mixed(KeyOf(vertex)), 23));
            footprint.EdgeSum += edge;
            footprint.EdgeMix += Mixed(edge);
            ++footprint.EdgeCount;
        }
        previous = vertex;
    }
    return footprint;
}

bool OutlineIndex::HoldsFarInside(PointSpan polygon, float margin) const {
    const auto isFinite = [](Vector2 point) { return std::isfinite(point.x) && std::isfinite(point.y); };
    if (polygon.empty() || _links.empty() || !std::ranges::all_of(polygon, isFinite)) {
        return false;
    }
    // An outline that comes near no link crosses none, so all of it lies on the side of its first point.
    Vector2 previous = polygon.back();
    for (const Vector2 vertex : polygon) {
        if (AnyNear(Extent::Between(previous, vertex).Grown(margin), [](const Link&) { return true; })) {
            return false;
        }
        previous = vertex;
    }
    return Encloses(polygon.front());
}

bool OutlineIndex::Encloses(Vector2 point) const {
    if (!_extent.Contains(point)) {
        return false;
    }
    const Extent ray{point, {_extent.Max.x, point.y}};
    bool inside = false;
    const auto cross = [&](const Link& link) { inside ^= RayCrossesEdge(point, link.End, link.Start); };
    if (_bandStarts.empty() && _links.size() >= FewestLinksForBands && ++_queriesSinceChange >= QueriesBeforeBands) {
        BuildBands();
    }
    if (_bandStarts.empty()) {
        ForEachNear(ray, cross);
        return inside;
    }
    // The band holds every link that the search by boxes would meet, and the same test of boxes leaves just those.
    auto touchesNone = [](Vector2, Vector2) { return false; };
    return SweepBand(point, touchesNone);
}

std::size_t OutlineIndex::BandOf(float y) const {
    const float rows = std::floor((y - _extent.Min.y) / _bandHeight);
    if (!(rows > 0.f)) {
        return 0;
    }
    return static_cast<std::size_t>(std::min(rows, static_cast<float>(_bandStarts.size() - 2)));
}

void OutlineIndex::BuildBands() const {
    const std::size_t bands = std::max<std::size_t>(1, _links.size() / LinksPerBand);
    _bandHeight =
        std::max((_extent.Max.y - _extent.Min.y) / static_cast<float>(bands), std::numeric_limits<float>::min());
    _bandStarts.assign(bands + 1, 0);
    // Counts each band's links one place along, then sums the counts into starts, then fills in place, finding each
    // link's bands once.
    struct Span {
        std::uint32_t Low;
        std::uint32_t High;
    };
    // Scratch kept from call to call: fresh storage on every rebuild costs a cold cache line per few links.
    thread_local std::vector<Span> spans;
    thread_local std::vector<std::uint32_t> next;
    spans.resize(_links.size());
    for (std::size_t i = 0; i < _links.size(); ++i) {
        const auto [low, high] = std::minmax(BandOf(_links[i].Start.y), BandOf(_links[i].End.y));
        spans[i] = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high)};
        for (std::size_t band = low; band <= high; ++band) {
            ++_bandStarts[band + 1];
        }
    }
    for (std::size_t band = 0; band < bands; ++band) {
        _bandStarts[band + 1] += _bandStarts[band];
    }
    _bandLinks.resize(_bandStarts.back());
    next.assign(_bandStarts.begin(), _bandStarts.end() - 1);
    for (std::size_t i = 0; i < _links.size(); ++i) {
        for (std::uint32_t band = spans[i].Low; band <= spans[i].High; ++band) {
            _bandLinks[next[band]++] = {_links[i].Start, _links[i].End};
        }
    }
}

void OutlineIndex::Bound(std::size_t first) {
    const std::size_t count = _links.size();
    std::size_t i = first;
    // Boxes grow in locals, which the links written in the same arrays cannot alias.
    Extent extent = _extent;
    // Until the first run is full, the extent is its box.
    for (; i < std::min(count, Fanout); ++i) {
        extent.Include(_links[i].Start);
        extent.Include(_links[i].End);
    }
    if (i < count && _runs.empty()) {
        _runs.push_back(extent);
        _groups.push_back(extent);
    }
    // A run at a time, each box taking the points in the order in which the links came, so that even a point that is
    // not a number bounds them as it did when they were added one by one.
    while (i < count) {
        if (i % Fanout == 0) {
            if (_runs.size() % Fanout == 0) {
                _groups.emplace_back();
            }
            _runs.emplace_back();
        }
        Extent run = _runs.back();
        Extent group = _groups.back();
        for (const std::size_t end = std::min(count, (i / Fanout + 1) * Fanout); i < end; ++i) {
            for (const Vector2 point : {_links[i].Start, _links[i].End}) {
                run.Include(point);
                group.Include(point);
                extent.Include(point);
            }
        }
        _runs.back() = run;
        _groups.back() = group;
    }
    _extent = extent;
}

} // namespace Corvel
