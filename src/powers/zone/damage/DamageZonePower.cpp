/*
 * Drains the health of opponents who stand in the owner's zone and kills those whose health runs
 * out. A PowerZoneHandler reports entries and exits; an entry shows an effect on the player and
 * registers this power as a health listener, and an exit undoes both. Each update then asks the
 * health bar manager to remove health on behalf of this listener, and OnHealthDepleted plays a
 * pooled effect and makes the kill. The inside effects are kept per player, the death effects in a
 * pool that grows on demand.
 */
#include "powers/zone/damage/DamageZonePower.h"

#include "characters/CharacterController.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "core/services/ServiceController.h"
#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/zone/PowerZoneHandler.h"
#include "powers/zone/ZoneShapeVFX.h"

#include <algorithm>

namespace Corvel {

namespace {

// Made ahead at initialization. Two deaths within 1.6 seconds use both; a third in that time adds
// another effect, which then stays in the pool.
constexpr int DeathVfxPoolSize = 2;
/// How long a death effect plays before it is free again, in real time.
constexpr float DeathVfxSeconds = 1.6f;

} // namespace

std::string DamageZonePowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(DamagePerSecond, "0");
}

// Falls back to a shared default, so callers can read the fields without checking for a missing
// config. The static object keeps the returned reference valid.
const DamageZonePowerViewConfig& DamageZonePower::View() const {
    static const DamageZonePowerViewConfig none;
    return ViewConfig() ? *ViewConfig() : none;
}

Handle<CharactersHealthBarManager> DamageZonePower::HealthBars() const {
    return _charactersHealthBarManager;
}

void DamageZonePower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    _charactersHealthBarManager = ServiceController::TryGet<CharactersHealthBarManager>();
    const DamageZonePowerViewConfig& view = View();
    if (const Handle<IPlayer> owner = Owner()) {
        // The callbacks capture this power by bare pointer, so they must not run after it is gone;
        // OnPowerDestroyed has the handler disconnect from its events.
        _powerZoneHandler = PowerZoneHandlerFactory::GetNewHandler(
            *owner, [this](const Handle<IPlayer>& player, bool ownZone) { OnPlayerEnteredZone(player, ownZone); },
            [this](const Handle<IPlayer>& player, bool ownZone) { OnPlayerExitedZone(player, ownZone); },
            &view.zoneMaterial, view.zoneShapeVFXPrefab);
    }
    // Read once here, so a later change to the settings does not reach a power that is already
    // initialized.
    _dps = Settings().DamagePerSecond;
    if (const auto containers = ServiceController::TryGet<GameplayContainerController>()) {
        _deathPoolParent = containers->GetContainer(ContainerEnum::PooledItems);
        if (view.enemyDeathVfxPrefab) {
            for (int i = 0; i < DeathVfxPoolSize; ++i) {
                const Ref<PlayerVfxInstanceView> effect = view.enemyDeathVfxPrefab(*_deathPoolParent);
                // Inactive and marked as free, ready for TakeDeathEffect to pick up.
                effect->Owner().SetActive(false);
                _deathVfxPool.emplace_back(effect, false);
            }
        }
    }
}

void DamageZonePower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (_powerZoneHandler) {
        _powerZoneHandler->OnPowerActivated(isActive);
    }
}

void DamageZonePower::OnPlayerEnteredZone(const Handle<IPlayer>& player, bool ownZone) {
    // The owner's side is unaffected: own ground brings neither effect nor damage.
    if (!player || ownZone) {
        return;
    }
    if (View().enemyInsideZoneVfxPrefab) {
        if (const Handle<PlayerVfxInstanceView> effect = GetOrCreateInsideEffect(player)) {
            effect->Owner().SetActive(true);
            effect->Play();
        }
    }
    if (const Handle<CharactersHealthBarManager> bars = HealthBars()) {
        // Being a listener for this player is what ties them to the RemoveHealth call in
        // OnPowerUpdated.
        bars->AddListener(*player, Handle<ICharacterHealthListener>(*this));
    }
}

void DamageZonePower::OnPlayerExitedZone(const Handle<IPlayer>& player, bool ownZone) {
    if (!player || ownZone) {
        return;
    }
    const auto found = std::ranges::find(_ongoingEffects, player, &decltype(_ongoingEffects)::value_type::first);
    if (found != _ongoingEffects.end() && found->second) {
        // Hidden but not destroyed, so the next entry of the same player reuses it through
        // GetOrCreateInsideEffect.
        found->second->Owner().SetActive(false);
    }
    if (const Handle<CharactersHealthBarManager> bars = HealthBars()) {
        bars->RemoveListener(*player, Handle<ICharacterHealthListener>(*this));
    }
}

