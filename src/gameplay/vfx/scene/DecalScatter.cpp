/*
 * Scatters decals at random over a rectangle without letting two come nearer than `MinDistance`.
 * `Scatter` turns the desired coverage into a count, then throws points that `SpacingGrid` accepts
 * or refuses. It may return fewer than it wanted. The same seed and settings repeat the same
 * layout.
 */
#include "gameplay/vfx/scene/DecalScatter.h"

#include "engine/data/NameHash.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"

#include <algorithm>
#include <optional>

namespace Corvel {
namespace {

constexpr int AttemptsPerDecal = 30;
constexpr int MaxAttempts = 10000;
constexpr int MaxFailuresInARow = 200;

/// Cells so small that each holds one point at most, and only those two cells around can be too near.
class SpacingGrid {
public:
    // The fields are initialised from one another, so their order matters. A distance of 2 gives
    // cells of about 1.41, and an area of 10 by 5 then takes 8 by 4 of them.
    SpacingGrid(Vector2 size, float minDistance)
        : _minDistance(minDistance),
          _cellSize(minDistance / 1.4142f),
          _size(glm::ceil(size / _cellSize)),
          _cells(static_cast<std::size_t>(_size.x) * _size.y) {}

    int CellCount() const { return _size.x * _size.y; }

    bool TryAdd(Vector2 point) {
        // A point three cells away has two whole cells between, about 1.41 times the distance, so
        // it cannot be too near.
        constexpr int Reach = 2;
        // A point right on the far edge would fall outside the grid, so it is put in the last
        // cell.
        const Vector2Int cell = glm::min(Vector2Int(point / _cellSize), _size - 1);
        const Vector2Int first = glm::max(cell - Reach, 0);
        const Vector2Int last = glm::min(cell + Reach, _size - 1);
        for (int y = first.y; y <= last.y; ++y) {
            for (int x = first.x; x <= last.x; ++x) {
                if (const auto& other = At({x, y}); other && Distance(*other, point) < _minDistance) {
                    return false;
                }
            }
        }
        At(cell) = point;
        return true;
    }

private:
    std::optional<Vector2>& At(Vector2Int cell) { return _cells[static_cast<std::size_t>(cell.y) * _size.x + cell.x]; }

    float _minDistance;
    float _cellSize;
    Vector2Int _size;
    std::vector<std::optional<Vector2>> _cells;
};

} // namespace

std::vector<GroundDecal> DecalScatter::Scatter(const Rect& rect, std::string_view seed) const {
    if (rect.IsEmpty()) {
        return {};
    }
    SpacingGrid grid(rect.Size(), MinDistance);
    const Vector2 meanSize = DecalSize * (ScaleWindow.x + ScaleWindow.y) * 0.5f;
    const float covered = rect.width * rect.height * DesiredCoveragePercentage / 100.f;
    // Covering 30 percent of 20 by 10 is an area of 60; with decals of 2 by 2 on average, 15 are
    // wanted.
    const int wanted = std::min(Math::FloorToInt(covered / (meanSize.x * meanSize.y)), grid.CellCount());
    const int attempts = std::min(wanted * AttemptsPerDecal, MaxAttempts);

    RandomStream random(HashName(seed));
    std::vector<GroundDecal> decals;
    int failures = 0;
    // Gives up on a crowded area after 201 refusals in a row.
    for (int i = 0; i < attempts && std::ssize(decals) < wanted && failures <= MaxFailuresInARow; ++i) {
        const Vector2 offset = Vector2{random.Value(), random.Value()} * rect.Size();
        if (!grid.TryAdd(offset)) {
            ++failures;
            continue;
        }
        failures = 0;
        // The draws must keep their order, or the layout of each seed changes.
        decals.push_back({rect.Min() + offset, random.Range(RotationRange.x, RotationRange.y),
                          DecalSize * random.Range(ScaleWindow.x, ScaleWindow.y)});
    }
    return decals;
}

} // namespace Corvel
