/*
 * Runs the shock field for its owner, from creating the ring to destroying it. Initialization
 * instantiates the template under the owner's container, sets up the ring and then the field that
 * opens and closes it, and subscribes to respawns and to the local player's death. Activation,
 * each update and those events all feed one visibility object, whose callback brings the ring into
 * line in UpdateVFXVisibility. The owner's speed multiplier is held between activation and
 * deactivation, and destruction releases whatever is still held.
 */
#include "powers/shock/ShockFieldPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/fields/PowerFieldView.h"
#include "powers/shock/ShockFieldView.h"
#include "powers/speed/PowerTemplate.h"

#include <cmath>

namespace Corvel {

namespace {

// The tolerance is relative, with a floor of one millionth: 1.0000005 counts as one, 1.001 does
// not.
bool IsApproximatelyOne(float value) {
    return std::abs(value - 1.f) <= 1e-6f * std::max(1.f, std::abs(value));
}

} // namespace

bool ShockFieldPower::IsSimplified() {
    return FeatureManager::Configuration().CharacterPowers.Config().Simplified;
}

PowerUpgradeUnits ShockFieldPowerSettings::PowerUpgradeUnit() const {
    return ShockFieldPower::IsSimplified() ? PowerUpgradeUnits::Seconds : PowerUpgradeUnits::None;
}

// The shown value follows the mode: a Duration of 5 reads "5" in the simplified mode, while
// otherwise the text is the Radius with one decimal.
std::string ShockFieldPowerSettings::UpgradableParameterValue() const {
    if (ShockFieldPower::IsSimplified()) {
        return Numbers::Format(Math::Round(Duration), "0");
    }
    return OneDecimal(Radius);
}

// Settings' Duration counts only in the simplified mode; the other mode returns the negative value
// -1, which cannot be mistaken for a length of time.
float ShockFieldPower::DurationOverride() const {
    return IsSimplified() ? Settings().Duration : -1.f;
}

bool ShockFieldPower::IsFieldShown() const {
    return _field ? _field->IsOpen() : _shockField && _shockField->Owner().ActiveSelf();
}

void ShockFieldPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    const Handle<IPlayer> owner = Owner();
    const ShockFieldPowerViewConfig* view = ViewConfig();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    // Leaving here skips the subscriptions and the visibility binding too, and both handles stay
    // null, so the later methods have to test them.
    if (!owner || !containers) {
        return;
    }
    if (view) {
        Node& container = containers->GetContainer(ContainerEnum::Player, owner->ID());
        if (Node* node = InstantiatePowerTemplate(view->shockField, container)) {
            // The ring sits on a child of the template's root, hence the search through children,
            // inactive ones included; the field component is on the root itself.
            _shockField = node->GetInChildren<ShockFieldView>(Search::IncludeInactive);
            _field = node->Get<PowerFieldView>();
        }
    }
    if (_shockField) {
        const CharacterClassType classType = Character() ? Character()->Config().Class : CharacterClassType::None;
        _shockField->Setup(owner, *this, classType, GetDeathReason());
    }
    // This has to follow the ring's Setup, which fills in BaseRadius; before it the radius is 0
    // and so would be the diameter. A base radius of 1.5 and an owner at scale 2 give a diameter
    // of 6.
    if (_field && _shockField) {
        const float diameter = 2.f * _shockField->BaseRadius() * owner->CurrentScale();
        _field->Setup(owner, diameter, OpenSeconds, CloseSeconds, {}, {});
    }
    owner->Respawned.Subscribe(this, &ShockFieldPower::OnPlayerRespawned);
    EventBus::LocalPlayerKilled.Subscribe(this, &ShockFieldPower::OnLocalPlayerKilled);
    _visibility.Bind(*owner, *this, [this] { UpdateVFXVisibility(); });
    // Puts the view into its starting state now, without waiting for the first change to trigger
    // the callback.
    UpdateVFXVisibility();
}

void ShockFieldPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    const Handle<IPlayer> owner = Owner();
    const float speed = ViewConfig() ? ViewConfig()->Speed : 1.f;
    // The IsHeld test keeps a repeated activation from adding a second multiplier, and a speed of
    // about 1 adds none. The reciprocal goes along with the speed: 1.25 is paired with 0.8.
    if (isActive && owner && !_speedMultiplier.IsHeld() && !IsApproximatelyOne(speed)) {
        _speedMultiplier.Add(*owner, speed, 1.f / speed, 0.f);
    } else if (!isActive) {
        _speedMultiplier.Remove(owner ? owner.Get() : nullptr, 0.f, "ShockFieldPower");
    }
    _visibility.SetPowerVisible(isActive);
}

void ShockFieldPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    _visibility.ApplyPlayerVisible();
}

void ShockFieldPower::UpdateVFXVisibility() const {
    const bool visible = _visibility.Visible();
    if (_field) {
        // Activate is called only on a real change, because this method can run again while the
        // state is the same and would otherwise start the opening or closing anew.
        if (visible != _field->IsOpen()) {
            _field->Activate(visible, /*animateOpen=*/true, /*animateClose=*/true, -1.f);
        }
    } else if (_shockField) {
        _shockField->Owner().SetActive(visible);
    }
}

void ShockFieldPower::OnPlayerRespawned() {
    _visibility.SetHiddenByEvent(false);
}

void ShockFieldPower::OnLocalPlayerKilled(const Handle<IPlayer>& /*killer*/, const Handle<IPlayer>& /*localPlayer*/) {
    // Every field hides with the local player's death, until its own owner shows again.
    _visibility.SetHiddenByEvent(true);
}

void ShockFieldPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    const Handle<IPlayer> owner = Owner();
    // The power can be destroyed while it is still active, so the multiplier is released here as
    // well as on deactivation.
    _speedMultiplier.Remove(owner ? owner.Get() : nullptr, 0.f, "ShockFieldPower");
    if (owner) {
        owner->Respawned.UnsubscribeAll(this);
        _visibility.Unbind(*owner, *this);
    }
    EventBus::LocalPlayerKilled.UnsubscribeAll(this);
    // Destroying the field's node takes the whole template, ring included. The ring's own node is
    // the target only when there is no field.
    if (_field) {
        Destroy(_field->Owner());
    } else if (_shockField) {
        Destroy(_shockField->Owner());
    }
}

} // namespace Corvel
