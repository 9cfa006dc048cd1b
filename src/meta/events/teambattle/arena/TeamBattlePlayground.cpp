/*
 * Derives the round arena from one ring of points. BuildOutline fills two caches, the outline and
 * its inflated copy, on the first read; GeneratePlayground then shows the land, shapes the wall
 * collider and rescans the path grid. The order matters, because GenerateCollider sets _rect and
 * RefreshPathfinding sizes the grid by it. Radius must be set before the first read, since a
 * filled cache is not rebuilt when it changes.
 */
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"

#include "core/signals/EventBus.h"
#include "engine/math/Random.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "features/FeatureManager.h"
#include "gameplay/GameLayers.h"
#include "gameplay/arena/borders/GameplayBordersController.h"
#include "gameplay/hud/minimap/MinimapController.h"
#include "gameplay/match/gating/PathfindingActivity.h"
#include "gameplay/territory/arena/IslandView.h"
#include "gameplay/territory/geometry/MeshUtils.h"
#include "gameplay/territory/geometry/VandorClipper.h"

#include <cmath>

namespace Corvel {
namespace {

constexpr int FreeSpotDraws = 100;
constexpr float PathfindingNodeSize = 2.f;
constexpr float OuterFrameMargin = 60.f;
/// The frame's second corner sits a little nearer, as the arena was always built.
constexpr float OuterFrameNearMargin = 50.f;
constexpr float RingOffset = 1.f;
constexpr float RingStepRadiusPadding = 0.5f;
constexpr float BoundsSeed = 100000.f;

// Twice the larger whole distance from the origin, so the grid covers both sides alike: bounds of
// -39.5 and 38 give 78 nodes. An extent that is not finite gives 0, because casting it to int
// would be undefined.
int GridNodesAcross(float low, float high) {
    const float extent = std::floor(std::max(std::abs(low), std::abs(high)));
    return std::isfinite(extent) ? 2 * static_cast<int>(extent) : 0;
}

} // namespace

void TeamBattlePlayground::OnServiceInitialize() {
    GeneratePlayground();
    PublishRenderers();
}

void TeamBattlePlayground::OnDispose() {
    WithdrawRenderers();
}

// The outline

void TeamBattlePlayground::BuildOutline() const {
    // A step is a fraction of a full turn, not an angle. At radius 40 it is 0.00375, which makes
    // 267 points about 0.94 apart along the arc; the last one goes slightly past a full turn, to
    // 1.00125, and still falls short of the first point at 1.00375.
    const float step = OutlineStep / Radius;
    const int count = static_cast<int>(std::floor(1.f / step + 1.f));
    _pointsCache.clear();
    _pointsCache.reserve(count);
    for (int k = 1; k <= count; ++k) {
        const float angle = static_cast<float>(k) * step * 2.f * Math::Pi;
        _pointsCache.emplace_back(std::cos(angle) * Radius, std::sin(angle) * Radius);
    }
    VandorClipper::InflatePathNonAlloc(_pointsCache, ClippingInflationSafety, _inflatedPoints, JoinType::Miter,
                                       EndType::Polygon, ReturnType::LargestArea, 2.0);
}

PointSpan TeamBattlePlayground::Points() const {
    if (_pointsCache.empty()) {
        BuildOutline();
    }
    return _pointsCache;
}

const std::vector<Vector2>& TeamBattlePlayground::InflatedPoints() const {
    if (_pointsCache.empty()) {
        BuildOutline();
    }
    return _inflatedPoints;
}

bool TeamBattlePlayground::IsPointInside(Vector2 point) const {
    return MeshUtils::IsPointInside(point, Points());
}

// Compares squares to spare a root. With radius 40 and a distance of 5 the limit is 35 squared,
// 1225, so (30, 20) at 1300 counts as near. Points outside the arena count too.
bool TeamBattlePlayground::IsPointNearPlaygroundBorder(Vector2 point, float maxDistance) const {
    const float inner = Radius - maxDistance;
    return point.x * point.x + point.y * point.y >= inner * inner;
}

Vector2 TeamBattlePlayground::GetAvailablePointInPlaygroundWithRate(float rate, float margin) const {
    for (int draw = 0; draw < FreeSpotDraws; ++draw) {
        // The margin comes off after the scaling: bounds of 75 either way with rate 0.75 and
        // margin 5 leave 51.25 either way.
        const Vector2 point{Random::Range(MinX * rate + margin, MaxX * rate - margin),
                            Random::Range(MinY * rate + margin, MaxY * rate - margin)};
        if (IsPointInside(point)) {
            return point;
        }
    }
    return {};
}

// The floor and the wall

void TeamBattlePlayground::GeneratePlayground() {
    const PointSpan outline = Points();
    if (outline.size() < 3) {
        return;
    }
    if (const auto borders = ServiceController::TryGet<GameplayBordersController>()) {
        _island->SetHeights(borders->PlaygroundHeight(), borders->PlaygroundShadowHeight());
    }
    _island->Show(outline);
    GenerateCollider(outline);
    RefreshPathfinding();
    _island->SetLandColor(FloorColor);
    _island->SetCliffColor(ShadowColor);
    EventBus::FireTeamBattlePlaygroundRegenerated();
}

void TeamBattlePlayground::GenerateCollider(PointSpan outline) {
    std::vector<Vector2> ring(outline.size());
    // Seeded the wrong way round, so that the first outline point replaces both corners.
    Vector2 min{BoundsSeed, BoundsSeed};
    Vector2 max{-BoundsSeed, -BoundsSeed};
    float angle = 0.f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // At radius 40 the steps are counted at 40.5 while the points lie at 41, one unit outside
        // the land. 270 steps would make a full turn, so 267 points stop short and the closing gap
        // is four steps wide.
        angle += OutlineStep / (Radius + RingStepRadiusPadding) * 2.f * Math::Pi;
        const Vector2 position = Vector2{std::cos(angle), std::sin(angle)} * (Radius + RingOffset);
        _deathCollider->SetPosition2D(position);
        ring[i] = position;
        min = glm::min(min, outline[i]);
        max = glm::max(max, outline[i]);
    }
    const Vector2 frame[] = {{min.x - OuterFrameMargin, min.y - OuterFrameMargin},
                             {min.x - OuterFrameNearMargin, max.y + OuterFrameMargin},
                             {max.x + OuterFrameMargin, max.y + OuterFrameMargin},
                             {max.x + OuterFrameMargin, min.y - OuterFrameMargin}};
    _polygonCollider->SetPathCount(2);
    _polygonCollider->SetPath(0, frame);
    _polygonCollider->SetPath(1, ring);
    _rect = Rect::FromMinMax(min, max);
}

