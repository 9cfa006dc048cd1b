/*
 * Drives the local player's radar from three facts: whether the power is active, whether the
 * player is hidden and whether they are jumping. Activation, the hidden event and the update of
 * every frame all end in SyncRadarVisibility, which compares these facts with what the view shows
 * and calls it only on a difference. The border line's colour follows activation alone. The
 * simplified mode, asked of ShockFieldPower, selects the radius, the duration and the upgrade
 * text.
 */
#include "powers/vision/MiniMapRadarPower.h"

#include "characters/CharacterController.h"
#include "core/services/ServiceController.h"
#include "engine/data/Numbers.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "meta/world/CountryShapesController.h"
#include "powers/shock/ShockFieldPower.h"
#include "powers/speed/PowerTemplate.h"
#include "powers/vision/MiniMapRadarPowerView.h"

namespace Corvel {

PowerUpgradeUnits MiniMapRadarPowerSettings::PowerUpgradeUnit() const {
    return ShockFieldPower::IsSimplified() ? PowerUpgradeUnits::Seconds : PowerUpgradeUnits::None;
}

std::string MiniMapRadarPowerSettings::UpgradableParameterValue() const {
    // With the default settings this gives "5", the duration, in simplified mode and "20", the
    // area, otherwise.
    return Numbers::Format(Math::Round(ShockFieldPower::IsSimplified() ? Duration : Area), "0");
}

float MiniMapRadarPower::DurationOverride() const {
    return ShockFieldPower::IsSimplified() ? Settings().Duration : -1.f;
}

bool MiniMapRadarPower::IsLocalOwner() const {
    const Handle<IPlayer> owner = Owner();
    return owner && owner->IsLocalPlayer();
}

void MiniMapRadarPower::OnPowerInitialized() {
    TypedPowerBase::OnPowerInitialized();
    // For a bot _view stays empty, which turns SyncRadarVisibility into a no-op on each later
    // update.
    if (!IsLocalOwner() || !Character()) {
        return;
    }
    const Handle<IPlayer> owner = Owner();
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    if (ViewConfig() && containers) {
        Node& container = containers->GetContainer(ContainerEnum::Player, owner->ID());
        if (Node* node = InstantiatePowerTemplate(ViewConfig()->radarPrefab, container)) {
            _view = node->Get<MiniMapRadarPowerView>();
        }
    }
    if (_view) {
        const float radius = ShockFieldPower::IsSimplified() ? Settings().SimplifiedArea : Settings().Area;
        _view->Setup(Character()->Owner(), radius, *Character());
    }
    owner->Hidden.Subscribe(this, [this](bool hidden) {
        _playerHiddenByEvent = hidden;
        SyncRadarVisibility();
    });
    // Covers a player who is already pumping when the power is set up: the radar counts as hidden
    // until the event says otherwise.
    _playerHiddenByEvent = owner->IsPumping();
}

void MiniMapRadarPower::SetBorderColor(bool active) const {
    if (!ViewConfig() || ViewConfig()->keepBorderColor) {
        return;
    }
    if (const auto shapes = ServiceController::TryGet<CountryShapesController>()) {
        shapes->ApplyColorToLine(active ? ViewConfig()->borderColor : Colors::Clear);
    }
}

void MiniMapRadarPower::OnPowerActivated(bool isActive) {
    TypedPowerBase::OnPowerActivated(isActive);
    if (!IsLocalOwner()) {
        return;
    }
    SetBorderColor(isActive);
    _powerIsVisible = isActive;
    SyncRadarVisibility();
}

void MiniMapRadarPower::OnPowerUpdated(float deltaTime) {
    TypedPowerBase::OnPowerUpdated(deltaTime);
    SyncRadarVisibility();
}

void MiniMapRadarPower::SyncRadarVisibility() {
    if (!_view) {
        return;
    }
    const bool show = _powerIsVisible && !_playerHiddenByEvent;
    if (show != _view->IsShowing()) {
        if (show) {
            _view->Show();
        } else {
            _view->Hide();
        }
        // Show and Hide both set the visuals afresh, so the jump flag starts over. If the radar is
        // shown in mid-jump, the check below sees a difference and hides the visuals in the same
        // call.
        _followVfxHiddenByJump = false;
    }
    if (!show) {
        // Jumps are ignored while the radar is hidden; a landing would otherwise switch the
        // visuals back on.
        return;
    }
    const Handle<IPlayer> owner = Owner();
    const bool jumping = owner && owner->IsJumping();
    // Acts on a change only, because SetFollowVfxVisible kills running tweens and a call each
    // frame would cut short the pop-in begun by Show.
    if (jumping != _followVfxHiddenByJump) {
        _followVfxHiddenByJump = jumping;
        _view->SetFollowVfxVisible(!jumping);
    }
}

void MiniMapRadarPower::OnPowerDestroyed() {
    TypedPowerBase::OnPowerDestroyed();
    if (!IsLocalOwner()) {
        return;
    }
    // IsLocalOwner has just found the owner to be there, so it needs no test of its own.
    Owner()->Hidden.UnsubscribeAll(this);
    if (_view) {
        Destroy(_view->Owner());
    }
    // The power may be destroyed while active, with no deactivation to clear the line.
    SetBorderColor(false);
}

} // namespace Corvel
