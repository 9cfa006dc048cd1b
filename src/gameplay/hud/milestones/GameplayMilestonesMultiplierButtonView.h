#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/object/Event.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Button;
class UIScalingAnimation;

/// Offers to multiply the prizes for a video.
class GameplayMilestonesMultiplierButtonView final : public VandorBehaviour {
public:
    static Ref<GameplayMilestonesMultiplierButtonView> Build(Node& parent);

    Event<> Click;

    void SetRvIconEnabled(bool enabled) const { _rvIcon->SetActive(enabled); }
    /// Scales it in or out. It hides the component's own switch, which has no effect here.
    void SetEnabled(bool enabled);
    /// While it is not, it is grey and takes no taps.
    void SetActive(bool active) const;

private:
    Handle<UIScalingAnimation> _scalingAnimation;
    Handle<Button> _button;
    Handle<Node> _face;
    Handle<Node> _rvIcon;
    Tween _pendingHide;
};

} // namespace Corvel
