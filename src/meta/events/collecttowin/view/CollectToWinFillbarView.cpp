/*
 * Turns one progress value into the height of the fill, the size of its shadow and the position of
 * the count panel. SetValue alone writes the progress and count; AnimateValue calls it at each
 * tween step, and OnLateUpdate repeats it when the container's height changes. Whether the shadow
 * shows is decided apart from that, in UpdateShadow.
 */
#include "meta/events/collecttowin/view/CollectToWinFillbarView.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/math/Scalar.h"
#include "engine/text/Label.h"
#include "engine/tween/Ease.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float ShadowThreshold = 0.01f;
constexpr float ShadowRim = 12.f;
constexpr float ShadowAlpha = 0.3f;

} // namespace

void CollectToWinFillbarView::SetValue(float progress, int count, bool setIndicatorText) {
    // The OutBack ease runs past its end value for a moment; the clamp stops a full bar from
    // growing out of its container.
    _progress = std::clamp(progress, 0.f, 1.f);
    _totalCount = count;
    const float height = fillContainer->GetRect().height;
    fill->SetSizeDelta({fill->SizeDelta().x, _progress * height});
    if (_shadow) {
        // A rim of the theme's shade round the fill.
        RectTransform& rim = RectTransform::Of(_shadow->Owner());
        // At progress 0.4 in a container 500 high, the fill is 200 and the shadow 212.
        rim.SetSizeDelta({rim.SizeDelta().x, _progress * height + ShadowRim});
    }
    if (setIndicatorText) {
        playerAmountText->SetText(FormatText("{0}", count));
    }
    MoveLabel();
}

void CollectToWinFillbarView::MoveLabel() {
    const float height = fillContainer->GetRect().height;
    Transforms::SetAnchoredY(*playerAmountPanel, _progress * height);
    _lastRectHeight = height;
}

Task<> CollectToWinFillbarView::AnimateValue(float endProgress, int endCount, float duration) {
    playerAmountText->SetText(FormatText("{0}", endCount));
    UpdateShadow(endProgress);
    // Both are copied before the tween starts, because each step overwrites the members through
    // SetValue.
    const float start = _progress;
    const int startCount = _totalCount;
    const auto step = [this, start, endProgress, startCount, endCount](float value) {
        // Going from 10 at 0.25 to 20 at 0.75, a value of 0.5 gives the fraction 0.5 and the count
        // 15. Equal ends would divide by zero.
        float fraction = start == endProgress ? 0.f : (value - start) / (endProgress - start);
        fraction = std::clamp(fraction, 0.f, 1.f);
        const int count = Math::CeilToInt(startCount + (endCount - startCount) * fraction);
        SetValue(value, count, /*setIndicatorText=*/false);
    };
    // Two running tweens would both write the fill, so the earlier one has to go first.
    _animation.Kill();
    _animation = Tween::Value(this, start, endProgress, duration, step).Ease(Ease::OutBack).Link(Owner());
    co_await _animation.Await();
}

void CollectToWinFillbarView::UpdateShadow(float progress) const {
    if (_shadow) {
        _shadow->SetAlpha(progress > ShadowThreshold ? ShadowAlpha : 0.f);
    }
}

void CollectToWinFillbarView::OnLateUpdate() {
    if (!Math::Approximately(fillContainer->GetRect().height, _lastRectHeight)) {
        SetValue(_progress, _totalCount, /*setIndicatorText=*/true);
    }
}

} // namespace Corvel
