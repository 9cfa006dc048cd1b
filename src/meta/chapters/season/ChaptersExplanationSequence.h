#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/kit/Theme.h"

#include <array>
#include <string_view>
#include <vector>

namespace Corvel {

namespace Kit {
struct PopupFrame;
}

class CanvasGroup;
class Image;
class Label;
class RectTransform;
class UIFadingAnimation;
class UIScalingAnimation;

/// What the two explanation popups share: three illustrated steps joined by two arrows, which appear one after
/// another on a fixed schedule while the popup opens.
class ChaptersExplanationSequence final : public Component {
public:
    static constexpr float GroupDelay = 0.5f;
    static constexpr float LabelDelay = 0.2f;
    static constexpr int GroupCount = 3;

    /// One step: its picture and the words under it.
    struct Step {
        std::string_view icon;
        std::string_view term;
        Kit::Tone glow;
    };

    /// An explanation popup's body and its two ways out: the cross and the dimmed space around the panel.
    struct InPopup {
        Handle<ChaptersExplanationSequence> sequence;
        Handle<UIButtonView> closeButton;
        Handle<UIButtonView> dimmer;
    };

    /// The whole body of a popup under its ribbon; the close buttons are the popup's.
    static ChaptersExplanationSequence& Build(Node& panel, const std::array<Step, GroupCount>& steps);
    /// The body under the popup's ribbon, its cross, and its dimmer made to close it too.
    static InPopup BuildInPopup(const Kit::PopupFrame& popup, const std::array<Step, GroupCount>& steps);
    /// Either way out calls the popup's own handler.
    template <class Owner>
    static void OnEitherClose(const InPopup& parts, Owner* owner, void (Owner::*handler)()) {
        parts.closeButton->Click.Subscribe(owner, handler);
        parts.dimmer->Click.Subscribe(owner, handler);
    }

    /// From the start, whatever ran before: each opening of the popup plays it whole.
    void Replay();
    void WarmupAnimation();
    void AnimateAppearance();
    void Kill();
    bool IsAnimating() const { return _animation.IsActive(); }

private:
    void AnimateGroup(std::size_t index, float delay);
    void AnimateArrow(std::size_t index, float delay);
    void PlayGroupAppearedFeedback() const;
    void PlayArrowAppearedFeedback() const;

    std::vector<Handle<Image>> _glows;
    /// Each glow keeps its own colour while it fades in.
    std::vector<Color> _glowColors;
    std::vector<Handle<CanvasGroup>> _groups;
    std::vector<Handle<RectTransform>> _transforms;
    std::vector<Handle<Image>> _arrows;
    std::vector<Handle<UIFadingAnimation>> _glowFadeIdle;
    std::vector<Handle<UIScalingAnimation>> _glowScaleIdle;
    std::vector<Handle<Label>> _descriptions;
    Tween _animation;
};

} // namespace Corvel
