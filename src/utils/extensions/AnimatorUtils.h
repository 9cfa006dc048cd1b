#pragma once

#include "engine/animation/Animator.h"

/// Sets an animator's parameters only while it can take them. The TrySet functions answer whether it could.
namespace Corvel::AnimatorUtils {

/// It exists, is active and enabled, and has a controller.
inline bool IsPlaying(const Handle<Animator>& animator) {
    return animator && animator->IsActiveAndEnabled() && animator->Controller();
}

inline bool TrySetFloat(const Handle<Animator>& animator, AnimatorId property, float value) {
    if (!IsPlaying(animator)) {
        return false;
    }
    animator->SetFloat(property, value);
    return true;
}

inline bool TrySetInteger(const Handle<Animator>& animator, AnimatorId property, int value) {
    return TrySetFloat(animator, property, static_cast<float>(value));
}

inline bool TrySetBool(const Handle<Animator>& animator, AnimatorId property, bool value) {
    return TrySetInteger(animator, property, value ? 1 : 0);
}

inline bool TrySetTrigger(const Handle<Animator>& animator, AnimatorId property) {
    return TrySetBool(animator, property, true);
}

} // namespace Corvel::AnimatorUtils
