/*
 * Sends out pulses of paint from the owner at a fixed interval while the power runs. The first
 * comes on activation; after that, updates fill a timer that releases one pulse per interval. A
 * pulse that falls due while the owner cannot paint waits for the first update that allows it.
 * After a pause or a respawn the timer is worked out afresh from the power's elapsed time, so the
 * rhythm stays tied to the power's start.
 */
#include "powers/paint/trailpulse/TrailPulsePower.h"

#include "appservices/audio/CoreGameplaySfxController.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "characters/CharacterController.h"
#include "engine/data/Numbers.h"
#include "gameplay/match/player/Player.h"
#include "powers/core/PowersController.h"
#include "powers/paint/effects/PaintEffectView.h"

#include <cmath>
#include <limits>

namespace Corvel {

std::string TrailPulsePowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(PaintWaves, "0");
}

TrailPulsePowerViewConfig::TrailPulsePowerViewConfig() {
    PowerPaintCreatorViewConfig.shapeType = CustomShapeType::PaintCircle;
    PowerPaintCreatorViewConfig.EffectViewPrefab = TrailPulseEffectView::Build;
}

// Falls back to 0 without a character or its controller.
float TrailPulsePower::ActiveDuration() const {
    const Handle<CharacterController> character = Character();
    return character && character->PowerController() ? character->PowerController()->ActivePowerDuration() : 0.f;
}

void TrailPulsePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const float duration = ActiveDuration();
    const auto waves = static_cast<float>(Settings().PaintWaves);
    const TrailPulsePowerViewConfig view = ViewConfig() ? *ViewConfig() : TrailPulsePowerViewConfig{};
    // The creator gets an equal share of the duration per wave, whereas the interval below divides
    // by one wave fewer because the first goes out at the start. Six seconds and four waves give
    // 1.5 and 2.
    _powerPaintCreator.Setup(*Character(), DeathReason::none, Settings().PaintRadius, duration / waves,
                             view.PowerPaintCreatorViewConfig, nullptr);
    // One pulse alone comes at the start and has no interval.
    _updateWaveDuration = waves > 1.f ? duration / (waves - 1.f) : std::numeric_limits<float>::infinity();
    if (const Handle<Player> player = Owner().As<Player>()) {
        _player = Handle<IPlayer>(player);
        player->Respawned.Subscribe(this, &TrailPulsePower::OnOwnerRespawned);
    }
}

void TrailPulsePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    _activeTimer = 0.f;
    if (isActive) {
        _wavesEmitted = 0;
        TryCreateWave();
    }
    _isActive = isActive;
}

void TrailPulsePower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (!_isActive) {
        return;
    }
    _activeTimer += deltaTime;
    if (_activeTimer < _updateWaveDuration) {
        return;
    }
    // Subtracting instead of zeroing keeps the overshoot: with an interval of 2, a timer at 2.1
    // goes on from 0.1.
    _activeTimer -= _updateWaveDuration;
    if (!TryCreateWave()) {
        // Due, but held back: tried again on every update until it can go.
        _activeTimer = _updateWaveDuration;
    }
}

void TrailPulsePower::OnPowerPaused(bool isPaused) {
    TypedPowerBase::OnPowerPaused(isPaused);
    // Pausing needs nothing here; only the return from it resets the timer.
    if (!isPaused && IsActive()) {
        ResumeActivePower();
    }
}

void TrailPulsePower::OnOwnerRespawned() {
    if (IsActive()) {
        ResumeActivePower();
    }
}

void TrailPulsePower::ResumeActivePower() {
    _isActive = true;
    SyncPulseTimerToElapsedPowerTime();
}

void TrailPulsePower::SyncPulseTimerToElapsedPowerTime() {
    const Handle<CharacterController> character = Character();
    const Ref<PowersController> host = character ? character->PowerController() : nullptr;
    const float duration = ActiveDuration();
    const float remaining = host && host->IsActive() ? std::max(0.f, host->ActivePowerTimeLeft()) : 0.f;
    // The remainder is the time since the last beat. With 6 seconds in all, 2.5 left and an
    // interval of 2, 3.5 have passed, the timer becomes 1.5 and the next pulse is due in 0.5. An
    // infinite interval leaves the elapsed time as it is, so a lone pulse is not repeated.
    _activeTimer = std::fmod(duration - remaining, _updateWaveDuration);
}

bool TrailPulsePower::CanCreateWave() const {
    const Handle<IPlayer> owner = Owner();
    return owner && !owner->IsPumping() && !owner->IsDead() && !owner->IsJumping();
}

bool TrailPulsePower::TryCreateWave() {
    if (!CanCreateWave()) {
        return false;
    }
    CreateWave();
    return true;
}

// Relies on TryCreateWave having checked the owner. Outside the owner's zone the pulse paints;
// inside it only the effect plays, with haptics and sound for the local player.
void TrailPulsePower::CreateWave() {
    const Handle<IPlayer> owner = Owner();
    ++_wavesEmitted;
    if (!owner->IsInOwnZone()) {
        _powerPaintCreator.CreatePaintZone(owner->Transform(), {}, 0.f, false);
        return;
    }
    _powerPaintCreator.TryPlayVfx(owner->Transform(), Settings().PaintRadius);
    if (!owner->IsLocalPlayer()) {
        return;
    }
    if (_hapticController.TryGet()) {
        _hapticController->Play(HapticGroups::UiDefaultClick);
    }
    if (_coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayTuned("ZoneCaptured");
    }
}

void TrailPulsePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    // Uses the player remembered at initialization, the one that was subscribed to, instead of
    // asking for the owner again.
    if (const Handle<Player> player = _player.As<Player>()) {
        player->Respawned.Unsubscribe(this, &TrailPulsePower::OnOwnerRespawned);
    }
    _player = nullptr;
    _powerPaintCreator.Dispose();
}

} // namespace Corvel
