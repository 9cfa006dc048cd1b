/*
 * Drains the health of opponents inside a field round the owner and kills those who run out.
 * Initialization creates the field, the optional preview and the pool of kill effects; a finished
 * charge shows the preview, and activation opens or closes the field. The field's enter and exit
 * callbacks register opponents with the health bar manager under this power as listener. Each
 * update asks the manager to remove health for that listener, and OnHealthDepleted receives the
 * players who have none left.
 */
#include "powers/electric/ElectricFieldPower.h"

#include "characters/CharacterController.h"
#include "characters/CharactersUtils.h"
#include "characters/health/CharactersHealthBarManager.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/player/PlayerEffects.h"
#include "gameplay/vfx/player/PlayerVfxInstanceView.h"
#include "powers/effects/PowerPreviewEffectView.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/speed/PowerTemplate.h"

#include <algorithm>

namespace Corvel {

namespace {

/// How long a kill's effect plays before it goes back to its pool, in real time.
constexpr float KillEffectSeconds = 1.1f;

} // namespace

std::string ElectricFieldPowerSettings::UpgradableParameterValue() const {
    return OneDecimal(FieldRadius);
}

ElectricFieldPowerViewConfig::ElectricFieldPowerViewConfig() {
    // This template is not in the config's CORVEL_DERIVED_FIELDS list, so its default is set here.
    enemyDeathvfxPrefab = PlayerEffects::Death;
}

bool ElectricFieldPowerViewConfig::PreviewEnabled() const {
    return !previewEffectPrefab.empty() && CharactersUtils::IsAreaOfEffectEnabled();
}

float ElectricFieldPower::PlayerScaledRadius() const {
    const Handle<Player> player = Owner().As<Player>();
    // An owner that is missing or is not a Player counts as scale 1, which leaves the radius
    // unchanged.
    return player ? player->CurrentScale() : 1.f;
}

float ElectricFieldPower::PowerScaledRadius() const {
    // The preview hangs under the owner's transform and inherits its scale, so the scale is
    // divided out first. A FieldRadius of 6 on an owner scaled to 1.5 gives 4, which the owner's
    // scale turns back into 6.
    return Settings().FieldRadius / PlayerScaledRadius();
}

void ElectricFieldPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // Read once here, so a later change to the settings does not alter the damage of this
    // instance.
    _dps = Settings().DamagePerSecond;
    _healthBars = ServiceController::TryGet<CharactersHealthBarManager>();
    const Handle<IPlayer> owner = Owner();
    const ElectricFieldPowerViewConfig view = ViewConfig() ? *ViewConfig() : ElectricFieldPowerViewConfig{};
    // With no owner there is no field, preview or pool, and the later methods rely on their own
    // null checks.
    if (!owner) {
        return;
    }
    _powerField = PowerFieldView::Instantiate(view.electricField, ContainerEnum::PooledItems);
    if (_powerField) {
        // The field takes the plain world radius, not the scaled one. Its callbacks capture this,
        // which is one reason OnPowerDestroyed destroys the field.
        _powerField->Setup(
            owner, Settings().FieldRadius, view.openDuration, view.closeDuration,
            [this](const Handle<Player>& player, bool isOwner) { OnPlayerEntered(player, isOwner); },
            [this](const Handle<Player>& player, bool isOwner) { OnPlayerExited(player, isOwner); });
    }
    if (view.PreviewEnabled()) {
        if (Node* node = InstantiatePowerTemplate(view.previewEffectPrefab, owner->Transform())) {
            _previewEffectView = node->Get<PowerPreviewEffectView>();
            if (_previewEffectView) {
                _previewEffectView->Setup(*Character(), Handle<PowerBase>(*this));
            }
        }
    }
    if (view.enemyDeathvfxPrefab) {
        _impactPool.Init(view.enemyDeathvfxPrefab, 2, "ElectricFieldKillVfx", owner->ID());
    }
}

void ElectricFieldPower::OnChargeComplete() {
    if (_previewEffectView) {
        _previewEffectView->Activate(PowerScaledRadius());
    }
}

void ElectricFieldPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!_powerField) {
        return;
    }
    // Both the start and the end are passed on, so the field closes when the power ends.
    _powerField->ActivateAround(Owner(), isActive, /*animateOpen=*/true, /*animateClose=*/true, -1.f);
}

void ElectricFieldPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    if (_healthBars) {
        // Scaling by the frame time keeps the loss per second the same at any frame rate: 20
        // percent a second over a 0.05 second update removes 1 percent.
        _healthBars->RemoveHealth(Handle<ICharacterHealthListener>(*this), _dps * deltaTime);
    }
}

void ElectricFieldPower::OnPlayerEntered(const Handle<Player>& player, bool isOwner) {
    if (!player || isOwner) {
        return;
    }
    // A missing view config costs only the visual; the opponent is still registered for damage
    // below.
    if (const ElectricFieldPowerViewConfig* view = ViewConfig()) {
        _effects.Show(*player, view->enemyInsideZoneVfxPrefab);
    }
    if (_healthBars) {
        _healthBars->AddListener(*player, Handle<ICharacterHealthListener>(*this));
    }
}

void ElectricFieldPower::OnPlayerExited(const Handle<Player>& player, bool isOwner) {
    if (!player || isOwner) {
        return;
    }
    // Undoes both steps of OnPlayerEntered, so an opponent who leaves loses the effect and stops
    // being drained by this power.
    _effects.Hide(*player);
    if (_healthBars) {
        _healthBars->RemoveListener(*player, Handle<ICharacterHealthListener>(*this));
    }
}

void ElectricFieldPower::OnHealthDepleted(const Handle<IPlayer>& player) {
    // A player who is already dead is ignored, so one death is not counted or shown twice.
    if (!player || player->IsDead()) {
        return;
    }
    // The effect is optional: with an empty pool the kill below still goes ahead.
    if (_impactPool.Count() > 0) {
        const Ref<PlayerVfxInstanceView> effect = _impactPool.Get();
        // The effect is placed at the victim's position before Die is called, and it is not
        // attached to the player.
        effect->Owner().SetPosition(player->Transform().Position());
        effect->Owner().SetActive(true);
        effect->Play();
        // The effect returns to the pool after 1.1 seconds of real time, even if the game is
        // slowed or paused by its time scale.
        Tween::DelayedCall(
            this, KillEffectSeconds,
            [this, kept = Handle<PlayerVfxInstanceView>(effect)] { _impactPool.Release(kept); },
            /*ignoreTimeScale=*/true);
    }
    // The reason comes from a virtual method, so StaticElectricFieldPower changes how the kill is
    // recorded without repeating this code.
    player->Die({.PlayDestroyFx = true,
                 .CountKill = true,
                 .Reason = GetDeathReason(),
                 .Killer = Owner(),
                 .CheckOverlapBeforeTakingZone = true,
                 .IsTakingTerritory = true,
                 .KillCircleRadius = 0.f});
}

void ElectricFieldPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (_healthBars) {
        // The manager is told first, so it can drop this listener before the effects, pool and
        // field are torn down.
        _healthBars->NotifyListenerDestroyed(Handle<ICharacterHealthListener>(*this));
    }
    if (_previewEffectView) {
        Destroy(_previewEffectView->Owner());
    }
    // Covers opponents who were still inside and for whom OnPlayerExited has not run.
    _effects.DestroyAll();
    _impactPool.Dispose();
    if (_powerField) {
        Destroy(_powerField->Owner());
    }
}

} // namespace Corvel
