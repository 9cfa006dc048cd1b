/*
 * Declares a bar that shows a share or a count and carries prizes along its length. Values are
 * fractions of the bar, where 1 is full; in Count mode the scale set by SetCountScale turns them
 * into the number shown.
 */
#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

#include <map>
#include <optional>
#include <vector>

namespace Corvel {

class GameplayMilestonesPrize;
class GameplayMilestonesPrizeView;
class Graphic;
class Image;
class Label;
class RectTransform;

/// One bar of the chapter level end: the share painted or the rivals knocked out, with the season's prizes along it.
class ChaptersLevelEndProgressBar final : public AsyncBehaviour {
public:
    enum class ValueTextMode { Percentage = 0, Count = 1 };

    static Ref<ChaptersLevelEndProgressBar> Build(Node& parent, std::string_view icon, const Color& color,
                                                  ValueTextMode mode);

    // Limited to 0 to 1, so a bar driven past full still reports 1.
    float Value() const { return _value; }
    float GetValue() const { return _value; }
    void SetValue(float value);
    Task<> SetValueAsync(float value, float duration, std::optional<Ease> ease, CancellationToken token);
    void SetColor(const Color& color);
    // Sets how many units a full bar stands for, with a minimum of 1.
    void SetCountScale(float scale);
    void SetPrizes(const std::vector<Ref<GameplayMilestonesPrize>>& prizes);
    void ResetBar() { SetValue(0.f); }
    const std::map<const GameplayMilestonesPrize*, Handle<GameplayMilestonesPrizeView>>& PrizeViews() const {
        return _prizeViews;
    }
    Handle<GameplayMilestonesPrizeView> FindPrizeView(const GameplayMilestonesPrize& prize) const;
    const Handle<Label>& ValueText() const { return _valueText; }

private:
    void OnWake() override;
    void OnDispose() override;
    void FadeImage(float alpha, float duration);
    void ApplyValue(float value);
    void UpdateValueText();
    void UpdateTextClamping();

    Handle<Image> _fillImage;
    Ease _defaultEase = Ease::OutQuad;
    Handle<RectTransform> _prizesContainer;
    // Build replaces this with 780; fill width, text position and prize places are all worked out
    // from it.
    float _inlayWidth = 846.f;
    float _prizeOriginOffsetX = 22.f;
    // The graphics that SetColor tints. Build lists the fill alone, so the glow over it stays
    // white.
    std::vector<Handle<Graphic>> _colorFills;
    Handle<Label> _valueText;
    Handle<Label> _maxCountText;
    Handle<RectTransform> _maxTextRect;
    Handle<RectTransform> _minTextRect;
    Handle<Image> _fadeImage;
    ValueTextMode _valueTextMode = ValueTextMode::Percentage;
    float _countScale = 20.f;
    Tween _fillTween;
    // The number last written to the label, or -1 to force a rewrite.
    int _displayedValue = -1;
    Handle<RectTransform> _valueTextRect;
    Vector2 _valueTextStartAnchoredPos{0.f};
    // Never negative but not capped at 1, so that a count can run past a full bar.
    float _rawValue = 0.f;
    float _value = 0.f;
    std::map<const GameplayMilestonesPrize*, Handle<GameplayMilestonesPrizeView>> _prizeViews;
};

} // namespace Corvel
