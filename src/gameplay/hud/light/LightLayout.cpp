/*
 * Arranges parts of the light screen: counters slide in when it opens, a layout group gets extra
 * padding for the wide bar, and a notification node takes over the placement of another node. The
 * slide runs on each activation, while the other two act once, when their node wakes.
 */
#include "gameplay/hud/light/LightLayout.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/HudConditions.h"

namespace Corvel {

namespace {

constexpr float SlideSeconds = 0.4f;

bool IsLight() {
    return FeatureManager::Configuration().LightGameplayUI.IsEnabled();
}

} // namespace

// The resting place is read here and not at activation, so the target must already be laid out.
void LightCountersIntroAnimator::AddTarget(RectTransform& target, float slideDistance, float delay) {
    _targets.push_back({target, target.AnchoredPosition(), slideDistance, delay});
}

void LightCountersIntroAnimator::Activate() {
    if (!IsLight()) {
        return;
    }
    for (const auto& [rect, rest, distance, delay] : _targets) {
        // With a rest at x = 40 and a distance of 200, the counter starts at -160.
        Tween::AnchoredMoveX(*rect, rest.x, SlideSeconds).From(rest.x - distance).Delay(delay).Ease(Ease::OutCubic);
    }
}

void LightCountersIntroAnimator::Deactivate() {
    // Puts every counter back at rest, since a slide killed halfway would leave it off its place.
    for (const CounterTarget& target : _targets) {
        Tween::KillAll(target.Rect->Owner());
        target.Rect->SetAnchoredPosition(target.Rest);
    }
}

void LightCountersLayoutPaddingAdjuster::OnWake() {
    if (HudFeatures::UsesWideLightBar()) {
        Owner().Get<LayoutGroup>()->SetPadding(_widePadding);
    }
}

LightNotificationLayoutAnchor::LightNotificationLayoutAnchor(RectTransform& lightCenterAnchor)
    : _lightCenterAnchor(lightCenterAnchor) {}

void LightNotificationLayoutAnchor::OnWake() {
    if (!IsLight()) {
        return;
    }
    RectTransform& own = RectTransform::Of(Owner());
    // Anchors and pivot come first, because the anchored position is measured from them.
    own.SetAnchors(_lightCenterAnchor->AnchorMin(), _lightCenterAnchor->AnchorMax());
    own.SetPivot(_lightCenterAnchor->Pivot());
    own.SetAnchoredPosition(_lightCenterAnchor->AnchoredPosition());
}

} // namespace Corvel
