/*
 * Builds a ring of orbs on one centre node that follows the owner, and turns only that centre, so
 * the orbs circle without being moved one by one. Setup has to come first: without an owner or the
 * container service it leaves the centre empty, and Activate and Spin then do nothing. While the
 * power is on, PowerUpdate drives the spin; after Activate(false) a tween drives it until the ring
 * hides. Contacts are switched on by Open and off by Close.
 */
#include "powers/orbs/PowerOrbRotator.h"

#include "core/services/ServiceController.h"
#include "engine/physics/CircleCollider.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/territory/collision/CustomTrigger.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/core/PowerKillerCollider.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace Corvel {

namespace {

/// The closing spins on a little longer than the orbs take to shrink.
constexpr float ClosingMargin = 0.1f;

} // namespace

// Contacts go off first, so a new orb touches nobody until Open switches them on. The sorting
// controller is optional, and the layer is left alone without one.
void PowerOrbView::Setup(const Handle<IPlayer>& owner, DeathReason reason) {
    _owner = owner;
    ToggleCollisions(false);
    _powerKillerCollider->Setup(owner, reason, /*collideOnTrails=*/false, /*checkOverlapBeforeTakingZone=*/true,
                                /*killOwner=*/false, /*isTakingTerritory=*/true, /*safeZoneOnKill=*/true,
                                /*connectorOnKill=*/false, nullptr);
    if (_sortingLayerController && owner) {
        _sortingLayerController->SetSortingLayer(owner->Transform().Position());
    }
}

// The collider is required, while the trigger may be absent. Both switch together, which is why
// CollisionsOn can read the collider alone.
void PowerOrbView::ToggleCollisions(bool isActive) {
    _circleCollider2D->SetEnabled(isActive);
    if (_customTrigger) {
        _customTrigger->SetEnabled(isActive);
    }
}

bool PowerOrbView::CollisionsOn() const {
    return _circleCollider2D->IsEnabled();
}

void PowerOrbRotator::Setup(const Handle<IPlayer>& owner, const PowerOrbRotatorViewConfig& viewConfig,
                            float rotationSpeed) {
    _owner = owner;
    _viewConfig = viewConfig;
    _rotationSpeed = rotationSpeed;
    _rotationMulti = 1.f;
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    if (!owner || !containers) {
        return;
    }
    Node& centre = containers->GetContainer(ContainerEnum::Player, owner->ID())
                       .CreateChild(fmt::format("PowerOrbRotator_{}", owner->ID()));
    auto& follow = centre.Add<FollowTarget>();
    follow.updateMode = FollowTargetUpdateMode::PhysicsStep;
    follow.SetTarget(owner->Transform());
    // The ring waits inactive and at zero scale, the same state that closing returns it to.
    centre.SetActive(false);
    centre.SetLocalScale(Vector3(0.f));
    centre.SetLocalEulerAngles({0.f, 0.f, 0.f});
    _parent = centre;
    if (!_viewConfig.OrbPrefab) {
        return;
    }
    // Orbs are spread evenly: four of them at radius 3.5 stand at 0, 90, 180 and 270 degrees, so
    // the first is at (3.5, 0) and the second at (0, 3.5). With an amount of 0 the loop never
    // runs, so nothing is divided by zero.
    for (int index = 0; index < _viewConfig.OrbAmount; ++index) {
        const float angle = 360.f / static_cast<float>(_viewConfig.OrbAmount) * static_cast<float>(index) *
                            std::numbers::pi_v<float> / 180.f;
        const Ref<PowerOrbView> orb = _viewConfig.OrbPrefab(centre);
        orb->Owner().SetLocalPosition(
            {_viewConfig.CircleRadius * std::cos(angle), _viewConfig.CircleRadius * std::sin(angle), 0.f});
        orb->Owner().SetLocalScale(Vector3(0.f));
        orb->Setup(owner, DeathReason::inferno_power);
        _orbs.push_back(orb);
    }
}

