#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {

class BonusGameController;
class Label;

/// The round's countdown: it ticks every second, turns red for the last ones, and bumps when a clock adds time.
class BonusGameTimerView final : public Component {
public:
    static constexpr int DefaultRedTextThreshold = 3;

    static Ref<BonusGameTimerView> Build(Node& parent);

    int _redTextThreshold = DefaultRedTextThreshold;

    void Fill();
    Tween Show();
    /// Instantly, it answers no tween.
    Tween Hide(bool instant);
    void UpdateText(int remainingTime, bool added);
    Tween AnimateGainSecondsForRv(float duration);

    static std::string SecondsAbbreviation();
    /// The seconds with a small unit after them.
    static std::string Format(int seconds);
    const Handle<Label>& Text() const { return _rvTimerText; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void ShowRed(bool red) const;
    void SetTexts(const std::string& text) const;

    CachedService<BonusGameController> _controller;
    Handle<Node> _timerContainer;
    Handle<Label> _rvTimerText;
    Handle<Label> _rvRedTimerText;
    Tween _sequence;
};

} // namespace Corvel
