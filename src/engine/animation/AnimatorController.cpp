/*
 * Tests parameter values against conditions, makes those conditions, and swaps the clips of a
 * controller's states by name.
 */
#include "engine/animation/AnimatorController.h"

namespace Corvel {
namespace {

std::string_view ClipName(const AnimatorState& state) {
    return state.clip.name.empty() ? state.name : state.clip.name;
}

} // namespace

bool AnimatorCondition::Holds(float parameterValue) const {
    switch (test) {
    case Test::Equal:
        return parameterValue == value;
    // A trigger is tested like NotEqual against the default 0, so a value other than 0 fires it.
    case Test::Trigger:
    case Test::NotEqual:
        return parameterValue != value;
    }
    return false;
}

AnimatorCondition When::Trigger(AnimatorId parameter) {
    return {parameter, AnimatorCondition::Test::Trigger};
}

AnimatorCondition When::On(AnimatorId flag) {
    return NotEqual(flag, 0);
}

AnimatorCondition When::Off(AnimatorId flag) {
    return Equal(flag, 0);
}

AnimatorCondition When::Equal(AnimatorId parameter, int value) {
    return {parameter, AnimatorCondition::Test::Equal, static_cast<float>(value)};
}

AnimatorCondition When::NotEqual(AnimatorId parameter, int value) {
    return {parameter, AnimatorCondition::Test::NotEqual, static_cast<float>(value)};
}

// The clip's own name comes along with it, so afterwards the state answers to the new name, or to
// its own if the new clip has none.
void AnimatorController::ReplaceClip(std::string_view clipName, const AnimationClip& clip) {
    for (AnimatorState& state : states) {
        if (ClipName(state) == clipName) {
            state.clip = clip;
        }
    }
}

} // namespace Corvel
