#include "engine/math/Triangulator.h"

#include "engine/math/Extent.h"

#include <algorithm>
#include <cmath>

namespace Corvel {
namespace {

/// How far rounding and simplification may have pushed a corner through an edge that it should only touch.
constexpr float MaxOvershoot = 0.05f;
constexpr double MaxSpikeWidth = 0.001;

} // namespace

std::span<const int> Triangulator::Triangulate(PointSpan outline) {
    _triangles.clear();
    if (outline.size() < 3) {
        return {};
    }
    Link(outline);
    int current = 0;
    for (std::size_t remaining = outline.size(); remaining >= 3; --remaining) {
        std::size_t tried = 0;
        while (tried < remaining && !IsEar(current)) {
            current = _corners[current].Next;
            ++tried;
        }
        if (tried == remaining) {
            current = Flattest(current);
        }
        Clip(current);
        DropClippedCorners();
        // Skipping a corner peels the outline in rings, where the very next one would make a fan of slivers.
        current = _corners[_corners[current].Next].Next;
    }
    return _triangles;
}

void Triangulator::Link(PointSpan outline) {
    const int count = static_cast<int>(outline.size());
    const bool isCounterClockwise = PolygonSignedArea(outline) >= 0.0;
    _corners.clear();
    _leftToRight.clear();
    _clippedInOrder = 0;
    for (int i = 0; i < count; ++i) {
        const int before = i == 0 ? count - 1 : i - 1;
        const int after = i + 1 == count ? 0 : i + 1;
        _corners.push_back(
            {outline[i], isCounterClockwise ? before : after, isCounterClockwise ? after : before, false});
        _leftToRight.push_back({outline[i], i});
    }
    std::ranges::sort(_leftToRight, {}, [](const SortedCorner& corner) { return corner.Point.x; });
    RankCorners();
}

void Triangulator::RankCorners() {
    for (int rank = 0; rank < std::ssize(_leftToRight); ++rank) {
        _corners[_leftToRight[rank].Index].Rank = rank;
    }
}

double Triangulator::Turn(int index) const {
    const Corner& corner = _corners[index];
    return Orientation(_corners[corner.Previous].Point, corner.Point, _corners[corner.Next].Point);
}

bool Triangulator::IsSpike(int index) const {
    const Corner& tip = _corners[index];
    const Vector2 back = _corners[tip.Previous].Point - tip.Point;
    const Vector2 ahead = _corners[tip.Next].Point - tip.Point;
    return Dot(back, ahead) >= 0.f &&
           std::abs(Turn(index)) <= MaxSpikeWidth * std::max(Magnitude(back), Magnitude(ahead));
}

bool Triangulator::IsEar(int index) const {
    // A spike or a repeated point encloses nothing, and goes first because it hides the real turn beside it.
    if (IsSpike(index)) {
        return true;
    }
    const Corner& tip = _corners[index];
    if (Turn(index) <= 0.0 || IsSpike(tip.Previous) || IsSpike(tip.Next)) {
        return false;
    }
    const Vector2 triangle[] = {_corners[tip.Previous].Point, tip.Point, _corners[tip.Next].Point};
    const Extent extent = Extent::Of(triangle).Grown(MaxOvershoot);
    // The first corner no further left than the extent, found from the leftmost of the ear's own, which lies within it.
    auto other = _leftToRight.begin() + std::min({tip.Rank, _corners[tip.Previous].Rank, _corners[tip.Next].Rank});
    while (other != _leftToRight.begin() && std::prev(other)->Point.x >= extent.Min.x) {
        --other;
    }
    for (; other != _leftToRight.end() && other->Point.x <= extent.Max.x; ++other) {
        const bool isOwnCorner = other->Index == index || other->Index == tip.Previous || other->Index == tip.Next;
        if (extent.Contains(other->Point) && !isOwnCorner && Intrudes(_corners[other->Index], triangle)) {
            return false;
        }
    }
    return true;
}

bool Triangulator::Intrudes(const Corner& corner, const Vector2 (&triangle)[3]) const {
    if (corner.Clipped) {
        return false;
    }
    for (const int neighbour : {corner.Previous, corner.Next}) {
        if (SegmentsProperlyCross(corner.Point, _corners[neighbour].Point, triangle[0], triangle[2])) {
            return true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (corner.Point != triangle[i]) {
            continue;
        }
        // Where the outline touches itself, only an edge that leads into the triangle is in the way.
        const auto leadsInside = [&](int neighbour) {
            const Vector2 point = _corners[neighbour].Point;
            return Orientation(triangle[i], triangle[(i + 1) % 3], point) > 0.0 &&
                   Orientation(triangle[(i + 2) % 3], triangle[i], point) > 0.0;
        };
        return leadsInside(corner.Previous) || leadsInside(corner.Next);
    }
    return Orientation(triangle[0], triangle[1], corner.Point) >= 0.0 &&
           Orientation(triangle[1], triangle[2], corner.Point) >= 0.0 &&
           Orientation(triangle[2], triangle[0], corner.Point) >= 0.0;
}

int Triangulator::Flattest(int start) const {
    int flattest = start;
    for (int index = _corners[start].Next; index != start; index = _corners[index].Next) {
        if (std::abs(Turn(index)) < std::abs(Turn(flattest))) {
            flattest = index;
        }
    }
    return flattest;
}

void Triangulator::Clip(int index) {
    Corner& corner = _corners[index];
    _triangles.push_back(corner.Previous);
    _triangles.push_back(index);
    _triangles.push_back(corner.Next);
    _corners[corner.Previous].Next = corner.Next;
    _corners[corner.Next].Previous = corner.Previous;
    corner.Clipped = true;
    ++_clippedInOrder;
}

void Triangulator::DropClippedCorners() {
    // A clipped corner can stand in no ear's way. Dropped once they are half the list, they cost linear time in all.
    if (_clippedInOrder * 2 < _leftToRight.size()) {
        return;
    }
    std::erase_if(_leftToRight, [this](const SortedCorner& corner) { return _corners[corner.Index].Clipped; });
    _clippedInOrder = 0;
    RankCorners();
}

} // namespace Corvel
