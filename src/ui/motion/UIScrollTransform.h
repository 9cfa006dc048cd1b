#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/canvas/Anchor.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "ui/motion/NodeChannel.h"

#include <optional>
#include <vector>

namespace Corvel {

/// One axis of one property, which the scrolling pushes away from its rest.
struct UIScrollTransformChannel {
    /// Empty for the component's own node.
    Handle<Node> Target{};
    NodeChannel Property = NodeChannel::AnchoredPosition;
    int Axis = 1;
    Vector2 InputRange{-2000.f, 2000.f};
    Vector2 OutputRange{-30.f, 30.f};
    float Intensity = 1.f;
    /// The way back to rest: the curve if there is one, or else the ease.
    Ease Easing = Ease::OutBack;
    std::optional<AnimationCurve> Curve{};
};

/// Sways widgets while the chapter map scrolls, and lets them spring back.
class UIScrollTransform final : public Component {
public:
    LayoutAxis ScrollAxis = VerticalAxis;
    float SettleDuration = 0.4f;
    float MotionThreshold = 40.f;
    /// Read when it is enabled.
    std::vector<UIScrollTransformChannel> Channels{1};

private:
    struct ChannelState {
        UIScrollTransformChannel Channel;
        float Rest = 0.f;
        /// The offset when the scrolling last moved it, and the time since.
        float SettleFrom = 0.f;
        float SettleTime = 0.f;
    };

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    float Settle(ChannelState& state) const;
    static void Write(const ChannelState& state, float offset);

    std::vector<ChannelState> _states;
};

} // namespace Corvel
