/*
 * Holds what the transitions have in common, the real-time sequence and the warning about unfit
 * parameters, and the factories that fix each kind's duration and ease. Each factory call makes a
 * new object.
 */
#include "ui/transitions/UITransition.h"

#include "engine/runtime/Log.h"
#include "engine/tween/Tween.h"
#include "ui/transitions/InPlaceTransitions.h"
#include "ui/transitions/MovingTransitions.h"

namespace Corvel {

Tween UITransition::NewSequence() {
    return Tween::Sequence().Unscaled();
}

void UITransition::WarnOfWrongParams(const UITransitionParams& params) const {
    // Plain UITransitionParams pass in silence, since they carry only the delay that suits every
    // kind. Slide parameters given to a side pop-up are logged, and ValidParams still returns null
    // for them.
    if (typeid(params) != typeid(UITransitionParams)) {
        Log::Warning(fmt::format("Wrong transition params (of type {}) passed to {}", TypeName(typeid(params)),
                                 TypeName(typeid(*this))));
    }
}

namespace UITransitions {

UITransitionPtr Fade() {
    return std::make_shared<UIFadeTransition>(0.18f);
}

UITransitionPtr Popup() {
    return std::make_shared<UIPopupTransition>(0.26f);
}

UITransitionPtr Transform() {
    return std::make_shared<UITransformTransition>(0.3f);
}

UITransitionPtr EventScreen() {
    return std::make_shared<UIEventScreenTransition>(0.3f);
}

UITransitionPtr Masked() {
    return std::make_shared<UIMaskedTransition>();
}

UITransitionPtr Slide() {
    return std::make_shared<UISlideTransition>(0.28f, Ease::OutCubic);
}

UITransitionPtr SidePopUp() {
    return std::make_shared<UISidePopUpTransition>(0.35f, Ease::OutBack);
}

UITransitionPtr TopPopUp() {
    return std::make_shared<UITopPopUpTransition>(0.35f, Ease::OutBack);
}

} // namespace UITransitions

} // namespace Corvel
