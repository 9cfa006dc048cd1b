/*
 * Moves the player between ground and air and settles on landing what the jump left open.
 * `SetJumping` switches colliders and visuals, then `Land` either rebuilds a zone that was wiped
 * during the jump or closes a loop that was put off. The rebuilt zone may need a corridor along
 * the trail, so the trail is kept until the new shape is ready. Hiding, showing and the hole mode
 * change the player's look along with its head agent, crown or collider.
 */
#include "gameplay/match/player/Player.h"

#include "characters/CharacterController.h"
#include "core/logging/VandorLogger.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/GameplayTrain.h"
#include "gameplay/match/config/GameplayConfig.h"
#include "gameplay/match/debug/GameplayDebugController.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/territory/collision/CustomHeadAgent.h"
#include "gameplay/territory/geometry/ZoneShapePointUtils.h"
#include "gameplay/territory/geometry/ZoneUtils.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/GameplayZonesManager.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "powers/shield/ShieldedAreaHelpers.h"
#include "skins/view/SkinView.h"

namespace Corvel {
namespace {

constexpr float FallbackStartRadius = 3.f;
constexpr float HoleOpenSeconds = 0.3f;

// A configured radius of zero or less counts as unset and gives 3.
float StartRadius() {
    const float configured = FeatureManager::Configuration().Gameplay.Config().ZoneStartRadius;
    return configured > 0.f ? configured : FallbackStartRadius;
}

// Finds the first rival zone that holds the whole circle. The centre is tested first, so the test
// of the full shape runs only for zones that contain it.
Handle<Zone> FindEnclosingEnemyZone(int ownerId, Vector2 center, PointSpan circle) {
    for (const Handle<Zone>& zone : ServiceController::Get<GameplayZonesManager>()->Zones()) {
        if (zone && !zone->IsDestroyed() && !zone->IsOwnedBy(ownerId) && zone->IsPointInside(center) &&
            ZoneUtils::IsShapeEntirelyInside(circle, zone->ZonePoints())) {
            return zone;
        }
    }
    return nullptr;
}

} // namespace

void Player::SetJumping(bool jumping, bool syncSkinPresentation) {
    // Repeating the current state does nothing, so `Land` runs once for each jump.
    if (std::exchange(_isJumping, jumping) == jumping) {
        return;
    }
    SetJumpColliders(jumping);
    _crown->SyncHopFollow(jumping);
    if (jumping) {
        GetIceRailRide().AbortForJump(*_speedModel);
    }
    if (_characterController) {
        _characterController->SyncJumpPowerPresentation();
    }
    if (syncSkinPresentation && _skinView) {
        _skinView->SetProjectedShadowVisible(!jumping);
        _skinView->SetSkinVfxVisible(!jumping);
    }
    _newVfxView->SetMovingThroughZoneFxSuppressed(jumping);
    if (!jumping) {
        Land();
    }
}

// Both colliders stay off in the air and when dead. On the ground the kill collider is also off
// while a head agent exists, and the main one while pumping.
void Player::SetJumpColliders(bool jumping) {
    const bool isOnGround = !jumping && !_isDead;
    _killCollider->SetEnabled(isOnGround && !_headAgent);
    _mainCollider->SetEnabled(isOnGround && !IsPumping());
}

void Player::Land() {
    SetPassesThroughOpponentShields(false);
    // A wiped zone goes first, and its restore drops the pending loop too. The radius of 0 leaves
    // the size to the start radius.
    if (_hasPendingLandingZoneReset) {
        RestoreWipedZoneAt(Position2D(), 0.f);
    } else {
        ClosePendingJumpLoop();
    }
}

void Player::ClosePendingJumpLoop() {
    // The flag is cleared even when the other tests fail, so a loop that cannot close on this
    // landing is not tried on the next.
    if (std::exchange(_pendingLoopCloseOnLand, false) && IsInOwnZone() && HasLoopToClose()) {
        CloseLoop();
    }
}

void Player::MarkLandingZoneReset() {
    // Marks only while in the air, and never clears a mark that is already set.
    _hasPendingLandingZoneReset |= _isJumping;
}

void Player::RestoreWipedZoneAt(Vector2 center, float radius) {
    // Cleared before the early returns, so a dead player or one without a zone does not carry them
    // into a later landing.
    _hasPendingLandingZoneReset = false;
    _pendingLoopCloseOnLand = false;
    SetTrailMaskLength(1.f);
    const Handle<Zone> zone = PlayerZone();
    if (_isDead || !zone) {
        DiscardTrail();
        return;
    }
    // The larger radius wins: with a start radius of 3, a `radius` of 0 gives 3 and one of 5 gives
    // 5.
    const auto circle = ZoneShapePointUtils::GetStartCircle(center, std::max(StartRadius(), radius));
    if (circle.size() <= 2) {
        DiscardTrail();
        return;
    }
    std::vector<Vector2> restored = BuildLandingZone(center, circle);
    zone->ClipZonePointsToPlayground(restored);
    zone->PlayZoneCreationVfx(_points, restored);
    // Only now may the trail go, because the landing zone and the creation effect were both made
    // from its points.
    DiscardTrail();
    zone->GenerateZoneMesh(restored, /*checkOverflow=*/false);
    // Checks the circle alone, without the corridor that `restored` may include.
    zone->CheckPlayersToKillInArea(circle, *this, /*includeTrailKills=*/true);
    CutZones();
    // Reckons the share from the zone, so the new mesh has to be in place by now.
    SetPercent();
    ZoneStatusHandler().UpdateZone(zone);
    _newVfxView->SetStencilRef(zone->StencilID);
    CheckItemsInZone();
}

// A circle that lies wholly inside a rival zone gets a corridor built from the trail points. If
// there is no such zone, or the corridor fails, the plain circle is used.
std::vector<Vector2> Player::BuildLandingZone(Vector2 center, const std::vector<Vector2>& circle) {
    const Handle<Zone> enclosing = FindEnclosingEnemyZone(OwnerID(), center, circle);
    if (!enclosing) {
        return circle;
    }
    // Brings the trail up to the landing point before the corridor is built from it.
    AddCurrentPositionToTrail();
    std::vector<Vector2> withCorridor;
    const bool isBuilt = ZoneUtils::TryBuildEnclosedLandingZone(center, circle, enclosing->ZonePoints(), _points,
                                                                _returnPoints, TrailThickness(), withCorridor);
    return isBuilt ? withCorridor : circle;
}

void Player::SuppressZoneHop(float duration) {
    if (duration > 0.f) {
        // A shorter request never cuts a longer one. At time 10 with suppression until 12, a
        // duration of 1 keeps 12, while 3 moves it to 13.
        _suppressZoneHopUntil = std::max(_suppressZoneHopUntil, Time::Now() + duration);
    }
}

bool Player::ShouldPlayZoneHop() const {
    return !_isJumping && Time::Now() >= _suppressZoneHopUntil;
}

void Player::SetPassesThroughOpponentShields(bool passes) {
    if (std::exchange(_passesThroughOpponentShields, passes) != passes) {
        ShieldedAreaHelpers::SetPlayerShieldColliderEnabled(*this, !passes);
    }
}

void Player::SetHidden(bool hideCrown, bool hideName, bool hideEnemyTrain) {
    GenericPlayer::SetHidden(hideCrown, hideName, hideEnemyTrain);
    _pumpSequenceGain = 0.f;
    if (_headAgent) {
        _headAgent->SetHidden(true);
    }
    if (hideCrown) {
        _crown->Hide();
    }
}

void Player::SetVisible() {
    if (IsDestructed()) {
        return;
    }
    // A death that has to show the player must therefore do so before it sets `_isDead`, as
    // `AdmitDeath` does.
    if (_isDead) {
        VandorLogger::LogError(fmt::format("[{}] Trying to show dead player!", OwnerID()), LogCategory::Player);
        return;
    }
    GenericPlayer::SetVisible();
    if (_headAgent) {
        _headAgent->SetHidden(false);
    }
    const auto debug = ServiceController::TryGet<GameplayDebugController>();
    // Only the warning depends on debug mode; the crown is revealed either way.
    if (!_crown->HasView() && debug && debug->IsDebugModeOn()) {
        VandorLogger::LogWarning(fmt::format("[{}] Crown is not yet there. Initializing.", OwnerID()),
                                 LogCategory::Player);
    }
    _crown->Reveal();
}

void Player::EnableHoleMode() {
    Node& hole = BuildHole();
    hole.SetLocalScale(0.f);
    Tween::Scale(hole, 1.f, HoleOpenSeconds).Ease(Ease::OutBack);
    _skinContainer->SetActive(false);
    _newVfxView->SetVfxEnabled(false, this);
    SetPlayerNameVisible(false);
    // The collider takes the full hole radius at once, while the drawn hole is still growing from
    // zero.
    SetColliderRadius(HoleRadius);
    _train->HideCars();
}

} // namespace Corvel
