#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "ui/framework/UIScreenView.h"

namespace Corvel {

class BetterVisionScreenView;
class BonusGameAnimationView;
class BonusGamePrizeCounterView;
class BonusGameTimerView;
class Button;
class CanvasGroup;
class GameplayMinimapView;

/// The screen of the bonus round: its opening and closing with the mascot and confetti, the prize counter, the
/// countdown, and a tap that skips the animations.
class BonusGameScreenView final : public UIScreenView {
public:
    static constexpr float BackgroundSeconds = 0.4f;
    static constexpr float SkipButtonDelay = 1.f;

    static Ref<BonusGameScreenView> Build(Node& parent);

    bool SuppressLiveNotifications() const override { return true; }
    /// The arrows steer the round's play; while its opening or its closing holds the player still and offers the
    /// skip, the keys' ring rests on that.
    bool SteersWithKeys() const override;

    void ShowStartAnimation(Action setupReadyCallback, Action endAnimationCallback);
    void ShowEndAnimation(Action currencyRedeemCallback, Action endAnimationCallback, bool hasPendingRewards);
    void ShowAdditionalTimeSetup(Action completedCallback);
    void ActivateVignette(bool activate) const;
    Handle<Node> GetPrizeTransform(BonusGamePrizeType type) const;
    Vector3 GetStartingPointForCurrencies(BonusGamePrizeType type) const;
    void SetSkipButtonActive(bool active) const;
    void SkipCurrentAnimation();
    void ClearActiveSequence();

    const Handle<BonusGamePrizeCounterView>& PrizeCounter() const { return _prizeCounter; }
    const Handle<BonusGameTimerView>& Timer() const { return _timerView; }

private:
    void OnWake() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDispose() override;
    void ShowEndAnimationInternal(Action currencyRedeemCallback, Action endAnimationCallback, bool hasPendingRewards);

    Handle<BonusGameAnimationView> _animation;
    Handle<BonusGamePrizeCounterView> _prizeCounter;
    Handle<BonusGameTimerView> _timerView;
    Handle<CanvasGroup> _background;
    Handle<GameplayMinimapView> _gameplayMinimap;
    Handle<BetterVisionScreenView> _vignetteView;
    Handle<Button> _skipButton;
    Tween _activeSequence;
};

} // namespace Corvel
