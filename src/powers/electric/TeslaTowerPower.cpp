/*
 * Opens a stationary field at the owner's position and runs a countdown to death for each opponent
 * inside it. The field's enter and exit callbacks add and remove entries in
 * _activePlayerResources, which ties a player to its kill timer, speed multiplier and pooled
 * effects. An entry ends by timeout, by exit, by death from another cause or by the power
 * stopping, and each of these paths goes through Release, so that what was borrowed is given back.
 * Initialization has to come first, since it creates the field and fills the pools.
 */
#include "powers/electric/TeslaTowerPower.h"

#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/effects/LineRendererVFX.h"
#include "powers/fields/PowerFieldLooks.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/speed/PowerTemplate.h"
#include "skins/view/SkinView.h"

#include <fmt/format.h>

#include <vector>

namespace Corvel {

namespace {

// Factors handed to AddMultiplier rather than speeds: 0.5 halves the linear speed, 2 doubles the
// angular one.
constexpr float HeldLinearSpeed = 0.5f;
constexpr float HeldAngularSpeed = 2.f;

} // namespace

std::string TeslaTowerPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(Radius);
}

// Both templates are left out of CORVEL_DERIVED_FIELDS, so their defaults are set here in code.
TeslaTowerPowerViewConfig::TeslaTowerPowerViewConfig() {
    ElectricityEffectPrefab = PowerFieldLooks::Shocked;
    ElectricityLineRendererPrefab = PowerFieldLooks::ElectricArc;
}

bool TeslaTowerPower::IsHolding(const IPlayer& player) const {
    return _activePlayerResources.contains(&player);
}

// Without an owner or the containers this stops early and leaves _powerField null; the later
// methods test for that before they use it.
void TeslaTowerPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    const TeslaTowerPowerViewConfig view = ViewConfig() ? *ViewConfig() : TeslaTowerPowerViewConfig{};
    if (!owner || !containers) {
        return;
    }
    _powerField = PowerFieldView::Instantiate(view.TeslaTowerViewPrefab, ContainerEnum::Gameplay);
    if (_powerField) {
        // Setup leaves the field closed, so nobody is caught before the power is activated.
        _powerField->Setup(
            owner, Settings().Radius, view.OpenDuration, view.CloseDuration,
            [this](const Handle<Player>& player, bool isOwner) { OnPlayerEntered(player, isOwner); },
            [this](const Handle<Player>& player, bool isOwner) { OnPlayerExited(player, isOwner); });
    }
    // This node sits under the shared PooledItems container, not under the field, so
    // OnPowerDestroyed has to destroy it separately.
    _poolParent = containers->GetContainer(ContainerEnum::PooledItems)
                      .CreateChild(fmt::format("TeslaTower_PoolContainer_{}", owner->ID()));
    if (view.ElectricityEffectPrefab) {
        _electricityVFXPool.Init(view.ElectricityEffectPrefab, 2, "", owner->ID(), {}, _poolParent);
    }
    if (view.ElectricityLineRendererPrefab) {
        const Vector3 position = view.ElectricityLineRendererPosition;
        _electricityLinePool.Init(
            view.ElectricityLineRendererPrefab, 2, "", owner->ID(),
            [position](LineRendererVFX& arc) { arc.Owner().SetLocalPosition(position); }, _poolParent);
    }
}

void TeslaTowerPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (isActive) {
        if (const Handle<IPlayer> owner = Owner(); owner && _powerField) {
            // The delay of -1 turns off the field's own auto-close: it stays open until this
            // method is called with false.
            _powerField->ActivateAround(owner, true, /*animateOpen=*/true, /*animateClose=*/true, -1.f);
        }
        return;
    }
    // Players are let go before the closing animation starts, so a timer that is nearly up cannot
    // kill during it. The exits that the field reports later find no entry and do nothing.
    ReleaseAll();
    if (_powerField) {
        _powerField->Activate(false, /*animateOpen=*/true, /*animateClose=*/true, -1.f);
    }
}