Handle<PlayerVfxInstanceView> DamageZonePower::GetOrCreateInsideEffect(const Handle<IPlayer>& player) {
    const auto found = std::ranges::find(_ongoingEffects, player, &decltype(_ongoingEffects)::value_type::first);
    if (found != _ongoingEffects.end() && found->second) {
        return found->second;
    }
    // Built under the player's transform, so it moves along with them, yet coloured as the
    // owner's.
    const Ref<PlayerVfxInstanceView> effect = View().enemyInsideZoneVfxPrefab(player->Transform());
    if (const Handle<IPlayer> owner = Owner()) {
        effect->ApplyVfxColors(owner->VfxColorProvider(), std::nullopt);
    }
    // An entry whose effect has since been destroyed is refilled in place, which keeps one entry
    // per player.
    if (found != _ongoingEffects.end()) {
        found->second = effect;
    } else {
        _ongoingEffects.emplace_back(player, effect);
    }
    return effect;
}

void DamageZonePower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (const Handle<CharactersHealthBarManager> bars = HealthBars()) {
        // Scaling by the frame time makes the loss independent of frame rate: 20 a second over a
        // frame of 0.05 seconds takes 1.
        bars->RemoveHealth(Handle<ICharacterHealthListener>(*this), _dps * deltaTime);
    }
}

// The listener interface calls for this method, but the power acts only when health runs out.
void DamageZonePower::OnHealthUpdated(const Handle<IPlayer>& /*player*/, float /*health*/) {}

// Returns the first free effect marked as in use, or makes a new one. The result is null only when
// the config has no death effect, and the kill then goes ahead without it.
Handle<PlayerVfxInstanceView> DamageZonePower::TakeDeathEffect() {
    for (auto& [effect, inUse] : _deathVfxPool) {
        if (!inUse && effect) {
            inUse = true;
            return effect;
        }
    }
    if (!View().enemyDeathVfxPrefab) {
        return nullptr;
    }
    if (!_deathPoolParent) {
        // Out of a match's containers, at the root of the scene.
        _deathPoolParent = Node::Create("DamageZoneDeathVfx");
        // Remembers that this node belongs to the power, unlike the match's shared container, so
        // that OnPowerDestroyed removes only its own.
        _ownsDeathPoolParent = true;
    }
    const Ref<PlayerVfxInstanceView> made = View().enemyDeathVfxPrefab(*_deathPoolParent);
    _deathVfxPool.emplace_back(made, true);
    return made;
}

void DamageZonePower::OnHealthDepleted(const Handle<IPlayer>& player) {
    const Handle<IPlayer> owner = Owner();
    // The check for a dead player keeps a second report from killing twice. The owner must be
    // present too, as it is named as the killer and colours the effect.
    if (!player || player->IsDead() || !Character() || !owner || !owner->GetSkinModel()) {
        return;
    }
    // Placed before Die is called, while the player is still where the health ran out.
    PlayDeathEffect(*owner, player->Transform().Position());
    player->Die({.PlayDestroyFx = true,
                 .CountKill = true,
                 .Reason = GetDeathReason(),
                 .Killer = owner,
                 .CheckOverlapBeforeTakingZone = false,
                 .IsTakingTerritory = View().takeEnemyTerritory,
                 .KillCircleRadius = 0.f});
}

void DamageZonePower::PlayDeathEffect(const IPlayer& owner, Vector3 position) {
    const Handle<PlayerVfxInstanceView> effect = TakeDeathEffect();
    if (!effect) {
        return;
    }
    // The pool is shared by all victims, so colour and position are set again at each use.
    effect->ApplyVfxColors(owner.VfxColorProvider(), std::nullopt);
    effect->Owner().SetPosition(position);
    effect->Owner().SetActive(true);
    effect->Play();
    // Runs in real time, so slowed or paused game time does not hold the effect back from the
    // pool.
    Tween::DelayedCall(this, DeathVfxSeconds, [this, effect] { ReleaseDeathEffect(effect); }, /*ignoreTimeScale=*/true);
}

void DamageZonePower::ReleaseDeathEffect(const Handle<PlayerVfxInstanceView>& effect) {
    // The effect may have been destroyed or hidden before the delay ran out, and then there is
    // nothing to release.
    if (!effect || !effect->Owner().ActiveSelf()) {
        return;
    }
    effect->Owner().SetActive(false);
    for (auto& [pooled, inUse] : _deathVfxPool) {
        if (pooled == effect) {
            inUse = false;
        }
    }
}

void DamageZonePower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_powerZoneHandler) {
        // The handler goes first, so that no new entry creates an effect during the clean-up. It
        // reports no exits here, which is why the listener and the effects are removed by hand
        // below.
        _powerZoneHandler->OnPowerDestroyed();
    }
    if (const Handle<CharactersHealthBarManager> bars = HealthBars()) {
        bars->NotifyListenerDestroyed(Handle<ICharacterHealthListener>(*this));
    }
    // The list is emptied before its effects are destroyed, so code that runs meanwhile finds no
    // stale entries.
    for (const auto& [player, effect] : std::exchange(_ongoingEffects, {})) {
        if (effect) {
            Destroy(effect->Owner());
        }
    }
    for (const auto& [effect, inUse] : std::exchange(_deathVfxPool, {})) {
        if (effect) {
            Destroy(effect->Owner());
        }
    }
    if (_ownsDeathPoolParent && _deathPoolParent) {
        Destroy(*_deathPoolParent);
    }
}

} // namespace Corvel
