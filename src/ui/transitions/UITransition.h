#pragma once

#include "engine/object/Object.h"

#include <memory>
#include <typeinfo>

namespace Corvel {

class Node;
class Tween;
class UIView;

/// Tunes one opening or closing.
struct UITransitionParams {
    explicit UITransitionParams(float delay = 0.f) : outDelay(delay) {}
    virtual ~UITransitionParams() = default;

    /// Above 0, the view that closes only waits this long.
    float outDelay;
};

/// The tabs between which a screen slides; -1 when there was no tab before.
struct UISlideTransitionParams final : UITransitionParams {
    UISlideTransitionParams(int prevIndex, int nextIndex) : PrevIndex(prevIndex), NextIndex(nextIndex) {}

    const int PrevIndex;
    const int NextIndex;
};

/// Where a view rests while it is shown and while it is hidden.
struct UISidePopUpTransitionParams final : UITransitionParams {
    UISidePopUpTransitionParams(Handle<Node> inPosition, Handle<Node> outPosition)
        : InPosition(std::move(inPosition)), OutPosition(std::move(outPosition)) {}

    const Handle<Node> InPosition;
    const Handle<Node> OutPosition;
};

struct UITopPopUpTransitionParams final : UITransitionParams {
    UITopPopUpTransitionParams(Handle<Node> inPosition, Handle<Node> outPosition, float showDuration,
                               Action callBack = {})
        : InPosition(std::move(inPosition)),
          OutPosition(std::move(outPosition)),
          ShowDuration(showDuration),
          CallBack(std::move(callBack)) {}

    const Handle<Node> InPosition;
    const Handle<Node> OutPosition;
    /// At 0 the view stays.
    const float ShowDuration;
    const Action CallBack;
};

/// Builds the sequences that bring a view in and take it out. It keeps no state, so many views can share one.
class UITransition {
public:
    explicit UITransition(float duration) : Duration(duration) {}
    virtual ~UITransition() = default;

    /// An empty tween lets the step complete at once. The view owns the sequence and its `OnComplete`.
    virtual Tween InTransitionSequence(UIView& view, const UITransitionParams* params) const = 0;
    virtual Tween OutTransitionSequence(UIView& view, const UITransitionParams* params) const = 0;

    const float Duration;

protected:
    /// Null when there are none of that type; those meant for another kind of transition are warned about.
    template <class T>
    const T* ValidParams(const UITransitionParams* params) const {
        const auto* typed = dynamic_cast<const T*>(params);
        if (params && !typed) {
            WarnOfWrongParams(*params);
        }
        return typed;
    }

    /// In real time: a view blocks input until its transition ends, also while the game is paused.
    static Tween NewSequence();

private:
    void WarnOfWrongParams(const UITransitionParams& params) const;
};

using UITransitionPtr = std::shared_ptr<const UITransition>;
using UITransitionParamsPtr = std::shared_ptr<const UITransitionParams>;

/// The transitions that the game's views share.
namespace UITransitions {
UITransitionPtr Fade();
/// The panel pops up.
UITransitionPtr Popup();
/// The panel grows out of its corner.
UITransitionPtr Transform();
UITransitionPtr EventScreen();
/// Behind the loading overlay's mask.
UITransitionPtr Masked();
/// For the screens of the navigation bar; at once when it is opened in any other way.
UITransitionPtr Slide();
UITransitionPtr SidePopUp();
UITransitionPtr TopPopUp();
} // namespace UITransitions

} // namespace Corvel
