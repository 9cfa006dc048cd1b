#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/notifications/BreakTimePanel.h"
#include "gameplay/match/notifications/GameplayNotificationView.h"

#include <string_view>

namespace Corvel {

class AudioManager;
class BreaktimeTimerController;

/// Another way to show the countdown to a break.
class BreakTimeClockPresenter : public Component {
public:
    virtual bool ShouldPresent() const = 0;
    virtual void Show() = 0;
    virtual void SetClock(std::string_view text) = 0;
    virtual void Hide(bool instantly, Action onComplete) = 0;
    /// Hides at once, without calling back.
    virtual void Cancel() = 0;
};

/// Counts down the last seconds before the break in a match.
class BreakTimeClockView final : public GameplayNotificationView {
public:
    /// `parent` is a place on the left edge of the screen.
    static Ref<BreakTimeClockView> Build(Node& parent);

    void Activate() override;
    void Deactivate() override;
    void Play() override;
    void RefreshClock(int missingTime);
    void Hide(bool instantly);

private:
    void OnBreakTimeCanceled();

    CachedService<BreaktimeTimerController> _timer;
    CachedService<AudioManager> _audio;
    BreakTimePanel _panel;
    Handle<BreakTimeClockPresenter> _altPresenter;
    bool _shown = false;
};

} // namespace Corvel
