/*
 * Speeds up the owner through a single multiplier on its PlayerSpeedModel. Activation and zone
 * events decide when the boost starts and stops, and OnPowerUpdated refreshes its factor while it
 * runs. _multiplierId ties these together: it holds the id from AddMultiplier, and -1 means that
 * no boost is running. The visual effect follows the boost, except that it is hidden during a
 * jump.
 */
#include "powers/speed/ExplorerPower.h"

#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/collision/CustomCollisionController.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/speed/TerritorySpeedEffectView.h"

#include <cmath>
#include <optional>

namespace Corvel {

namespace {

std::optional<Vector2> TrailStart(const IPlayer& owner) {
    // SafeTrailColliderPoints is called on Player, so another kind of IPlayer falls back to its
    // own points.
    const auto* player = dynamic_cast<const Player*>(&owner);
    // The engine's trail collider is parked far away while unused; the open trail's own points are the same.
    const PointSpan points = CustomCollisionController::GetInstance() && player ? player->SafeTrailColliderPoints()
                                                                                : PointSpan(owner.Points());
    return points.empty() ? std::nullopt : std::optional<Vector2>(points.front());
}

} // namespace

// 0.05 becomes roughly 0.50000001 in double, rounds to 1 and shows as 0.1. Multiplied in single
// precision it would be exactly 0.5, which nearbyint takes to the even 0 by default.
std::string ExplorerPowerSettings::UpgradableParameterValue() const {
    // In double, where the single-precision 0.05 lies a little above the half and rounds up to 0.1.
    return Numbers::Format(static_cast<float>(std::nearbyint(static_cast<double>(SpeedIncrement) * 10.0) / 10.0),
                           "0.#");
}

// With the defaults, 10 units give 1 + 10 * 0.05 = 1.5, and 80 units are cut to 50 and give 3.5.
float ExplorerPower::SpeedFactor(const ExplorerPowerSettings& settings, float distance) {
    if (settings.DistanceCap > 0) {
        distance = std::min(distance, static_cast<float>(settings.DistanceCap));
    }
    return 1.f + distance * settings.SpeedIncrement;
}

// Measures the straight line on the ground to the trail's first point, not the length of the
// trail, so circling back toward the start slows the owner down again.
float ExplorerPower::CalculateSpeedBoost() const {
    const Handle<IPlayer> owner = Owner();
    const std::optional<Vector2> start = owner ? TrailStart(*owner) : std::nullopt;
    if (!start) {
        return 1.f;
    }
    const Vector3 position = owner->Transform().Position();
    return SpeedFactor(Settings(), Distance(Vector2{position.x, position.y}, *start));
}

void ExplorerPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    if (!owner) {
        return;
    }
    owner->EnteredZone.Subscribe(this, &ExplorerPower::OnEnteredZone);
    owner->ExitedZone.Subscribe(this, &ExplorerPower::OnExitedZone);
    // The effect is created once and kept switched off until ShowEffect needs it.
    if (!_explorerVFXPrefab && ViewConfig()) {
        if (Node* node = InstantiatePowerTemplate(ViewConfig()->explorerVFXPrefab, owner->Transform())) {
            _explorerVFXPrefab = *node;
            if (const Handle<TerritorySpeedEffectView> effect = node->Get<TerritorySpeedEffectView>()) {
                effect->Setup(*owner, /*scaleWithOwner=*/false);
            }
            node->SetActive(false);
        }
    }
}

// With a TerritorySpeedEffectView the node stays on and the view is told to show or hide; without
// one, the node itself is switched.
void ExplorerPower::ShowEffect(bool visible) const {
    if (!_explorerVFXPrefab) {
        return;
    }
    if (const Handle<TerritorySpeedEffectView> effect = _explorerVFXPrefab->Get<TerritorySpeedEffectView>()) {
        _explorerVFXPrefab->SetActive(true);
        effect->Show(visible);
    } else {
        _explorerVFXPrefab->SetActive(visible);
    }
}

// Activated inside its own zone, the power adds nothing yet; OnExitedZone starts the boost when
// the owner leaves. In an enemy zone it starts at once only if DisabledInEnemyPaint is off.
void ExplorerPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    if (!isActive || !owner) {
        DisableBoost();
        return;
    }
    const bool onOpenGround = !owner->IsInOwnZone() && !owner->IsInEnemyZone();
    const bool crossingEnemy = owner->IsInEnemyZone() && !Settings().DisabledInEnemyPaint;
    if (onOpenGround || crossingEnemy) {
        EnableBoost();
    }
}

void ExplorerPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    const Handle<IPlayer> owner = Owner();
    if (_multiplierId < 0 || !owner) {
        return;
    }
    if (const Handle<PlayerSpeedModel> speed = owner->SpeedModel()) {
        const float factor = CalculateSpeedBoost();
        speed->UpdateMultiplier(_multiplierId, factor, factor, 0.f);
    }
    // A jump hides the effect only; the multiplier stays in force.
    ShowEffect(!owner->IsJumping());
}

void ExplorerPower::EnableBoost() {
    const Handle<IPlayer> owner = Owner();
    const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{};
    // Allows one multiplier at a time. A second would overwrite the id of the first, which could
    // then no longer be removed.
    if (_multiplierId >= 0 || !speed) {
        return;
    }
    const float factor = CalculateSpeedBoost();
    _multiplierId = speed->AddMultiplier(factor, factor, 0.f);
    ShowEffect(!owner->IsJumping());
}

void ExplorerPower::DisableBoost() {
    if (_multiplierId < 0) {
        return;
    }
    const Handle<IPlayer> owner = Owner();
    if (const Handle<PlayerSpeedModel> speed = owner ? owner->SpeedModel() : Handle<PlayerSpeedModel>{}) {
        speed->RemoveMultiplier(_multiplierId, 0.f);
    }
    // Reset even when the owner or its speed model is gone, so that a later EnableBoost isn't
    // blocked by a stale id.
    _multiplierId = -1;
    ShowEffect(false);
}

// Any zone but an enemy's ends the boost; an enemy's ends it only while DisabledInEnemyPaint is
// on.
void ExplorerPower::OnEnteredZone(const Handle<IPlayer>& /*player*/, ZoneInfo zone) {
    if (IsActive() && (zone != ZoneInfo::Enemy || Settings().DisabledInEnemyPaint)) {
        DisableBoost();
    }
}

// May come while the boost is running, as after crossing an enemy zone with DisabledInEnemyPaint
// off; EnableBoost then does nothing.
void ExplorerPower::OnExitedZone(const Handle<IPlayer>& /*player*/, ZoneInfo /*zone*/) {
    if (IsActive()) {
        EnableBoost();
    }
}

void ExplorerPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (const Handle<IPlayer> owner = Owner()) {
        owner->EnteredZone.UnsubscribeAll(this);
        owner->ExitedZone.UnsubscribeAll(this);
    }
    // Follows the unsubscribing, so no zone event can start the boost again, and precedes Destroy,
    // because it still hides the effect through its node.
    DisableBoost();
    if (_explorerVFXPrefab) {
        Destroy(*_explorerVFXPrefab);
    }
}

} // namespace Corvel
