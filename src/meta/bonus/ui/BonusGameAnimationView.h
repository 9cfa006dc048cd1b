#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>
#include <string_view>

namespace Corvel {

class Label;

/// The mascot that opens and closes the bonus round, under its banner.
class BonusGameAnimationView final : public Component {
public:
    static constexpr const char* Start = "start";
    static constexpr const char* End = "end";

    static Ref<BonusGameAnimationView> Build(Node& parent);

    std::string _startAnimName = "BonusGameStart";
    std::string _endAnimName = "BonusGameEnd";

    /// Paused; playing it sets the clip's trigger.
    Tween ShowAnimation(bool isStart);
    float GetStartAnimationLength() const { return GetAnimationClipLength(_startAnimName); }
    float GetEndAnimationLength() const { return GetAnimationClipLength(_endAnimName); }
    /// Zero for a clip that it does not have.
    static float GetAnimationClipLength(std::string_view clipName);
    void Hide();

private:
    Tween AnimateStart();
    Tween AnimateEnd();
    void SetTrigger(std::string_view trigger);
    void PlayClip(float length, bool isStart);

    bool _isStart = false;
    Handle<Node> _animator;
    Handle<Node> _mascotTransform;
    Handle<Node> _iconTransform;
    Handle<Node> _banner;
    Handle<Label> _bannerText;
    Tween _clip;
};

} // namespace Corvel
