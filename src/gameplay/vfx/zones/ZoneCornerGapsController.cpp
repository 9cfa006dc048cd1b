/*
 * Copies a shade mesh and shifts the vertices on its up-facing edges. TryIndexVertices loads the
 * source's vertices and their grid cells, TryMatch pairs them with the outline's points, and the
 * signed area of the matched loop tells which side is out. The scratch vectors are members that
 * the steps hand on to each other, so the steps must keep this order and two calls must not
 * overlap.
 */
#include "gameplay/vfx/zones/ZoneCornerGapsController.h"

#include "engine/math/Scalar.h"
#include "engine/render/Mesh.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/zones/ZoneCornerGapsConfig.h"
#include "qa/performance/ProfilerMarkerHelper.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <ranges>

namespace Corvel {
namespace {

constexpr float CellsPerUnit = 1000.f;
constexpr double DegenerateArea = 0.5e-6;
constexpr float SamePointSqrDistance = 1e-10f;
constexpr std::size_t MinPoints = 3;
// The point's own cell comes first and so wins over a neighbour. The other eight catch a vertex
// that rounding put just across a cell border.
constexpr Vector2Int Neighbourhood[] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// Packs x into the high half and y into the low. The unsigned cast keeps a negative y from
// spreading its sign bits over x: -1 fills the low half only.
std::int64_t CellKey(Vector2 point, Vector2Int offset = {}) {
    const std::int64_t x = std::int64_t{Math::RoundToInt(point.x * CellsPerUnit)} + offset.x;
    const std::int64_t y = std::int64_t{Math::RoundToInt(point.y * CellsPerUnit)} + offset.y;
    return x << 32 | static_cast<std::uint32_t>(y);
}

} // namespace

bool ZoneCornerGapsController::IsFeatureEnabled() const {
    return FeatureManager::Exists() && FeatureManager::Configuration().ZoneCornerGaps.IsEnabled();
}

bool ZoneCornerGapsController::TryBuildSaggedShadowMesh(PointSpan outline, const Mesh& source, Mesh& target,
                                                        Vector2 up) {
    const auto scope = ProfilerMarkerHelper::Auto("ZoneCornerGaps.BuildSaggedShadowMesh");
    // A closing copy of the first point is dropped, as it would make the sizes differ and rule out
    // the direct match in TryMatch.
    if (outline.size() > 1 && SqrDistance(outline.front(), outline.back()) < SamePointSqrDistance) {
        outline = outline.first(outline.size() - 1);
    }
    if (source.Indices().empty() || !TryIndexVertices(source) || !TryMatch(outline)) {
        return false;
    }
    const double area = PolygonSignedArea(_matchedPoints);
    if (std::abs(area) < DegenerateArea) {
        return false;
    }

    const std::size_t count = _matchedPoints.size();
    // The chord between a corner's neighbours, turned by a right angle, gives the corner's outward
    // direction. In the counter-clockwise square (0,0), (1,0), (1,1), (0,1), the corner (1,1) has
    // the chord (-1,1) and the outward direction (1,1), so an `up` of (0,1) moves it; (0,0) faces
    // (-1,-1) and stays. Corners whose neighbours coincide have no direction and stay too.
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 chord = _matchedPoints[(i + 1) % count] - _matchedPoints[(i + count - 1) % count];
        const Vector2 outward = area > 0.0 ? -Perpendicular(chord) : Perpendicular(chord);
        if (SqrMagnitude(outward) >= SamePointSqrDistance && Dot(up, outward) > 0.f) {
            _vertices[_matchedVertices[i]] += ToVector3(up * ShadowVertexSagAmount);
        }
    }
    // The vertices are still in the source's order, so its indices fit them unchanged.
    const SubMesh first = source.GetSubMesh(0);
    target.Set(_vertices, source.Indices().subspan(first.firstIndex, first.indexCount));
    return true;
}

bool ZoneCornerGapsController::TryIndexVertices(const Mesh& source) {
    _cells.clear();
    _vertices.clear();
    for (int i = 0; i < source.VertexCount(); ++i) {
        _vertices.push_back(source.Position(i));
        _cells.push_back({CellKey(ToVector2(_vertices.back())), i});
    }
    return _cells.size() >= MinPoints && !HasSharedCell();
}

bool ZoneCornerGapsController::HasSharedCell() {
    // Each cell goes into an open-addressed table of at least twice as many slots, which holds its place in `_cells`
    // and one more, 0 being a free slot.
    const std::size_t slots = std::bit_ceil(2 * _cells.size());
    _seen.assign(slots, 0);
    // Leaves just enough top bits to number the slots: 5 cells get 16 slots, and with a 64-bit
    // size the shift is 60, for slots 0 to 15.
    const int shift = std::countl_zero(slots - 1);
    for (std::uint32_t place = 0; place < _cells.size(); ++place) {
        const std::int64_t key = _cells[place].Key;
        // Fibonacci hashing: the product's top bits mix all of the key's.
        auto slot = static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9e3779b97f4a7c15u) >> shift);
        // At least half of the slots stay free, so the probing must end.
        for (; _seen[slot] != 0; slot = (slot + 1) & (slots - 1)) {
            if (_cells[_seen[slot] - 1].Key == key) {
                return true;
            }
        }
        _seen[slot] = place + 1;
    }
    return false;
}

ZoneCornerGapsController::Cell* ZoneCornerGapsController::FindFreeCell(Vector2 point) {
    for (const Vector2Int offset : Neighbourhood) {
        const std::int64_t key = CellKey(point, offset);
        // Finds the key only if the cells are sorted, which TryMatch sees to before its first
        // call.
        const auto cell = std::ranges::lower_bound(_cells, key, {}, &Cell::Key);
        if (cell != _cells.end() && cell->Key == key && !cell->IsTaken) {
            return &*cell;
        }
    }
    return nullptr;
}

bool ZoneCornerGapsController::TryMatch(PointSpan outline) {
    _matchedPoints.clear();
    _matchedVertices.clear();
    // Usually the vertices are the outline's points in its own order. Each point then finds its own vertex's cell
    // first, since no two cells share a key and no earlier point took it.
    const auto isOwnVertex = [this, outline](std::size_t i) { return ToVector2(_vertices[i]) == outline[i]; };
    if (outline.size() == _vertices.size() &&
        std::ranges::all_of(std::views::iota(std::size_t{0}, outline.size()), isOwnVertex)) {
        _matchedPoints.assign(outline.begin(), outline.end());
        _matchedVertices.resize(outline.size());
        std::iota(_matchedVertices.begin(), _matchedVertices.end(), 0);
        return true;
    }
    std::ranges::sort(_cells, {}, &Cell::Key);
    for (const Vector2 point : outline) {
        if (Cell* cell = FindFreeCell(point)) {
            cell->IsTaken = true;
            _matchedPoints.push_back(point);
            _matchedVertices.push_back(cell->Vertex);
        }
    }
    // Every vertex must have found a point, while a point without a vertex is merely left out.
    return _matchedPoints.size() == _cells.size();
}

} // namespace Corvel