void PowerOrbRotator::Activate(bool isActive) {
    if (!_parent) {
        return;
    }
    // Both leftovers of an earlier closing must stop here. A pending hide would switch off a ring
    // that has just reopened, and the closing spin would add to the one from PowerUpdate.
    _closing.Kill();
    _hide.Kill();
    if (isActive) {
        Open();
    } else {
        Close();
    }
}

void PowerOrbRotator::Open() {
    _parent->SetLocalScale(Vector3(0.f));
    _parent->SetLocalEulerAngles({0.f, 0.f, 0.f});
    _parent->SetActive(true);
    _rotationMulti = _viewConfig.OpeningRotationMulti;
    for (const Handle<PowerOrbView>& orb : _orbs) {
        // Ends a shrink that may still be running, which would otherwise pull against the growth
        // started below.
        Tween::KillAll(orb->Owner());
        orb->Owner().SetLocalScale(Vector3(0.f));
        orb->ToggleCollisions(true);
        Tween::Scale(orb->Owner(), 1.f, _viewConfig.OpeningDuration).Ease(Ease::OutBack);
    }
    _multiTween.Kill();
    // Eases the multiplier from its opening value to 1: with 3, an eased t of 0.5 gives 3 - 2 *
    // 0.5 = 2. InExpo keeps the spin fast for most of the opening and slows it near the end.
    _multiTween = Tween::Progress(this, _viewConfig.OpeningDuration, [this](float t) {
                      _rotationMulti = _viewConfig.OpeningRotationMulti + (1.f - _viewConfig.OpeningRotationMulti) * t;
                  }).Ease(Ease::InExpo);
    _centreTween.Kill();
    _centreTween = Tween::Scale(*_parent, 1.f, _viewConfig.OpeningDuration);
}

void PowerOrbRotator::Close() {
    for (const Handle<PowerOrbView>& orb : _orbs) {
        // Contact ends before the shrinking starts, so a closing orb is already harmless at full
        // size.
        orb->ToggleCollisions(false);
        Tween::KillAll(orb->Owner());
        Tween::Scale(orb->Owner(), 0.f, _viewConfig.ClosingDuration).Ease(Ease::InBack);
    }
    // The power no longer updates the ring: it spins on by itself until it hides.
    const float closing = _viewConfig.ClosingDuration + ClosingMargin;
    _closing = Tween::Progress(this, closing, [this](float) { Spin(Time::Delta()); }).Ease(Ease::Linear);
    // With the default 0.3 seconds of closing, the ring hides after 0.4, once the orbs have
    // shrunk.
    _hide = Tween::DelayedCall(
        this, closing,
        [this] {
            if (_parent) {
                _parent->SetActive(false);
                _parent->SetLocalScale(Vector3(0.f));
                _parent->SetLocalEulerAngles({0.f, 0.f, 0.f});
            }
        },
        /*ignoreTimeScale=*/true);
}

void PowerOrbRotator::PowerUpdate(float delta) {
    Spin(delta);
}

void PowerOrbRotator::Spin(float delta) {
    if (!_parent) {
        return;
    }
    // The multiplier scales the step: a speed of 90, a delta of 0.02 and a multiplier of 3 turn
    // the centre by 5.4 about z.
    _parent->SetLocalRotation(_parent->LocalRotation() * Euler({0.f, 0.f, _rotationSpeed * delta * _rotationMulti}));
}

void PowerOrbRotator::Dispose() {
    // Tweens stop before the nodes go, since their callbacks use this object and its centre.
    _multiTween.Kill();
    _centreTween.Kill();
    _closing.Kill();
    _hide.Kill();
    for (const Handle<PowerOrbView>& orb : _orbs) {
        if (orb) {
            Destroy(orb->Owner());
        }
    }
    _orbs.clear();
    if (_parent) {
        Destroy(*_parent);
    }
}

} // namespace Corvel