void TeamBattlePlayground::RefreshPathfinding() {
    _pathfinder->DiscardGraphUpdates();
    GridGraph& graph = _pathfinder->Graph();
    graph.SetDimensions({}, GridNodesAcross(_rect.x, _rect.XMax()), GridNodesAcross(_rect.y, _rect.YMax()),
                        PathfindingNodeSize);
    // Taking the bit out before the scan keeps trail colliders, which sit on this layer, from
    // blocking nodes.
    if (FeatureManager::Configuration().RemoveTrailNavObstacles.IsEnabled()) {
        graph.ObstacleMask &= ~LayerBit(GameLayers::AstarObstacle);
    }
    graph.Scan();
    PathfindingActivity::NotifyScanCompleted();
}

// The minimap

void TeamBattlePlayground::PublishRenderers() const {
    if (const auto minimap = ServiceController::TryGet<MinimapController>()) {
        minimap->AddRenderer(_island->Land(), MinimapRendererObject::Playground);
    }
}

void TeamBattlePlayground::WithdrawRenderers() const {
    const auto minimap = ServiceController::TryGet<MinimapController>();
    // The island may already be gone at disposal, so its handle is tested as well.
    if (minimap && _island) {
        minimap->RemoveRenderer(_island->Land(), MinimapRendererObject::Playground);
    }
}

} // namespace Corvel
