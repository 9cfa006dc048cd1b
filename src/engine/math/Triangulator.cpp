#include "engine/math/Triangulator.h"

#include "engine/math/Extent.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Corvel {
namespace {

/// How far rounding and simplification may have pushed a corner through an edge that it should only touch.
constexpr float MaxOvershoot = 0.05f;
constexpr double MaxSpikeWidth = 0.001;

using FloatLanes = float __attribute__((vector_size(16)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));
/// The corners that an ear's scan tests at once.
constexpr int Lanes = sizeof(FloatLanes) / sizeof(float);

template <class Vector>
Vector Load(const void* from) {
    Vector lanes;
    std::memcpy(&lanes, from, sizeof(Vector));
    return lanes;
}

inline FloatLanes Splat(float value) {
    return FloatLanes{} + value;
}

inline IntLanes Splat(int value) {
    return IntLanes{} + value;
}

inline bool AnyOf(IntLanes lanes) {
    return (lanes[0] | lanes[1] | lanes[2] | lanes[3]) != 0;
}

/// A bit for each lane that holds a true comparison.
inline unsigned Bits(IntLanes lanes) {
    const IntLanes bits = lanes & IntLanes{1, 2, 4, 8};
    return static_cast<unsigned>(bits[0] | bits[1] | bits[2] | bits[3]);
}

/// Grows `storage` to hold `size`, but never shrinks it, so that what it holds is not written again before it is used.
template <class T>
void EnsureSize(std::vector<T>& storage, std::size_t size) {
    if (storage.size() < size) {
        storage.resize(size);
    }
}

} // namespace

std::span<const int> Triangulator::Triangulate(PointSpan outline) {
    if (outline.size() < 3) {
        return {};
    }
    Link(outline);
    // Each corner but the last two is clipped, once.
    const std::size_t triangles = outline.size() - 2;
    EnsureSize(_triangles, 3 * triangles);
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
        Clip(current, outline.size() - remaining);
        DropClippedCorners();
        // Skipping a corner peels the outline in rings, where the very next one would make a fan of slivers.
        current = _corners[_corners[current].Next].Next;
    }
    return std::span(_triangles).first(3 * triangles);
}

void Triangulator::Link(PointSpan outline) {
    const int count = static_cast<int>(outline.size());
    const bool isCounterClockwise = PolygonSignedArea(outline) >= 0.0;
    EnsureSize(_corners, count);
    _clippedInOrder = 0;
    for (int i = 0; i < count; ++i) {
        const int before = i == 0 ? count - 1 : i - 1;
        const int after = i + 1 == count ? 0 : i + 1;
        _corners[i] = {outline[i], isCounterClockwise ? before : after, isCounterClockwise ? after : before, false};
    }
    SortLeftToRight(outline);
    RankCorners(count);
}

void Triangulator::SortLeftToRight(PointSpan outline) {
    // A bucket for each corner, by where it lies across the outline's width: the buckets are in order, and an
    // insertion sort then has little to put right within each, as most hold one or two and none is missed.
    const int count = static_cast<int>(outline.size());
    const Extent extent = Extent::Of(outline);
    const float width = extent.Max.x - extent.Min.x;
    const float perWidth = width > 0.f && std::isfinite(width) ? static_cast<float>(count) / width : 0.f;
    const float lastBucket = static_cast<float>(count - 1);
    const auto bucketOf = [&](float x) {
        return static_cast<int>(std::fmin(std::fmax((x - extent.Min.x) * perWidth, 0.f), lastBucket));
    };
    _bucketStarts.assign(count + 1, 0);
    for (const Vector2 point : outline) {
        ++_bucketStarts[bucketOf(point.x) + 1];
    }
    for (int bucket = 0; bucket < count; ++bucket) {
        _bucketStarts[bucket + 1] += _bucketStarts[bucket];
    }
    EnsureSize(_leftToRightIndex, count + Lanes);
    EnsureSize(_leftToRightX, count + Lanes);
    for (int i = 0; i < count; ++i) {
        const int rank = _bucketStarts[bucketOf(outline[i].x)]++;
        _leftToRightIndex[rank] = i;
        _leftToRightX[rank] = outline[i].x;
    }
    // Crowded buckets, as where a far corner squeezes the rest into a few, are sorted as a whole instead.
    const long budget = 8L * count;
    long moved = 0;
    for (int rank = 1; rank < count && moved <= budget; ++rank) {
        const float x = _leftToRightX[rank];
        const int index = _leftToRightIndex[rank];
        int to = rank;
        for (; to > 0 && x < _leftToRightX[to - 1]; --to) {
            _leftToRightX[to] = _leftToRightX[to - 1];
            _leftToRightIndex[to] = _leftToRightIndex[to - 1];
        }
        _leftToRightX[to] = x;
        _leftToRightIndex[to] = index;
        moved += rank - to;
    }
    if (moved > budget) {
        std::ranges::sort(_leftToRightIndex.begin(), _leftToRightIndex.begin() + count, {},
                          [outline](int index) { return outline[index].x; });
    }
}

