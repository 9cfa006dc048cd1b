/*
 * Binds to two named events of the animator on its own node when it wakes, and passes them on: a
 * landing to the skin's effects helper, the custom one to CustomEvent1. Each enabling is reported
 * to the controller, if there is one.
 */
#include "gameplay/vfx/characters/SkinAnimationListener.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/characters/CharacterAnimatorController.h"
#include "skins/view/PremiumSkinVfxHelper.h"
#include "skins/view/SkinView.h"

namespace Corvel {

void SkinAnimationListener::Landed() {
    if (_skinView && _skinView->SkinVFXHelper()) {
        _skinView->SkinVFXHelper()->OnJump.Raise();
    }
}

void SkinAnimationListener::OnWake() {
    // The animator must sit on this very node, as the handle is used without a check.
    const Handle<Animator> animator = Owner().Get<Animator>();
    animator->OnEvent("Landed", this, [this] { Landed(); });
    animator->OnEvent("TriggerCustomEvent1", this, [this] { TriggerCustomEvent1(); });
}

void SkinAnimationListener::OnEnable() {
    if (_controller) {
        _controller->AnimatorShown();
    }
}

} // namespace Corvel
