#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Animator;

/// A character's own clip for one state, if it has one.
struct AnimationData {
    std::optional<AnimationClip> clip{};
    float speed = 1.f;
};

struct CharacterAnimations {
    AnimationData Idle{};
    AnimationData Move{};
    AnimationData Celebrate{};
    AnimationData TriggerPower{};
    AnimationData LoopPower{};
    AnimationData EndLoopPower{};
};

/// Fills the state machine that all characters share with one character's clips, and drives it.
class CharacterAnimatorController final : public Component {
public:
    // What the base controller must call its placeholder clips, its loop and its parameters.
    static constexpr std::string_view AnimIdle = "Base_Idle";
    static constexpr std::string_view AnimMove = "Base_Move";
    static constexpr std::string_view AnimCelebrate = "Base_Celebrate";
    static constexpr std::string_view AnimTriggerPower = "Base_TriggerPower";
    static constexpr std::string_view AnimLoopPower = "Base_LoopPower";
    static constexpr std::string_view AnimEndLoopPower = "Base_EndLoopPower";
    static constexpr std::string_view StateLoopPower = "LoopPower";
    static constexpr AnimatorId PRunning = "Running";
    static constexpr AnimatorId PCelebrate = "Celebrate";
    static constexpr AnimatorId PPowerStart = "PowerStart";
    static constexpr AnimatorId PPowerEnd = "PowerEnd";
    static constexpr AnimatorId PHasLoop = "HasLoop";
    static constexpr AnimatorId PHasEnd = "HasEnd";
    static constexpr AnimatorId PMoveSpeed = "MoveSpeed";
    static constexpr AnimatorId PCelebrateSpeed = "CelebrateSpeed";
    static constexpr AnimatorId PTriggerSpeed = "TriggerPowerSpeed";
    static constexpr AnimatorId PLoopSpeed = "LoopPowerSpeed";
    static constexpr AnimatorId PEndSpeed = "EndLoopPowerSpeed";

    Event<> CelebrationPlayed;

    /// Without an animator it takes the first one below its node.
    CharacterAnimatorController(Handle<Animator> animator, std::shared_ptr<const AnimatorController> baseController,
                                CharacterAnimations animations);

    bool HasCustomPowerTriggerAnimation() const { return _animations.TriggerPower.clip.has_value(); }
    bool HasLoop() const { return HasCustomPowerTriggerAnimation() && _animations.LoopPower.clip; }
    bool HasEnd() const { return HasCustomPowerTriggerAnimation() && _animations.EndLoopPower.clip; }
    bool AnimatorReady() const;
    /// 0 for a character that does not celebrate.
    float CelebrationAnimationDuration() const;

    /// Chooses between the move clip and the idle one.
    void SetRunning(bool isRunning);
    void Celebrate();
    void PlayPower();
    void StopPower();
    void ResumePowerTriggerAnimation();
    void SetAnimatorEnabled(bool isEnabled);
    void DestroyAnimator();
    /// The animator's node has become active again: its parameters are written anew at the next late update.
    void AnimatorShown();

private:
    void OnEnable() override { EnsureSetup(); }
    void OnLateUpdate() override;

    void EnsureSetup();
    /// False, and nothing is written, unless the animator plays.
    bool EnsureParameters();

    Handle<Animator> _animator;
    std::shared_ptr<const AnimatorController> _baseController;
    CharacterAnimations _animations;
    bool _isSetup = false;
    bool _isRunning = false;
    bool _needsReapply = true;
};

} // namespace Corvel