void Triangulator::RankCorners(std::size_t count) {
    _leftToRightCount = count;
    EnsureSize(_leftToRightX, count + Lanes);
    EnsureSize(_leftToRightY, count + Lanes);
    EnsureSize(_leftToRightIndex, count + Lanes);
    for (std::size_t rank = 0; rank < count; ++rank) {
        Corner& corner = _corners[_leftToRightIndex[rank]];
        corner.Rank = static_cast<int>(rank);
        _leftToRightX[rank] = corner.Point.x;
        _leftToRightY[rank] = corner.Point.y;
    }
    // A scan reads whole lanes, so it may read past the last corner into these, which lie within no ear and end it.
    std::fill_n(_leftToRightX.begin() + count, Lanes, std::numeric_limits<float>::quiet_NaN());
    std::fill_n(_leftToRightY.begin() + count, Lanes, std::numeric_limits<float>::quiet_NaN());
    std::fill_n(_leftToRightIndex.begin() + count, Lanes, -1);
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
    int first = std::min({tip.Rank, _corners[tip.Previous].Rank, _corners[tip.Next].Rank});
    while (first > 0 && _leftToRightX[first - 1] >= extent.Min.x) {
        --first;
    }
    // Few corners pass the whole test, though most pass some of its terms: tested a few at a time, side by side, it
    // takes a branch only for those that pass.
    const FloatLanes minX = Splat(extent.Min.x), maxX = Splat(extent.Max.x);
    const FloatLanes minY = Splat(extent.Min.y), maxY = Splat(extent.Max.y);
    for (int rank = first;; rank += Lanes) {
        const FloatLanes x = Load<FloatLanes>(&_leftToRightX[rank]);
        const FloatLanes y = Load<FloatLanes>(&_leftToRightY[rank]);
        const IntLanes corner = Load<IntLanes>(&_leftToRightIndex[rank]);
        const IntLanes within = (x >= minX) & (x <= maxX) & (y >= minY) & (y <= maxY);
        const IntLanes passing =
            within & (corner != Splat(index)) & (corner != Splat(tip.Previous)) & (corner != Splat(tip.Next));
        if (AnyOf(passing)) {
            for (unsigned lanes = Bits(passing); lanes != 0; lanes &= lanes - 1) {
                if (Intrudes(_corners[corner[std::countr_zero(lanes)]], triangle)) {
                    return false;
                }
            }
        }
        // NaN ends it too, as it ends the sentinels' lanes.
        if (AnyOf(~(x <= maxX))) {
            return true;
        }
    }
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

void Triangulator::Clip(int index, std::size_t triangle) {
    Corner& corner = _corners[index];
    _triangles[3 * triangle] = corner.Previous;
    _triangles[3 * triangle + 1] = index;
    _triangles[3 * triangle + 2] = corner.Next;
    _corners[corner.Previous].Next = corner.Next;
    _corners[corner.Next].Previous = corner.Previous;
    corner.Clipped = true;
    ++_clippedInOrder;
}

void Triangulator::DropClippedCorners() {
    // A clipped corner can stand in no ear's way. Dropped once they are half the list, they cost linear time in all.
    const std::size_t count = _leftToRightCount;
    if (_clippedInOrder * 2 < count) {
        return;
    }
    // Each is written, and kept only if it is not clipped, as whether it is follows no pattern.
    std::size_t kept = 0;
    for (std::size_t rank = 0; rank < count; ++rank) {
        const int index = _leftToRightIndex[rank];
        _leftToRightIndex[kept] = index;
        kept += _corners[index].Clipped ? 0 : 1;
    }
    _clippedInOrder = 0;
    RankCorners(kept);
}

} // namespace Corvel
