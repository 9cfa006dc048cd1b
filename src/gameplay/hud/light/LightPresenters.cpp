/*
 * Connects two kinds of notification to a `LightNotificationReveal` each, which does all the
 * drawing and animation. Both views offer themselves only while the light gameplay UI is enabled.
 * The clock stays up until it is told to hide, whereas the skin notice hides by itself after its
 * hold time.
 */
#include "gameplay/hud/light/LightPresenters.h"

#include "engine/text/Label.h"
#include "features/FeatureManager.h"

namespace Corvel {

namespace {

constexpr float HoldDuration = 1.5f;

} // namespace

Ref<LightBreakTimeClockView> LightBreakTimeClockView::Build(Node& parent) {
    auto& view = parent.Add<LightBreakTimeClockView>();
    view._reveal.Build(parent, "video", 280.f);
    return view;
}

bool LightBreakTimeClockView::ShouldPresent() const {
    return FeatureManager::Configuration().LightGameplayUI.IsEnabled();
}

void LightBreakTimeClockView::SetClock(std::string_view text) {
    _reveal.Text().SetText(text);
}

// The callback runs on both paths: right here for an instant hide, otherwise when the animation
// ends.
void LightBreakTimeClockView::Hide(bool instantly, Action onComplete) {
    if (instantly) {
        _reveal.Cancel();
        onComplete();
    } else {
        _reveal.Hide(std::move(onComplete));
    }
}

Ref<LightSkinNotificationView> LightSkinNotificationView::Build(Node& parent) {
    auto& view = parent.Add<LightSkinNotificationView>();
    view._reveal.Build(parent, "chest", 800.f);
    return view;
}

bool LightSkinNotificationView::ShouldPresent() const {
    return FeatureManager::Configuration().LightGameplayUI.IsEnabled();
}

void LightSkinNotificationView::Show(std::string_view description, Action onComplete) {
    // The text is set first, so the notice never appears with the words of the previous one.
    _reveal.Text().SetText(description);
    _reveal.ShowFor(HoldDuration, std::move(onComplete));
}

} // namespace Corvel
