/*
 * Declares the bar view, whose value is set at once through SetValue or over time through
 * AnimateValue.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Corvel {

class Image;
class Label;
class RectTransform;

/// The event screen's upright bar of collected collectibles, with the count riding on its top.
class CollectToWinFillbarView final : public Component {
public:
    Handle<RectTransform> fillContainer;
    Handle<RectTransform> fill;
    Handle<RectTransform> playerAmountPanel;
    Handle<Label> playerAmountText;
    // May be empty: the code tests it before use, unlike the other handles.
    Handle<Image> _shadow;

    void SetValue(float progress, int count, bool setIndicatorText);
    Task<> AnimateValue(float endProgress, int endCount, float duration);
    void UpdateShadow(float progress) const;
    void UpdateShadow() const { UpdateShadow(_progress); }
    float Progress() const { return _progress; }

private:
    void OnLateUpdate() override;
    void MoveLabel();

    // Stays within 0 and 1, as SetValue clamps it.
    float _progress = 0.f;
    int _totalCount = 0;
    // No real height equals -1, so the first late update applies the value if SetValue has not run
    // yet.
    float _lastRectHeight = -1.f;
    Tween _animation;
};

} // namespace Corvel
