#include "gameplay/match/spawning/SpawnPlacement.h"

#include "core/camera/MainCameraController.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/mechanics/GameplayMechanicsController.h"
#include "gameplay/match/config/SpawnBalanceConfig.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float DefaultEdgeOffset = 10.f;
constexpr float ZoneOffset = 3.f;
constexpr float SamePlaceSqrDistance = 0.0001f;
/// In viewport units. The bottom tenth of the screen counts as out of sight.
const Rect WatchedView = Rect::FromMinMax({-0.2f, 0.1f}, {1.2f, 1.1f});

float MinimumDistance() {
    return FeatureManager::Configuration().SpawnBalance.Config().MinimumDistance;
}

float ResolveSpacing(float distance) {
    return distance >= 0.f ? distance : MinimumDistance();
}

float OwnMinDistance(const Spawnee& spawnee) {
    return SpawnPlacement::UsesGameplayMechanicsPlacement(spawnee) ? spawnee.MinDistance : Spawnee::Unset;
}

bool IsFartherThan(Vector3 point, Vector2 other, float distance) {
    return SqrDistance(ToVector2(point), other) > distance * distance;
}

} // namespace

SpawnPlacement::SpawnPlacement(const SpawnManager& manager, PlaygroundView& playground, const Spawnee& spawnee)
    : _manager(manager), _playground(playground), _spawnee(spawnee), _minDistance(OwnMinDistance(spawnee)) {
    const bool hasOwnRules = UsesGameplayMechanicsPlacement(spawnee);
    _edgeOffset = hasOwnRules && spawnee.EdgeOffset >= 0.f ? spawnee.EdgeOffset : DefaultEdgeOffset;
    _canBeOccupied = hasOwnRules && spawnee.SpawnInZones;
}

bool SpawnPlacement::UsesGameplayMechanicsPlacement(const Spawnee& spawnee) {
    return spawnee.UsesGameplayMechanicsPlacement() &&
           (spawnee.id != SpawnManager::PumpTowerId || GameplayMechanicsController::HasPumpOverride());
}

bool SpawnPlacement::IsOutsideCameraView(Vector3 point) {
    const auto rig = ServiceController::TryGet<MainCameraController>();
    const Handle<Camera> camera = rig ? rig->GetCamera() : nullptr;
    return camera && !WatchedView.Contains(ToVector2(camera->WorldToViewportPoint(point)));
}

std::optional<Vector3> SpawnPlacement::GetRandomPointOnPlayground() const {
    const Vector2 candidate = _playground.DrawSpawnPoint();
    const Vector3 point = ToVector3(candidate);
    // Every test is asked of the one draw, so their order changes only what a draw costs: cheapest and most often
    // failing first. About half the wall's rectangle lies outside the arena, and of a crowded arena's inside most is
    // near another item or in a zone, whose physics queries cost more than all the rest together.
    const bool isValid = _playground.IsPositionInside(candidate, std::abs(_edgeOffset)) &&
                         IsClearOfLocalPlayer(point, _minDistance) && IsValidPointOnPlayground(point) &&
                         (_canBeOccupied || PlaygroundView::IsClearOfZones(candidate, ZoneOffset));
    return isValid ? std::optional(point) : std::nullopt;
}

bool SpawnPlacement::CanReusePosition(Vector3 point) const {
    return IsValidPointOnPlayground(point) &&
           _playground.IsPositionAvailable(ToVector2(point), 0.f, 0.f, _canBeOccupied) &&
           IsClearOfLocalPlayer(point, _minDistance);
}

bool SpawnPlacement::CanPlaceComboSibling(Vector3 point, Vector3 seedPosition) const {
    return _playground.IsPositionAvailable(ToVector2(point), _edgeOffset, 0.f, _canBeOccupied) &&
           IsValidPointOnPlayground(point, seedPosition) && IsClearOfLocalPlayer(point, ResolveSpacing(_minDistance));
}

float SpawnPlacement::RequiredDistance(const Spawnable& occupied) const {
    const Ref<Spawnee> other = _manager.FindSpawnee(occupied.type);
    const float distance =
        std::max({ResolveSpacing(_minDistance), ResolveSpacing(other ? OwnMinDistance(*other) : Spawnee::Unset),
                  _spawnee.SpacingRadius + (other ? other->SpacingRadius : 0.f)});
    return occupied.type == _spawnee.id ? distance : std::max(distance, MinimumDistance());
}

float SpawnPlacement::FarthestRequiredDistance() const {
    // An item of a kind that is not registered asks what an item of no kind of its own would.
    float farthest = std::max({ResolveSpacing(_minDistance), MinimumDistance(), _spawnee.SpacingRadius});
    for (const Ref<Spawnee>& other : _manager.Spawnees()) {
        farthest =
            std::max({farthest, ResolveSpacing(OwnMinDistance(*other)), _spawnee.SpacingRadius + other->SpacingRadius});
    }
    return farthest;
}

bool SpawnPlacement::IsValidPointOnPlayground(Vector3 point, std::optional<Vector3> ignoredPosition) const {
    return IsClearOfOccupied(point, ignoredPosition) && IsOutsideCameraView(point);
}

bool SpawnPlacement::IsClearOfLocalPlayer(Vector3 point, float minDistance) const {
    const Handle<Player> player = ServiceController::Get<ZoneManager>()->MainPlayer();
    return minDistance < 0.f || !player || IsFartherThan(point, player->Position2D(), minDistance);
}

bool SpawnPlacement::IsClearOfOccupied(Vector3 point, std::optional<Vector3> ignoredPosition) const {
    // An item farther off than any item could ask is out of the way without looking up what its own kind asks.
    std::optional<float> farthest;
    return std::ranges::all_of(_manager.SpawnedObjects(), [&](const Handle<Spawnable>& item) {
        if (!item) {
            return true;
        }
        const Vector3 position = item->Owner().Position();
        const bool isIgnored = ignoredPosition && SqrDistance(position, *ignoredPosition) <= SamePlaceSqrDistance;
        if (!farthest) {
            farthest = FarthestRequiredDistance();
        }
        return isIgnored || IsFartherThan(point, ToVector2(position), *farthest) ||
               IsFartherThan(point, ToVector2(position), RequiredDistance(*item));
    });
}

} // namespace Corvel
