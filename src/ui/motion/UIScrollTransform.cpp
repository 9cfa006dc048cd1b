/*
 * Pushes channels away from their rest values in step with the chapter map's scroll velocity, and
 * eases them back once it drops to the threshold. Enabling records the rest values, late updates
 * write rest plus offset, and disabling restores the rest.
 */
#include "ui/motion/UIScrollTransform.h"

#include "engine/runtime/Time.h"
#include "meta/chapters/season/ChaptersMapBackground.h"

#include <cmath>

namespace Corvel {

void UIScrollTransform::OnEnable() {
    // A copy, so filling in the owner leaves the empty handle in Channels as it was.
    for (UIScrollTransformChannel channel : Channels) {
        if (!channel.Target) {
            channel.Target = Owner();
        }
        _states.push_back({channel, ReadChannel(*channel.Target, channel.Property)[channel.Axis]});
    }
}

void UIScrollTransform::OnDisable() {
    // Emptying the list lets the next enabling measure the rest values afresh.
    for (const ChannelState& state : std::exchange(_states, {})) {
        Write(state, 0.f);
    }
}

void UIScrollTransform::OnLateUpdate() {
    const float motion = ChaptersMapBackground::ScrollVelocity[ScrollAxis];
    for (ChannelState& state : _states) {
        if (std::abs(motion) <= MotionThreshold) {
            Write(state, Settle(state));
            continue;
        }
        const UIScrollTransformChannel& channel = state.Channel;
        // With the default ranges a velocity of 1000 gives a share of 0.75 and so an offset of 15.
        const float share = Math::InverseLerp(channel.InputRange.x, channel.InputRange.y, motion);
        state.SettleFrom = channel.Intensity * Math::Lerp(channel.OutputRange.x, channel.OutputRange.y, share);
        state.SettleTime = 0.f;
        Write(state, state.SettleFrom);
    }
}

float UIScrollTransform::Settle(ChannelState& state) const {
    if (SettleDuration <= 0.f) {
        return 0.f;
    }
    state.SettleTime += Time::UnscaledDelta();
    const float progress = Math::Clamp01(state.SettleTime / SettleDuration);
    const auto& curve = state.Channel.Curve;
    // An ease that passes 1, such as OutBack, swings the widget briefly beyond its rest.
    return state.SettleFrom *
           (1.f - (curve ? curve->Evaluate(progress) : EvaluateEase(state.Channel.Easing, progress)));
}

void UIScrollTransform::Write(const ChannelState& state, float offset) {
    if (state.Channel.Target) {
        WriteChannel(*state.Channel.Target, state.Channel.Property, state.Channel.Axis, state.Rest + offset);
    }
}

} // namespace Corvel
