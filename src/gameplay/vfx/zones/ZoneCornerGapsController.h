#pragma once

#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "engine/object/Object.h"
#include "engine/render/RenderState.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Corvel {

class Mesh;

/// Closes the gaps that the camera's tilt opens between a zone's top and its shade: it is the switch of the walls, and
/// pushes the far edge of the shade back under the top.
class ZoneCornerGapsController final : public Object, public IService {
public:
    /// Just the distance by which the tilt shifts the shade.
    static constexpr float ShadowVertexSagAmount = 0.325f;

    void OnServiceInitialize() override {}

    bool IsFeatureEnabled() const;
    CompareFunction PlayerZoneShadowZTest() const { return CompareFunction::Always; }

    /// Fills `target` with `source`, its `up`-facing edges moved along `up`. False, with the target untouched, unless
    /// the source's vertices are the outline's points, in any order, and enclose an area.
    bool TryBuildSaggedShadowMesh(PointSpan outline, const Mesh& source, Mesh& target, Vector2 up);

private:
    /// A source vertex, by the cell of a fine grid that it lies in.
    struct Cell {
        std::int64_t Key = 0;
        int Vertex = 0;
        bool IsTaken = false;
    };

    bool TryIndexVertices(const Mesh& source);
    bool HasSharedCell();
    Cell* FindFreeCell(Vector2 point);
    bool TryMatch(PointSpan outline);

    /// Sorted by key only where the vertices are not the outline's points in its order.
    std::vector<Cell> _cells;
    std::vector<std::uint32_t> _seen;
    std::vector<Vector3> _vertices;
    std::vector<Vector2> _matchedPoints;
    std::vector<int> _matchedVertices;
};

} // namespace Corvel