void TeslaTowerPower::OnPlayerEntered(const Handle<Player>& player, bool isOwner) {
    // A second entry for a held player is ignored; otherwise it would borrow effects and a speed
    // multiplier that no entry keeps track of.
    if (!player || isOwner || _activePlayerResources.contains(player.Get())) {
        return;
    }
    const TeslaTowerPowerViewConfig view = ViewConfig() ? *ViewConfig() : TeslaTowerPowerViewConfig{};
    Held held{.Player = Handle<IPlayer>(player)};
    // A pool that counts nothing is skipped: the player goes without the effect but is still
    // slowed and killed.
    if (_electricityVFXPool.Count() > 0) {
        const Ref<PlayerVfxInstanceView> effect = _electricityVFXPool.Get();
        effect->Owner().SetPosition(player->Transform().Position());
        effect->Owner().SetActive(true);
        effect->Play();
        held.Effect = effect;
    }
    if (_electricityLinePool.Count() > 0 && _powerField) {
        const Ref<LineRendererVFX> arc = _electricityLinePool.Get();
        arc->Setup(_powerField->Owner(), player->Transform());
        arc->Owner().SetActive(true);
        held.Arc = arc;
    }
    if (const Handle<PlayerSpeedModel> speed = player->SpeedModel()) {
        held.SpeedId = speed->AddMultiplier(HeldLinearSpeed, HeldAngularSpeed, 0.f, Ease::InOutQuad);
    }
    if (const Handle<SkinView> skin = player->GetSkinView()) {
        // The blink is given the same duration as the kill timer, 3 seconds by default, so it
        // spans the time left to escape.
        skin->Blink(BlinkSettings::Power(view.KillDuration, 1.f, 1));
    }
    // The timer captures the address just to look the entry up again. It is not dereferenced, so a
    // player destroyed in the meantime does no harm.
    const IPlayer* key = player.Get();
    held.Kill = Tween::DelayedCall(this, view.KillDuration, [this, key] { KillHeld(key); }, /*ignoreTimeScale=*/true);
    _activePlayerResources.emplace(key, std::move(held));
}

// Runs when the timer is up. The entry is removed before Die is called, so an exit or update set
// off by the death finds nothing left to release.
void TeslaTowerPower::KillHeld(const IPlayer* key) {
    const auto found = _activePlayerResources.find(key);
    if (found == _activePlayerResources.end()) {
        return;
    }
    // Copied out because erasing the entry destroys the handle stored in it.
    const Handle<IPlayer> player = found->second.Player;
    // Dropping the tween first keeps Release from killing the timer whose callback is running
    // right now.
    found->second.Kill = {};
    Release(found->second);
    _activePlayerResources.erase(found);
    if (player && !player->IsDead()) {
        player->Die({.PlayDestroyFx = true,
                     .CountKill = true,
                     .Reason = DeathReason::tesla_tower_power,
                     .Killer = Owner(),
                     .CheckOverlapBeforeTakingZone = true,
                     .IsTakingTerritory = true,
                     .KillCircleRadius = 0.f});
    }
}

void TeslaTowerPower::OnPlayerExited(const Handle<Player>& player, bool isOwner) {
    if (!player || isOwner) {
        return;
    }
    const auto found = _activePlayerResources.find(player.Get());
    if (found != _activePlayerResources.end()) {
        Release(found->second);
        _activePlayerResources.erase(found);
    }
}

// Undoes what OnPlayerEntered set up but leaves the map entry to the caller, since ReleaseAll
// calls this while iterating over the map.
void TeslaTowerPower::Release(Held& held) {
    held.Kill.Kill();
    if (held.SpeedId >= 0 && held.Player) {
        // A new life of the player has cleared its multipliers already.
        const Handle<PlayerSpeedModel> speed = held.Player->SpeedModel();
        if (speed && speed->HasMultiplier(held.SpeedId)) {
            speed->RemoveMultiplier(held.SpeedId, 0.f);
        }
    }
    // -1 means that no multiplier is held, so a repeated call would not remove one twice.
    held.SpeedId = -1;
    if (held.Effect) {
        _electricityVFXPool.Release(held.Effect);
    }
    if (held.Arc) {
        _electricityLinePool.Release(held.Arc);
    }
}

void TeslaTowerPower::ReleaseAll() {
    for (auto& [key, held] : _activePlayerResources) {
        Release(held);
    }
    _activePlayerResources.clear();
}

void TeslaTowerPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    // Finished keys are collected first, because erasing inside the loop would invalidate the
    // iterator it stands on.
    std::vector<const IPlayer*> gone;
    for (auto& [key, held] : _activePlayerResources) {
        if (!held.Player || held.Player->IsDead()) {
            gone.push_back(key);
        } else if (held.Effect) {
            // The spark effect is not attached to the player, so it is moved after it on each
            // update.
            held.Effect->Owner().SetPosition(held.Player->Transform().Position());
        }
    }
    for (const IPlayer* key : gone) {
        Release(_activePlayerResources.at(key));
        _activePlayerResources.erase(key);
    }
}

void TeslaTowerPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    // Borrowed effects go back before the pools are disposed, and the pools go before the node
    // that parents their elements.
    ReleaseAll();
    _electricityVFXPool.Dispose();
    _electricityLinePool.Dispose();
    if (_poolParent) {
        Destroy(*_poolParent);
    }
    if (_powerField) {
        Destroy(_powerField->Owner());
    }
}

} // namespace Corvel
