#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/math/Polygon.h"
#include "engine/math/Rect.h"

#include <optional>
#include <vector>

namespace Corvel {

class IslandView;
class Pathfinder;
class PolygonCollider;

/// The round arena of the team battle: its outline, the land that is drawn from it, the wall around it, the outline
/// that captures are clipped to, and the bots' path grid.
class TeamBattlePlayground final : public AsyncBehaviour, public IService {
public:
    static constexpr float ClippingInflationSafety = 0.05f;
    /// Between two points of the outline, about.
    static constexpr float OutlineStep = 0.15f;

    static Ref<TeamBattlePlayground> Build(Node& parent);

    float Radius = 40.f;
    float MinX = -75.f;
    float MinY = -75.f;
    float MaxX = 75.f;
    float MaxY = 75.f;
    Color FloorColor = Colors::White;
    Color ShadowColor = Colors::Gray;

    void OnServiceInitialize() override;

    /// Built on first use.
    PointSpan Points() const;
    const std::vector<Vector2>& InflatedPoints() const;
    Rect Bounds() const { return _rect; }
    const Handle<Pathfinder>& GetPathfinder() const { return _pathfinder; }

    /// A random point inside the arena within the scaled rectangle less the margin; the origin after 100 misses.
    Vector2 GetAvailablePointInPlaygroundWithRate(float rate, float margin) const;
    bool IsPointNearPlaygroundBorder(Vector2 point, float maxDistance) const;
    bool IsPointInside(Vector2 point) const;

private:
    void OnDispose() override;

    void BuildOutline() const;
    void GeneratePlayground();
    void GenerateCollider(PointSpan outline);
    void RefreshPathfinding();
    void PublishRenderers() const;
    void WithdrawRenderers() const;

    Handle<IslandView> _island;
    Handle<PolygonCollider> _polygonCollider;
    Handle<Pathfinder> _pathfinder;
    Handle<Node> _deathCollider;
    Rect _rect{};
    mutable std::vector<Vector2> _pointsCache;
    mutable std::vector<Vector2> _inflatedPoints;
};

} // namespace Corvel
