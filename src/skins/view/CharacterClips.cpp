/*
 * Builds the motion of characters in code: keyframe clips, and the state machine that plays them.
 * `For` picks and tunes the clips by a style's gait, softness and power, while `BaseController`
 * hands out one controller whose states merely name their clips. Small helpers shape the arcs,
 * swings and squashes that the clips are put together from. Looping clips end on the values that
 * they start with, so that no seam shows.
 */
#include "skins/view/CharacterClips.h"

#include "skins/generator/CharacterStyle.h"

namespace Corvel {

namespace {

using Names = CharacterAnimatorController;
using Keys = std::vector<Keyframe>;

constexpr float Blend = 0.1f;

/// Stretches the body along y by the keys, and keeps its volume.
void AddSquash(AnimationClip& clip, Keys heights) {
    clip.tracks.push_back(Animate::ScaleY("", AnimationCurve(heights)));
    // The height track has its curve by now, so the same keys are reused for the width. With 1 /
    // sqrt(height) on both x and z the product of the three scales is 1 at each key: a height of
    // 0.74 gives a width of about 1.16. Heights must stay above 0.
    for (Keyframe& key : heights) {
        key.value = 1.f / std::sqrt(key.value);
    }
    clip.tracks.push_back(Animate::ScaleX("", AnimationCurve(heights)));
    clip.tracks.push_back(Animate::ScaleZ("", AnimationCurve(heights)));
}

/// The arc of a thrown body.
Keys Leap(float takeOff, float landing, float height) {
    // The slope at which a parabola of that height leaves the ground; landing mirrors it. For 0.2
    // to 0.8 s and a height of 0.75 it is 3 / 0.6 = 5. `landing` must lie after `takeOff`, or the
    // division fails.
    const float speed = 4.f * height / (landing - takeOff);
    return {{takeOff, 0.f, 0.f, speed}, {landing, 0.f, -speed, 0.f}};
}

/// Out to one side and to the other, once in `seconds`.
AnimationCurve Swing(float seconds, float reach) {
    return {{0.f, -reach}, {seconds / 2.f, reach}, {seconds, -reach}};
}

// One hop per loop, with its times as shares of `seconds`. A loop of 0.36 s takes off at about
// 0.04 s and lands at about 0.31 s, which leaves time on the ground to squash before the next one.
AnimationClip Hop(float seconds, float height, float squash) {
    AnimationClip clip{.loop = true, .length = seconds};
    const float landing = seconds * 0.85f;
    clip.tracks.push_back(Animate::MoveY("", AnimationCurve(Leap(seconds * 0.12f, landing, height))));
    AddSquash(clip,
              {{0.f, 1.f - squash}, {seconds * 0.28f, 1.f + squash}, {seconds * 0.7f, 1.f}, {seconds, 1.f - squash}});
    return clip;
}

AnimationClip Rock(float seconds, float degrees, float squash) {
    AnimationClip clip{.loop = true, .tracks = {Animate::RotateZ("", Swing(seconds, degrees))}};
    // Two squashes to each swing: the body is tallest at both ends of the tilt and lowest as it
    // passes upright. At 0.44 s a beat is 0.11 s, so the lows fall at 0.11 and 0.33 s.
    const float beat = seconds / 4.f;
    const float low = 1.f - squash;
    const float high = 1.f + squash;
    AddSquash(clip, {{0.f, high}, {beat, low}, {2.f * beat, high}, {3.f * beat, low}, {seconds, high}});
    return clip;
}

// Stays between 0.1 and 0.26 above the ground and never lands, so it has neither a squash nor a
// landing event.
AnimationClip Hover(float seconds) {
    return {.loop = true,
            .tracks = {Animate::MoveY("", {{0.f, 0.1f}, {seconds / 2.f, 0.26f}, {seconds, 0.1f}}),
                       Animate::RotateZ("", Swing(seconds, 3.f))}};
}

AnimationClip Move(const CharacterStyle& style) {
    // Softer bodies deform more: a softness of 0.5 gives 0.075, so a hop goes from 0.925 to 1.075
    // of the height. The rocking gaits take half of that, as they squash twice in a loop.
    const float squash = Math::Lerp(0.04f, 0.11f, style.Softness);
    switch (style.Gait) {
    case CharacterGait::Hop:
        return Hop(0.36f, 0.2f, squash);
    case CharacterGait::Waddle:
        return Rock(0.44f, 9.f, squash / 2.f);
    case CharacterGait::Glide:
        return Rock(0.7f, 2.5f, squash / 2.f);
    case CharacterGait::Float:
        break;
    }
    return Hover(0.9f);
}

/// It breathes, looks about, and now and then gives a little hop.
AnimationClip Idle(const CharacterStyle& style) {
    if (style.Gait == CharacterGait::Float) {
        return Hover(2.4f);
    }
    // The look to both sides is over at 3.4 s, before the body crouches at 3.68 s and leaps at
    // 3.75 s. The event sits on the landing at 4.1 s, so the three times must be moved together.
    AnimationClip clip{
        .loop = true,
        .tracks = {Animate::MoveY("", AnimationCurve(Leap(3.75f, 4.1f, 0.2f))),
                   Animate::RotateY(
                       "", {{0.6f, 0.f}, {1.1f, 12.f}, {1.7f, 12.f}, {2.4f, -12.f}, {2.9f, -12.f}, {3.4f, 0.f}})},
        .events = {{4.1f, "Landed"}}};
    AddSquash(clip, {{0.f, 1.f},
                     {0.8f, 1.035f},
                     {1.6f, 0.985f},
                     {2.4f, 1.035f},
                     {3.3f, 1.f},
                     {3.68f, 0.88f},
                     {3.85f, 1.1f},
                     {4.05f, 1.02f},
                     {4.18f, 0.88f},
                     {4.36f, 1.03f},
                     {4.6f, 1.f}});
    return clip;
}

AnimationClip Celebrate() {
    // The second key at 0.8 s drops the finished turn from 360 to 0 degrees, which looks the same,
    // so that the blend to the next state does not unwind it. The custom event falls on the top of
    // the leap, midway between 0.2 and 0.8 s.
    AnimationClip clip{.tracks = {Animate::MoveY("", AnimationCurve(Leap(0.2f, 0.8f, 0.75f))),
                                  Animate::RotateY("", {{0.2f, 0.f}, {0.8f, 360.f}, {0.8f, 0.f}})},
                       .events = {{0.5f, "TriggerCustomEvent1"}, {0.8f, "Landed"}}};
    AddSquash(clip, {{0.f, 1.f},
                     {0.16f, 0.74f},
                     {0.32f, 1.22f},
                     {0.55f, 1.f},
                     {0.77f, 1.1f},
                     {0.88f, 0.76f},
                     {1.04f, 1.08f},
                     {1.2f, 1.f}});
    return clip;
}

AnimationClip TriggerPower() {
    AnimationClip clip{.tracks = {Animate::MoveY("", AnimationCurve(Leap(0.1f, 0.42f, 0.45f)))}};
    AddSquash(clip, {{0.f, 1.f}, {0.08f, 0.72f}, {0.2f, 1.28f}, {0.42f, 1.f}});
    return clip;
}

AnimationClip EndPower() {
    AnimationClip clip;
    AddSquash(clip, {{0.f, 1.f}, {0.1f, 0.82f}, {0.3f, 1.f}});
    return clip;
}

// `next` names the state that follows by itself; left empty, the state is left through transitions
// or triggers alone. The clip carries just a name here, for the real one to take its place.
AnimatorState State(std::string name, std::string_view clipName, AnimatorId speed, std::string next = {}) {
    return {.name = std::move(name),
            .next = std::move(next),
            .blend = Blend,
            .speedParameter = speed,
            .clip = {.name = std::string(clipName)}};
}

AnimatorController MakeBaseController() {
    AnimatorState celebrate = State("Celebrate", Names::AnimCelebrate, Names::PCelebrateSpeed, "Idle");
    celebrate.when = {When::Trigger(Names::PCelebrate)};
    AnimatorState trigger = State("TriggerPower", Names::AnimTriggerPower, Names::PTriggerSpeed);
    // No `next` here: the two transitions out of this state cover both values of `PHasLoop`, so a
    // power leads either into its loop or back to idle.
    trigger.when = {When::Trigger(Names::PPowerStart)};
    const std::string loop(Names::StateLoopPower);
    return {.states = {State("Idle", Names::AnimIdle, Names::PMoveSpeed),
                       State("Move", Names::AnimMove, Names::PMoveSpeed), celebrate, trigger,
                       State(loop, Names::AnimLoopPower, Names::PLoopSpeed),
                       State("EndLoopPower", Names::AnimEndLoopPower, Names::PEndSpeed, "Idle")},
            .transitions = {{"Idle", "Move", {When::On(Names::PRunning)}},
                            {"Move", "Idle", {When::Off(Names::PRunning)}},
                            {"TriggerPower", loop, {When::On(Names::PHasLoop)}, 1.f},
                            {"TriggerPower", "Idle", {When::Off(Names::PHasLoop)}, 1.f},
                            {loop, "EndLoopPower", {When::Trigger(Names::PPowerEnd)}}}};
}

} // namespace

std::shared_ptr<const AnimatorController> CharacterClips::BaseController() {
    // Built at the first call and shared by all callers from then on, hence const: a change would
    // reach every character.
    static const auto controller = std::make_shared<const AnimatorController>(MakeBaseController());
    return controller;
}

CharacterAnimations CharacterClips::For(const CharacterStyle& style) {
    CharacterAnimations animations{.Idle = {Idle(style)}, .Move = {Move(style)}, .Celebrate = {Celebrate()}};
    // Without a power these three stay as default-constructed, and the controller's states for
    // them get no motion from here. The loop is a quicker, lower hop than the one for moving: 0.24
    // s against 0.36 s.
    if (style.HasPower) {
        animations.TriggerPower.clip = TriggerPower();
        animations.LoopPower.clip = Hop(0.24f, 0.16f, 0.13f);
        animations.EndLoopPower.clip = EndPower();
    }
    return animations;
}

} // namespace Corvel
