#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/progress/ILevelProgressView.h"

namespace Corvel {

class Canvas;
class PercentageTextView;

/// The plain bar: a fill in the skin's colour with the percentage under its end, and a mark for the best score.
class LevelProgressView final : public Component, public ILevelProgressView {
public:
    static constexpr float MaxFillWidth = 868.f;

    /// It starts hidden.
    static Ref<LevelProgressView> Build(Node& parent);

    void Setup() override {}
    void Show(bool instantly) override;
    void Hide(bool instantly) override;

    void SetValue(float fraction) override;
    void SetValue(float fraction, float duration, Ease ease, float originalZonePercent) override;
    Task<> SetValueAsync(float fraction, float duration, bool isOverfill, Ease ease, float originalZonePercent,
                         CancellationToken token) override;
    float GetValue() const { return _currentValue; }
    void SetBest(float percent, float duration) override;

    void SetSkin(const SkinModel& skinModel) override;
    void SetRect(LevelProgressViewType type) override;
    void SetSortingOrder(int order) override;

    Vector3 PostFillPosition() const override;
    Vector3 PostTextPosition() const override;
    Vector2Int BestMinMaxVisibleRange() const override { return {5, 100}; }

    void HideBonusGameBalloon() const;
    /// A paused sequence for the caller to play. Empty unless a match with a bonus game is running.
    Tween AnimateBonusGameCheckmark() const;

private:
    /// The fill's layers as designed. Any skin keeps the differences between them.
    static constexpr Color BackColor = Color::Hex(0xC93A47);
    static constexpr Color TopColor = Color::Hex(0xFF6161);
    static constexpr Color OverlayColor = Color::Hex(0xFFA0A0);

    void OnWake() override { Hide(/*instantly=*/true); }
    static bool OffersBonusGame();
    void ShowBonusGameBalloon(bool instantly) const;
    void SlideTo(float y, bool instantly, Action onArrived);

    Handle<Canvas> _canvas;
    Handle<RectTransform> _content;
    Handle<RectTransform> _fillRect;
    Handle<Image> _fillBackImage;
    Handle<Image> _fillTopImage;
    Handle<Image> _fillOverlayImage;
    Handle<PercentageTextView> _percentageText;
    Handle<RectTransform> _bestIndicator;
    Handle<Node> _bonusGameBalloon;
    Handle<Image> _bonusGameBalloonCheck;
    Tween _slide;
    Tween _valueTween;
    float _currentValue = 0.f;
    bool _isShowing = true;
};

} // namespace Corvel
