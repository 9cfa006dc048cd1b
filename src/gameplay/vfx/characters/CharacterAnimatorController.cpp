/*
 * Fits a copy of the shared base controller with one character's clips when the component is
 * enabled, then turns calls into animator parameters and triggers. Nearly every command passes
 * through EnsureParameters, which writes the whole set of parameters and tells whether the
 * animator plays. The running flag is kept in a field and so survives a time when the animator is
 * off, while a celebration or power asked for in that time is dropped. AnimatorShown marks the
 * parameters as lost and wakes the late update, which writes them back.
 */
#include "gameplay/vfx/characters/CharacterAnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Node.h"
#include "utils/extensions/AnimatorUtils.h"

namespace Corvel {

CharacterAnimatorController::CharacterAnimatorController(Handle<Animator> animator,
                                                         std::shared_ptr<const AnimatorController> baseController,
                                                         CharacterAnimations animations)
    : _animator(std::move(animator)), _baseController(std::move(baseController)), _animations(std::move(animations)) {}

bool CharacterAnimatorController::AnimatorReady() const {
    return AnimatorUtils::IsPlaying(_animator);
}

float CharacterAnimatorController::CelebrationAnimationDuration() const {
    return _animations.Celebrate.clip ? _animations.Celebrate.clip->Length() : 0.f;
}

// The flag is stored before the write is tried, so a change made while the animator is off still
// reaches it with the next successful write.
void CharacterAnimatorController::SetRunning(bool isRunning) {
    _isRunning = isRunning;
    EnsureParameters();
}

// The event is raised only if the trigger was really set, so listeners hear nothing of a
// celebration that cannot be seen.
void CharacterAnimatorController::Celebrate() {
    if (EnsureParameters()) {
        _animator->SetTrigger(PCelebrate);
        CelebrationPlayed.Raise();
    }
}

void CharacterAnimatorController::PlayPower() {
    if (HasCustomPowerTriggerAnimation() && EnsureParameters()) {
        // A stop that is still pending must not end the new power at once.
        _animator->ResetTrigger(PPowerEnd);
        _animator->ResetTrigger(PPowerStart);
        _animator->SetTrigger(PPowerStart);
    }
}

void CharacterAnimatorController::StopPower() {
    if (HasEnd() && EnsureParameters()) {
        _animator->SetTrigger(PPowerEnd);
    }
}

// Goes to the loop state by name, without the start trigger and so without the trigger clip. The
// parameters are written first, so HasLoop and the loop's speed are in place when the state
// begins.
void CharacterAnimatorController::ResumePowerTriggerAnimation() {
    if (HasLoop() && EnsureParameters()) {
        _animator->Play(StateLoopPower);
    }
}

void CharacterAnimatorController::SetAnimatorEnabled(bool isEnabled) {
    if (_animator) {
        _animator->SetEnabled(isEnabled);
        AnimatorShown();
    }
}

void CharacterAnimatorController::AnimatorShown() {
    _needsReapply = true;
    ComponentLoop::SetAsleep(*this, Phase::LateUpdate, false);
}

void CharacterAnimatorController::DestroyAnimator() {
    Destroy(_animator);
}

void CharacterAnimatorController::OnLateUpdate() {
    // The animator forgets its parameters whenever it is off, as it is while the character is out of view. They are
    // written at the first late update after it is on again; whatever turns it on wakes this, so it sleeps meanwhile.
    if (_needsReapply) {
        _needsReapply = !EnsureParameters();
    }
    // Sleeps even if the write failed. The flag then stays set, and the next AnimatorShown brings
    // another try.
    ComponentLoop::SetAsleep(*this, Phase::LateUpdate, true);
}

void CharacterAnimatorController::EnsureSetup() {
    // Comes before the early return below, so that each enabling has the parameters written again,
    // also when the clips are long in place.
    AnimatorShown();
    if (!_animator) {
        _animator = Owner().GetInChildren<Animator>(Search::IncludeInactive);
    }
    // With the animator or the base controller absent, _isSetup stays false, and the next enabling
    // tries again.
    if (_isSetup || !_animator || !_baseController) {
        return;
    }
    // The base is shared and const, so the clips go into a copy. A state without a clip of its own
    // keeps the placeholder.
    AnimatorController controller = *_baseController;
    const auto replace = [&controller](std::string_view placeholder, const AnimationData& data) {
        if (data.clip) {
            controller.ReplaceClip(placeholder, *data.clip);
        }
    };
    replace(AnimIdle, _animations.Idle);
    replace(AnimMove, _animations.Move);
    replace(AnimCelebrate, _animations.Celebrate);
    replace(AnimTriggerPower, _animations.TriggerPower);
    replace(AnimLoopPower, _animations.LoopPower);
    replace(AnimEndLoopPower, _animations.EndLoopPower);
    _animator->SetRestsWhenDisabled(true);
    _animator->SetController(std::move(controller));
    _isSetup = true;
}

bool CharacterAnimatorController::EnsureParameters() {
    if (!AnimatorReady()) {
        return false;
    }
    _animator->SetFloat(PMoveSpeed, _animations.Move.speed);
    _animator->SetFloat(PCelebrateSpeed, _animations.Celebrate.speed);
    _animator->SetFloat(PTriggerSpeed, _animations.TriggerPower.speed);
    _animator->SetFloat(PLoopSpeed, _animations.LoopPower.speed);
    _animator->SetFloat(PEndSpeed, _animations.EndLoopPower.speed);
    _animator->SetBool(PHasLoop, HasLoop());
    _animator->SetBool(PHasEnd, HasEnd());
    _animator->SetBool(PRunning, _isRunning);
    return true;
}

} // namespace Corvel
