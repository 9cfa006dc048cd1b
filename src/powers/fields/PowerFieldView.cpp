/*
 * Opens and closes a power field by scaling the node that holds both its collider and its visuals.
 * Setup comes first and leaves the field closed and inactive; Activate or ActivateAround then
 * drives Open and Close. Three tweens hold the state in between: opening, closing and a delayed
 * auto-close, and starting an animated change kills the ones it would conflict with. Every close
 * ends in FinishClosing, which reports the remaining players as gone and switches the node off.
 */
#include "powers/fields/PowerFieldView.h"

#include "core/services/ServiceController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "gameplay/match/player/IPlayer.h"
#include "gameplay/vfx/utilities/VfxSortingLayerController.h"
#include "powers/speed/PowerTemplate.h"

#include <algorithm>

namespace Corvel {

namespace {

// Ignores a null handle, so optional effects need no check at the call.
void SetActive(const Handle<Node>& node, bool active) {
    if (node) {
        node->SetActive(active);
    }
}

} // namespace

PowerFieldView& PowerFieldView::AddTo(Node& root, Node& content, float colliderRadius) {
    auto& view = root.Add<PowerFieldView>();
    view._collider = PowerFieldCollider::AddTo(content, colliderRadius);
    return view;
}

// Gives a null handle when the containers are missing, the template yields no node or the node has
// no PowerFieldView, so callers must check the result.
Handle<PowerFieldView> PowerFieldView::Instantiate(std::string_view templateKey, ContainerEnum container) {
    const auto containers = ServiceController::TryGet<GameplayContainerController>();
    Node* node = containers ? InstantiatePowerTemplate(templateKey, containers->GetContainer(container)) : nullptr;
    return node ? node->Get<PowerFieldView>() : Handle<PowerFieldView>{};
}

void PowerFieldView::OnWake() {
    _follow = Owner().Get<FollowTarget>();
}

void PowerFieldView::Setup(Handle<IPlayer> owner, float radius, float openDuration, float closeDuration,
                           PowerFieldCollider::Callback onPlayerEnteredZone,
                           PowerFieldCollider::Callback onPlayerExitedZone) {
    // Grows in x and y, while z stays at 1 to keep the field flat.
    _radius = {radius, radius, 1.f};
    _openDuration = openDuration;
    _closingDuration = closeDuration;
    if (_follow && owner) {
        _follow->SetTarget(owner->Transform());
    }
    _collider->Setup(owner, std::move(onPlayerEnteredZone), std::move(onPlayerExitedZone));
    // Zero scale leaves the collider no reach until the field opens.
    _collider->Owner().SetLocalScale(Vector3(0.f));
    for (const Handle<Node>& vfx : {OpeningVfx, ClosingVfx}) {
        if (vfx) {
            vfx->SetActive(false);
            vfx->SetLocalScale(_radius);
        }
    }
    // Closes without animation, which also deactivates the node, so a new field starts hidden.
    Activate(false, false, false, -1.f);
}

void PowerFieldView::Activate(bool active, bool animateOpen, bool animateClose, float autoDisableDelay) {
    // A pending auto-close belongs to the previous opening and would otherwise shut the new one
    // too early.
    _autoCloseTween.Kill();
    if (active) {
        Open(animateOpen, animateClose, autoDisableDelay);
    } else {
        Close(animateClose);
    }
}

void PowerFieldView::ActivateAround(const Handle<IPlayer>& player, bool active, bool animateOpen, bool animateClose,
                                    float autoDisableDelay) {
    if (active && player) {
        // The move comes before opening because Open picks the sorting layer from this position.
        // When closing, the field is not moved, so it does not jump to the player.
        Owner().SetPosition(player->Transform().Position());
    }
    Activate(active, animateOpen, animateClose, autoDisableDelay);
}

void PowerFieldView::Open(bool animateOpen, bool animateClose, float autoDisableDelay) {
    if (_follow) {
        _follow->SetEnabled(true);
    }
    if (SortingLayerController) {
        SortingLayerController->SetSortingLayer(Owner().Position());
    }
    Owner().SetActive(true);
    Node& collider = _collider->Owner();
    if (!animateOpen) {
        collider.SetLocalScale(_radius);
        return;
    }
    // A close that is still under way gives way to the opening.
    _closeSequence.Kill();
    float wait = 0.f;
    if (OpeningVfx) {
        OpeningVfx->SetActive(true);
        wait = OpeningDelay;
    } else if (FieldAnimator) {
        FieldAnimator->SetTrigger(OpenTrigger);
        wait = OpeningDelay;
    }
    // The wait is taken out of the open duration: 0.5 with a delay of 0.2 leaves 0.3 for growing.
    // A delay longer than the duration leaves 0, and the field snaps to full size after the wait.
    const float grow = std::max(_openDuration - wait, 0.f);
    _openSequence.Kill();
    _openSequence = Tween::Sequence()
                        .AppendInterval(wait)
                        .Append(Tween::Scale(collider, _radius, grow).Ease(EaseOpen))
                        .AppendCallback(this,
                                        [this, animateClose, autoDisableDelay] {
                                            if (!KeepOpenVfxAfterComplete) {
                                                SetActive(OpeningVfx, false);
                                            }
                                            // A negative delay keeps the field open until someone
                                            // closes it; zero or more counts from the moment the
                                            // opening has finished.
                                            if (autoDisableDelay >= 0.f) {
                                                _autoCloseTween = DelayCall(autoDisableDelay, [this, animateClose] {
                                                    Activate(false, false, animateClose, -1.f);
                                                });
                                            }
                                        })
                        .Target(*this);
}

void PowerFieldView::Close(bool animateClose) {
    _autoCloseTween.Kill();
    // The opening stops where it is, rather than fight the close over the collider's scale.
    _openSequence.Kill();
    Node& collider = _collider->Owner();
    if (!animateClose) {
        _closeSequence.Kill();
        collider.SetLocalScale(Vector3(0.f));
        FinishClosing();
        return;
    }
    Tween sequence = Tween::Sequence();
    float least = 0.f;
    if (ClosingVfx) {
        sequence.InsertCallback(ClosingDelay, this, [this] { SetActive(ClosingVfx, true); });
    } else if (FieldAnimator) {
        FieldAnimator->SetTrigger(CloseTrigger);
        // An animator needs time to play its closing, so the sequence must last at least this
        // long.
        least = ClosingDelay;
    }
    // The field keeps its full size, and so its reach, until the end: a delay of 0.2 and a
    // duration of 0.5 switch it off after 0.7.
    if (DisableInsteadOfScaling) {
        sequence.AppendInterval(std::max(least, ClosingDelay) + _closingDuration);
    } else {
        sequence.Insert(0.f, Tween::Scale(collider, 0.f, _closingDuration).Ease(EaseClose));
        // Pads the sequence when the shrink is shorter than the animation: with 0.8 needed and 0.5
        // of shrinking, 0.3 is added.
        if (least > _closingDuration) {
            sequence.AppendInterval(least - _closingDuration);
        }
    }
    // Closing again restarts the close; the old sequence is killed so that FinishClosing does not
    // run for both.
    _closeSequence.Kill();
    _closeSequence = sequence.AppendCallback(this, [this] { FinishClosing(); }).Target(*this);
}

void PowerFieldView::FinishClosing() {
    SetActive(ClosingVfx, false);
    // Has to come before the node is deactivated: that disables the collider component, which then
    // stops listening for exits.
    _collider->CleanupPlayersInZone();
    Owner().SetActive(false);
    if (_follow) {
        _follow->SetEnabled(false);
    }
}

// Covers a field destroyed while open. If the collider has already cleaned up, its list is empty
// and nothing is reported twice.
void PowerFieldView::OnDestroy() {
    if (_collider) {
        _collider->CleanupPlayersInZone();
    }
}

} // namespace Corvel
