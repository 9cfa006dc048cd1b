/*
 * Declares the light screen's versions of two notification presenters, which forward their calls
 * to a reveal of their own. Neither shares any state with the other, so both can run at the same
 * time.
 */
#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/light/LightNotificationReveal.h"
#include "gameplay/hud/notifications/BreakTimeClockView.h"
#include "gameplay/hud/notifications/GameplaySkinNotificationView.h"

#include <string_view>

namespace Corvel {

/// The countdown to a break, on the light screen.
class LightBreakTimeClockView final : public BreakTimeClockPresenter {
public:
    bool ShouldPresent() const override;
    void Show() override { _reveal.Show(); }
    void SetClock(std::string_view text) override;
    void Hide(bool instantly, Action onComplete) override;
    void Cancel() override { _reveal.Cancel(); }

    static Ref<LightBreakTimeClockView> Build(Node& parent);

private:
    // Filled by `Build`; a view added to a node in some other way has no notice to show.
    LightNotificationReveal _reveal;
};

/// The news of an unlocked skin, on the light screen.
class LightSkinNotificationView final : public GameplaySkinNotificationPresenter {
public:
    static Ref<LightSkinNotificationView> Build(Node& parent);

    bool ShouldPresent() const override;
    void Show(std::string_view description, Action onComplete) override;
    void Cancel() override { _reveal.Cancel(); }

private:
    LightNotificationReveal _reveal;
};

} // namespace Corvel
