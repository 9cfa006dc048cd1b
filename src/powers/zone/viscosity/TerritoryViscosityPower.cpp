/*
 * Slows opponents in the owner's territory and shows syrup on them. A PowerZoneHandler watches the
 * zone and calls back on entry and exit; the power passes its own activation and destruction on to
 * it. The id of the speed multiplier is stored on the player, not here, so that every power of
 * this kind sees whether one is already applied. Effects are made on first entry, then hidden and
 * shown again until the power is destroyed.
 */
#include "powers/zone/viscosity/TerritoryViscosityPower.h"

#include "engine/data/Numbers.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/match/player/PlayerSpeedModel.h"
#include "powers/zone/PowerZoneHandler.h"
#include "powers/zone/ZoneShapeVFX.h"
#include "powers/zone/viscosity/TerrainViscosityEffectView.h"

#include <algorithm>

namespace Corvel {

namespace {

// Marks a player that has no viscosity multiplier.
constexpr int NoEffect = -1;

} // namespace

std::string TerritoryViscosityPowerSettings::UpgradableParameterValue() const {
    return Numbers::Format(Viscosity, "0.##");
}

TerritoryViscosityViewConfig::TerritoryViscosityViewConfig() {
    enemyInsideZoneVfxPrefab = TerrainViscosityEffectView::Build;
    zoneShapeVFXPrefab = ZoneShapeVFX::BuildSyrup;
    viscousMaterial = {.HueOffset = 0.f, .SaturationOffset = 0.2f, .ValueOffset = -0.06f};
}

void TerritoryViscosityPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // Static, because the handler is given a pointer into the view and this one must outlive the
    // call. A power without a config thus still gets the syrup zone, though GetOrCreateEffect then
    // makes no effect for opponents.
    static const TerritoryViscosityViewConfig none;
    const TerritoryViscosityViewConfig& view = ViewConfig() ? *ViewConfig() : none;
    if (const Handle<IPlayer> owner = Owner()) {
        // The callbacks hold a bare this, so the handler must not call them once the power is
        // gone. Without an owner there is no handler, which is why the other methods check for it.
        _powerZoneHandler = PowerZoneHandlerFactory::GetNewHandler(
            *owner, [this](const Handle<IPlayer>& enemy, bool own) { OnEnemyEnteredZone(enemy, own); },
            [this](const Handle<IPlayer>& enemy, bool own) { OnEnemyExitedZone(enemy, own); }, &view.viscousMaterial,
            view.zoneShapeVFXPrefab);
    }
}

void TerritoryViscosityPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (_powerZoneHandler) {
        _powerZoneHandler->OnPowerActivated(isActive);
    }
}

void TerritoryViscosityPower::OnEnemyEnteredZone(const Handle<IPlayer>& enemy, bool ownTeamZone) {
    if (ownTeamZone || !enemy) {
        return;
    }
    if (const Handle<TerrainViscosityEffectView> effect = GetOrCreateEffect(enemy)) {
        effect->Show(true);
    }
    const Handle<PlayerSpeedModel> speed = enemy->SpeedModel();
    // One viscous territory at a time slows a player, however many it stands in.
    if (speed && enemy->ViscosityEffectId() == NoEffect) {
        // A viscosity of 1.3 gives about 0.77 for both multipliers.
        const float factor = SlowingFactor();
        enemy->SetViscosityEffectId(speed->AddMultiplier(factor, factor, 0.f, Ease::InOutQuad));
    }
}

void TerritoryViscosityPower::OnEnemyExitedZone(const Handle<IPlayer>& enemy, bool ownTeamZone) {
    if (ownTeamZone || !enemy) {
        return;
    }
    if (const Handle<TerrainViscosityEffectView> effect = TryGetEffect(enemy)) {
        effect->Show(false);
    }
    const Handle<PlayerSpeedModel> speed = enemy->SpeedModel();
    const int id = enemy->ViscosityEffectId();
    // The id is cleared together with the multiplier; left behind, it would keep
    // OnEnemyEnteredZone from slowing this player again.
    if (id != NoEffect && speed && speed->HasMultiplier(id)) {
        speed->RemoveMultiplier(id, 0.f, Ease::InOutQuad);
        enemy->SetViscosityEffectId(NoEffect);
    }
}

Handle<TerrainViscosityEffectView> TerritoryViscosityPower::TryGetEffect(const Handle<IPlayer>& player) const {
    const auto found = std::ranges::find_if(_effects, [&](const auto& entry) { return entry.first == player; });
    return found == _effects.end() ? nullptr : found->second;
}

Handle<TerrainViscosityEffectView> TerritoryViscosityPower::GetOrCreateEffect(const Handle<IPlayer>& player) {
    if (const Handle<TerrainViscosityEffectView> existing = TryGetEffect(player)) {
        return existing;
    }
    // A null result means no effect to show; the slowing goes on without it.
    const auto* view = ViewConfig();
    if (!view || !view->enemyInsideZoneVfxPrefab) {
        return nullptr;
    }
    const Ref<TerrainViscosityEffectView> effect = view->enemyInsideZoneVfxPrefab(player->Transform());
    effect->Setup(Owner());
    // An entry whose effect is null also gets this far. Dropping it keeps one entry a player,
    // which TryGetEffect relies on as it returns the first match.
    std::erase_if(_effects, [&](const auto& entry) { return entry.first == player; });
    _effects.emplace_back(player, effect);
    return effect;
}

void TerritoryViscosityPower::DestroyAllEffects() {
    // The list is emptied before the loop, so a second call finds nothing to destroy.
    for (const auto& [player, effect] : std::exchange(_effects, {})) {
        if (effect) {
            Destroy(effect->Owner());
        }
    }
}

void TerritoryViscosityPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_powerZoneHandler) {
        _powerZoneHandler->OnPowerDestroyed();
    }
    // Comes after the handler's shutdown, so that an exit raised during it can still find its
    // effect.
    DestroyAllEffects();
}

} // namespace Corvel
