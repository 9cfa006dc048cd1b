#include "gameplay/match/player/Player.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/HapticGroups.h"
#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/async/Waits.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/bots/brains/GameplayAIController.h"
#include "gameplay/match/spawning/SpawnManager.h"
#include "gameplay/territory/geometry/GameplayBuffers.h"
#include "gameplay/territory/geometry/TrailUtils.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "skins/model/SkinModel.h"
#include "utils/geometry/FastDistanceUtils.h"

namespace Corvel {
namespace {

/// From this share on there is nothing left to enclose.
constexpr float FullZoneThreshold = 99.9f;
constexpr float MinTrailEdgeOffset = 0.1f;

/// Every zone of the default mode is one.
Zone& AsZone(ZoneBase& zone) {
    return static_cast<Zone&>(zone);
}

} // namespace

ZoneInfo Player::GetZoneInfo(const ZoneBase& zone) const {
    return zone.OwnerID() == OwnerID() ? ZoneInfo::Own : ZoneInfo::Enemy;
}

bool Player::IsZoneValid(const ZoneBase& zone) const {
    return static_cast<bool>(static_cast<const Zone&>(zone).OwnerPlayer());
}

void Player::HandleInvalidZone(ZoneBase& zone) {
    VandorLogger::LogWarning(fmt::format("[{}] Abandoned zone detected: {}. Removing.", OwnerID(), zone.OwnerID()),
                             LogCategory::Player);
    try {
        AsZone(zone).Die();
        ZoneManager::ReturnZoneOrDestroy(AsZone(zone));
    } catch (const std::exception& exception) {
        VandorLogger::LogException(exception, LogCategory::Player);
    }
}

void Player::OnZoneEnter(ZoneBase& zone, ZoneInfo zoneInfo) {
    GenericPlayer::OnZoneEnter(zone, zoneInfo);
    ShowZoneEffects(AsZone(zone), /*isFriendly=*/zoneInfo != ZoneInfo::Enemy);
}

void Player::ShowZoneEffects(Zone& zone, bool isFriendly) {
    if (!_newVfxView->IsVfxEnabled()) {
        return;
    }
    const Player& painter = *zone.OwnerPlayer();
    _newVfxView->OnZoneEnter({.ZoneKey = zone,
                              .IsFriendly = isFriendly,
                              .ColorProvider = painter.VfxColorProvider(),
                              .Color = painter.GetSkinModel()->ZoneTextureColor()});
}

void Player::OnZoneExit(ZoneBase& zone) {
    if (_newVfxView->IsVfxEnabled()) {
        _newVfxView->OnZoneExit(zone);
    }
    GenericPlayer::OnZoneExit(zone);
}

void Player::OnMyZoneEnter(ZoneBase& /*zone*/) {
    if (!HasLoopToClose()) {
        DiscardTrail();
    } else if (IsPumping()) {
        // A tower holds its user in its zone wherever the tower stands: the trail has not come back, so it joins the
        // zone as drawn instead of closing a loop along an edge from the tower that was never driven.
        DrawGivenShape({}, {.ShowFlyingText = false, .KillPlayersInsideCreatedZone = false, .SafetyCirclesCase = true});
    } else if (_isJumping) {
        _pendingLoopCloseOnLand = true;
    } else {
        CloseLoop();
    }
    _zoneExitTime = NotOutside;
    if (IsAI() && HasActiveBrain() && !_isAutoRunActive) {
        _gameplayAIController->ChooseDestinations(ChooseDestinationReasons::OnZoneEnter);
    } else {
        _serialKillCount = 0;
    }
    StopInZoneFX();
}

void Player::OnMyZoneExit(ZoneBase& zone) {
    // A rival's loop can take the ground from under the player, which then leaves without crossing the outline.
    StartTrailOnRim(AsZone(zone), _lastPos);
    // A player that stood still has no edge beside its last position.
    const bool hasEdge = !FastDistanceUtils::IsDistanceLessThan(_lastPos, _lastReturnPos, MinTrailEdgeOffset);
    _points.push_back(_lastPos);
    _returnPoints.push_back(hasEdge ? _lastReturnPos : _lastPos + ToVector2(Owner().Right()) * TrailThickness());
    CheckLastTrailPointsEdgeProximity();
    _zoneExitTime = Time::Now();
}

void Player::OnEnemyZoneEnter(ZoneBase& zone) {
    GenericPlayer::OnEnemyZoneEnter(zone);
    if (!_newVfxView->IsVfxEnabled()) {
        _zoneParticles->Effect().color = zone.ShadowColor();
        _zoneParticles->Play();
    }
    AsZone(zone).OnPlayerEnter(*this);
}

void Player::OnEnemyZoneExit(ZoneBase& zone) {
    GenericPlayer::OnEnemyZoneExit(zone);
    AsZone(zone).OnPlayerExit(*this);
    StopInZoneFX();
}

void Player::LeaveRivalZone() {
    // A rival zone learns of a visitor's leaving only through its exit, which a shell no longer raises once its lease
    // ends: one handed back in there would stay among the zone's visitors, and be forced out of whatever zone its next
    // bot stands in when that zone goes.
    const Handle<ZoneBase> zone = CurrentZone();
    if (zone && GetZoneInfo(*zone) == ZoneInfo::Enemy) {
        OnEnemyZoneExit(*zone);
    }
}

void Player::StopInZoneFX() {
    _zoneParticles->Stop();
}

void Player::ForceZoneExit() {
    ZoneStatusHandler().UpdateZone(nullptr);
}

bool Player::CanFillUnfinishedZone() const {
    return !_isDead && OwnZone() && _zonePercent < FullZoneThreshold;
}

bool Player::HasLoopToClose() const {
    return !_points.empty() && CanFillUnfinishedZone();
}

void Player::CloseLoop() {
    AddCurrentPositionToTrail();
    const float preLoopArea = _zonePercent;
    // Copies, since a kill inside the loop empties the player's own lists.
    auto midTrail = GameplayBuffers::Vector2ListPool.Fetch(_points);
    auto leftEdge = GameplayBuffers::Vector2ListPool.Fetch(_points);
    auto rightEdge = GameplayBuffers::Vector2ListPool.Fetch(_returnPoints);
    TrailUtils::OffsetPoints(leftEdge, rightEdge);
    const bool isZoneExtended = PlayerZone()->CloseLoop(leftEdge, rightEdge, midTrail, *this, HasTouchedEdge());
    CutZones();
    DiscardTrail();
    NotifyZoneLoopClosed(isZoneExtended, preLoopArea);
}

void Player::NotifyZoneLoopClosed(bool isZoneExtended, float preLoopArea) {
    AtEdgeSinceLastLoop = _isAtEdge;
    if (!IsLocalPlayer() || !isZoneExtended) {
        return;
    }
    PlayHaptics(HapticGroups::Paint);
    CheckItemsInZone();
    if (_coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayTuned("ZoneCaptured");
    }
    if (IsPaintParticlesEnabled()) {
        PlayLoopParticles(LifetimeToken()).Forget();
    }
    LoopClosed.Raise(*this);
    EventBus::FireLocalPlayerLoopClosed(_zonePercent - preLoopArea);
}

Task<> Player::PlayLoopParticles(CancellationToken token) {
    const Handle<Zone> zone = PlayerZone();
    co_await Wait::Until([zone] { return !zone || zone->CreatedMeshReady(); }, token);
    if (zone && zone->CreatedMeshRenderer()) {
        PlayZoneParticles(zone->CreatedMeshRenderer(), 0.f, zone->CreatedZonePointCount(), _lastCapturePercent01);
    }
}

void Player::CheckItemsInZone() const {
    const auto items = ServiceController::TryGet<SpawnManager>();
    if (IsLocalPlayer() && items && SpawnManager::IsEnabled()) {
        items->CheckIfInPlayerZone();
    }
}

} // namespace Corvel
