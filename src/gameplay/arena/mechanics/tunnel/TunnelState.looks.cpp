#include "gameplay/arena/mechanics/tunnel/TunnelState.h"

#include "gameplay/arena/mechanics/GameplayMechanicsFeedback.h"
#include "gameplay/arena/mechanics/tunnel/TunnelRuntime.h"
#include "gameplay/arena/train/IEnemyTrain.h"
#include "gameplay/match/pickups/AttractableSpawnableService.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/tail/Tail.h"

namespace Corvel {

namespace {

constexpr float FollowHideStepSeconds = 0.02f;

} // namespace

void TunnelState::ShowPlayerVfx() {
    _playerVfx = _runtime.VfxPool().Get<PlayerVfxInstanceView>(_runtime.Visuals().TunnelPlayerVfx, _player->Owner());
    if (!_playerVfx) {
        return;
    }
    const auto recolor = [this](const Handle<IPlayer>&, ZoneInfo) { UpdatePlayerVfxColor(); };
    _player->EnteredZone.Subscribe(this, recolor);
    _player->ExitedZone.Subscribe(this, recolor);
    UpdatePlayerVfxColor();
    _playerVfx->Restart();
}

// What is thrown up has the colour of the ground that it comes from.
void TunnelState::UpdatePlayerVfxColor() {
    const Handle<Zone> zone = _player->CurrentZone().As<Zone>();
    const Handle<Player> painter = zone ? zone->OwnerPlayer() : nullptr;
    if (_playerVfx) {
        _playerVfx->ApplyVfxColors(painter ? painter->VfxColorProvider() : _outsideVfxColors);
    }
}

void TunnelState::StartUndergroundFeedback() {
    _undergroundLoopPlaying = _player->IsLocalPlayer();
    if (_undergroundLoopPlaying) {
        GameplayMechanicsFeedback::PlaySfx(*_player, _data.UndergroundSfx);
        GameplayMechanicsFeedback::PlayHaptic(*_player, HapticGroups::MoveThroughZone, LegacyHapticGroups::ZoneEnter);
    }
}

void TunnelState::StopTravelEffects() {
    if (std::exchange(_undergroundLoopPlaying, false)) {
        GameplayMechanicsFeedback::StopSfx(_data.UndergroundSfx);
        GameplayMechanicsFeedback::StopHaptic(HapticGroups::MoveThroughZone);
    }
    if (_player) {
        _player->EnteredZone.UnsubscribeAll(this);
        _player->ExitedZone.UnsubscribeAll(this);
    }
    _runtime.VfxPool().Release(_playerVfx);
}

void TunnelState::HideFollowersFast() const {
    if (const Handle<IEnemyTrain> train = _player->Train()) {
        train->HideFast(FollowHideStepSeconds);
    }
    if (const auto tail = _player->Owner().GetInChildren<Tail>(); tail && tail->IsRunning()) {
        tail->HideFast(FollowHideStepSeconds);
    }
}

void TunnelState::ShowSkinAndFollowers() const {
    if (const Handle<SkinView> skin = _player->GetSkinView()) {
        skin->Owner().SetActive(true);
    }
    if (IsPlayerGone() || _player->IsDestructed()) {
        return;
    }
    if (const Handle<IEnemyTrain> train = _player->Train()) {
        train->RevealAfterHide();
    }
    if (const auto tail = _player->Owner().GetInChildren<Tail>()) {
        tail->RevealAfterHide();
    }
}

void TunnelState::SetMagnetSuppressed(bool suppressed) {
    const auto magnet = ServiceController::TryGet<AttractableSpawnableService>();
    if (std::exchange(_magnetSuppressed, suppressed) == suppressed || !magnet) {
        return;
    }
    magnet->SetMagnetizationMultiplier(suppressed ? 0.f : 1.f);
    if (suppressed) {
        magnet->TerminateActiveAttractions();
    }
}

} // namespace Corvel
