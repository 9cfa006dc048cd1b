/*
 * Sets off a circular wave around a tower and hands the players it touches to a subclass. Assemble
 * prepares the trigger, Initialize supplies the tower and its user, and enabling the node then
 * cuts or draws zones and opens the trigger if players are to be affected. A touch on a player, or
 * on a trail if configured, is resolved to one victim, filtered and recorded before
 * OnPlayerEffected runs. The subclasses build their effects from the shared helpers for killing
 * and particles.
 */
#include "gameplay/arena/towers/Wave.h"

#include "engine/physics/CircleCollider.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/towers/Tower.h"
#include "gameplay/arena/towers/TowerEffects.h"
#include "gameplay/arena/towers/TowerModel.h"
#include "gameplay/arena/towers/TowersController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneUtilities.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"

namespace Corvel {

void Wave::Assemble(WaveConfiguration configuration) {
    _configuration = std::move(configuration);
    _collider = Owner().Add<CircleCollider>();
    _collider->SetTrigger(true);
    _collider->SetRadius(_configuration.WaveRadius);
    _collider->SetEnabled(false);
    _collider->TriggerEntered.Subscribe(this, &Wave::OnTriggerEntered);
    TowerModel::AddDisc(Owner(), _configuration.WaveRadius, _configuration.Tone.WithAlpha(0.3f));
}

void Wave::Initialize(Tower& tower) {
    _tower = tower;
    _user = tower.User();
    // Without settings for the tower's type the duration stays at 0.
    if (const TowerSettings* settings = ServiceController::Get<TowersController>()->GetTowerSettings(tower.Type())) {
        _towerEffectDuration = settings->Data.EffectDuration;
    }
}

void Wave::OnEnable() {
    // A wave enabled before Initialize has no user and does not play; nor does one whose user has
    // died.
    if (_user && !_user->IsDead()) {
        Play(*_user);
        TowerEffects::PlayFeedback(*_user, _configuration.ActivationSoundName, _configuration.HapticType);
    }
}

void Wave::Play(Player& owner) {
    // The list covers one activation, so a wave that is enabled again can affect the same players
    // again.
    _playersEffected.clear();
    _collider->SetEnabled(_configuration.UseCustomPlayerEffect);

    // A step that is switched off counts as a success. The &= below does not short-circuit, so the
    // circle is still drawn when the cut has failed.
    bool succeeded =
        !_configuration.UseCutZone || ZoneUtilities::CutCircleZone(owner, Owner(), _configuration.WaveRadius);
    if (_configuration.UseDrawZone) {
        succeeded &=
            ZoneUtilities::CreateCircleZone(owner, Owner().Position2D(), _configuration.WaveRadius,
                                            /*updatePercent=*/true, _configuration.KillPlayersInsideCreatedZone);
    }
    if (!succeeded) {
        _tower->TowerEffectComplete();
    }
}

void Wave::OnTriggerEntered(const Handle<Collider>& other) {
    const Handle<Player> victim = FindVictim(*other);
    // The user is immune, as are players that are dead or pumping. A player and its trail lead to
    // the same handle, so touching both counts once.
    if (!victim || victim->IsDead() || victim->IsPumping() || !_user || victim == _user ||
        std::ranges::count(_playersEffected, victim) > 0) {
        return;
    }
    _playersEffected.push_back(victim);
    TowerEffects::PlayFeedback(*victim, {}, _configuration.HapticType);
    OnPlayerEffected(*victim, other->Owner().Tag() == GameTags::TrailCollider);
}

Handle<Player> Wave::FindVictim(const Collider& other) const {
    if (other.Owner().Tag() == GameTags::Player) {
        return other.Owner().Get<Player>();
    }
    // A trail stands for the player whose ID it carries, but only with the trail option on. Other
    // colliders give no victim.
    const auto trail = other.Owner().Get<TrailCollider>();
    if (!trail || !_configuration.UseCustomPlayerEffectOnTrailCollision) {
        return nullptr;
    }
    return ServiceController::Get<ZoneManager>()->GetPlayerByID(trail->OwnerID);
}

void Wave::KillPlayer(Player& player, bool isTrail, DeathReason deathReason) const {
    // A trail hit is credited to the wave's user through Hit and leaves deathReason unused.
    if (isTrail) {
        player.Hit(_user);
    } else {
        player.Die({.Reason = deathReason});
    }
}

void Wave::PlayVfxOnEffectedPlayer(Player& player, float duration, bool isChildOfPlayer) const {
    if (!_configuration.PlayerInteractionVfx) {
        return;
    }
    if (isChildOfPlayer) {
        TowerEffects::PlayOn(player.Owner(), *_configuration.PlayerInteractionVfx, duration);
    } else {
        TowerEffects::PlayAt(player, *_configuration.PlayerInteractionVfx, duration);
    }
}

void Wave::PlayScreenVfx(const Player& player, float duration) const {
    constexpr float Opacity = 0.35f;
    if (player.IsLocalPlayer()) {
        VFXUtilities::FadeScreenOverlay(ServiceController::Get<TowersController>()->ScreenVFX(), duration, Opacity,
                                        _configuration.Tone);
    }
}

void ColorPumpWave::OnPlayerEffected(Player& player, bool) {
    PlayVfxOnEffectedPlayer(player, _towerEffectDuration, /*isChildOfPlayer=*/true);
    player.SetDeathReason(DeathReason::colorpump_tower);
}

void FireWave::OnPlayerEffected(Player& player, bool isTrail) {
    constexpr float OverlaySeconds = 1.f;
    PlayVfxOnEffectedPlayer(player, _configuration.EffectDuration, /*isChildOfPlayer=*/false);
    DelayCall(OverlaySeconds, WhileAlive(player, [this, &player] { PlayScreenVfx(player, 0.f); }));
    KillPlayer(player, isTrail, DeathReason::fire_tower);
}

void FreezerWave::OnPlayerEffected(Player& player, bool) {
    constexpr float EaseSeconds = 1.f;
    PlayVfxOnEffectedPlayer(player, _towerEffectDuration, /*isChildOfPlayer=*/true);
    player.ApplyFreezeSpeedAndRotationMultiplier(0.f, EaseSeconds);
    player.Owner().Get<CircleCollider>()->SetEnabled(false);
    // This reason doubles as the mark by which the thaw below recognises its freeze.
    player.SetDeathReason(DeathReason::freeze_tower);

    // The thaw belongs to the victim: the wave is gone long before it.
    Tween::DelayedCall(&player, _towerEffectDuration, [&player] {
        // The multiplier goes in any case. The rest is undone only while the player lives and
        // still carries the freeze's reason, so the reason it died with, or one set later, is
        // kept.
        player.RemoveFreezeSpeedAndRotationMultiplier(EaseSeconds);
        if (!player.IsDead() && player.GetDeathReason() == DeathReason::freeze_tower) {
            player.Owner().Get<CircleCollider>()->SetEnabled(true);
            player.SetDeathReason(DeathReason::none);
        }
    });
}

} // namespace Corvel
