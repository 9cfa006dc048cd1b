#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "powers/fields/PowerFieldCollider.h"

#include <string_view>

namespace Corvel {

class Animator;
class FollowTarget;
class IPlayer;
class VfxSortingLayerController;

/// The circle of a power field: it opens round its owner, follows it while open, and tells its power who is inside.
/// The collider grows from nothing while it opens and shrinks away as it closes, so players are reported as the
/// circle sweeps over them, and every close ends with the leaving of all that were still inside.
class PowerFieldView final : public VandorBehaviour {
public:
    /// Wraps `content`, which then scales with the collider, of that radius before its scale.
    static PowerFieldView& AddTo(Node& root, Node& content, float colliderRadius = 1.f);
    /// A field of the template of that key, in the match's container of that kind; null outside a match or without
    /// such a template.
    static Handle<PowerFieldView> Instantiate(std::string_view templateKey, ContainerEnum container);

    Ease EaseOpen = Ease::InQuad;
    Ease EaseClose = Ease::OutQuad;
    float OpeningDelay = 0.1f;
    float ClosingDelay = 0.f;
    bool KeepOpenVfxAfterComplete = false;
    bool DisableInsteadOfScaling = false;
    Handle<Node> OpeningVfx;
    Handle<Node> ClosingVfx;
    Handle<Animator> FieldAnimator;
    const char* OpenTrigger = "Open";
    const char* CloseTrigger = "Close";
    Handle<VfxSortingLayerController> SortingLayerController;

    const Handle<PowerFieldCollider>& Collider() const { return _collider; }
    bool IsOpen() const { return Owner().ActiveSelf(); }

    void Setup(Handle<IPlayer> owner, float radius, float openDuration, float closeDuration,
               PowerFieldCollider::Callback onPlayerEnteredZone, PowerFieldCollider::Callback onPlayerExitedZone);
    /// Closes by itself `autoDisableDelay` seconds of real time after it has opened, unless that is below 0.
    void Activate(bool active, bool animateOpen, bool animateClose, float autoDisableDelay);
    /// As `Activate`, opening where `player` stands; closing leaves the field where it is.
    void ActivateAround(const Handle<IPlayer>& player, bool active, bool animateOpen, bool animateClose,
                        float autoDisableDelay);

private:
    void OnWake() override;
    void OnDestroy() override;
    void Open(bool animateOpen, bool animateClose, float autoDisableDelay);
    void Close(bool animateClose);
    void FinishClosing();

    Handle<PowerFieldCollider> _collider;
    Handle<FollowTarget> _follow;
    Vector3 _radius{0.f, 0.f, 1.f};
    float _openDuration = 0.f;
    float _closingDuration = 0.f;
    Tween _autoCloseTween;
    Tween _openSequence;
    Tween _closeSequence;
};

} // namespace Corvel
