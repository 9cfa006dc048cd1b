#include "engine/math/Triangulator.h"

#include "engine/math/Extent.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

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

/// Sorts by the upper half of each value alone, stably: a radix sort, a byte at a time from the lowest, which takes
/// no branch on the values. A byte that all share is passed over.
void SortByUpperHalf(std::vector<std::uint64_t>& values, std::vector<std::uint64_t>& scratch) {
    constexpr int Bytes = 4;
    std::array<std::array<std::uint32_t, 256>, Bytes> counts{};
    const auto digit = [](std::uint64_t value, int byte) { return (value >> (32 + 8 * byte)) & 0xffu; };
    for (const std::uint64_t value : values) {
        for (int byte = 0; byte < Bytes; ++byte) {
            ++counts[byte][digit(value, byte)];
        }
    }
    scratch.resize(values.size());
    for (int byte = 0; byte < Bytes; ++byte) {
        std::array<std::uint32_t, 256>& places = counts[byte];
        if (values.empty() || places[digit(values.front(), byte)] == values.size()) {
            continue;
        }
        std::uint32_t place = 0;
        for (std::uint32_t& count : places) {
            place += std::exchange(count, place);
        }
        for (const std::uint64_t value : values) {
            scratch[places[digit(value, byte)]++] = value;
        }
        values.swap(scratch);
    }
}

/// Its bits as an unsigned number that orders as the number does, negative zero just before zero.
std::uint32_t OrderedBits(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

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
    _corners.resize(count);
    _sortKeys.resize(count);
    _clippedInOrder = 0;
    for (int i = 0; i < count; ++i) {
        const int before = i == 0 ? count - 1 : i - 1;
        const int after = i + 1 == count ? 0 : i + 1;
        _corners[i] = {outline[i], isCounterClockwise ? before : after, isCounterClockwise ? after : before, false};
        _sortKeys[i] = std::uint64_t{OrderedBits(outline[i].x)} << 32 | static_cast<std::uint32_t>(i);
    }
    SortByUpperHalf(_sortKeys, _sortScratch);
    _leftToRightIndex.resize(count + Lanes);
    for (int rank = 0; rank < count; ++rank) {
        _leftToRightIndex[rank] = static_cast<int>(_sortKeys[rank] & 0xffffffffu);
    }
    RankCorners(count);
}

void Triangulator::RankCorners(std::size_t count) {
    _leftToRightX.resize(count + Lanes);
    _leftToRightY.resize(count + Lanes);
    _leftToRightIndex.resize(count + Lanes);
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
    const std::size_t count = _leftToRightIndex.size() - Lanes;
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
