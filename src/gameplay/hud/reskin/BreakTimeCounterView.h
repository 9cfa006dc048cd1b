#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/notifications/BreakTimePanel.h"

namespace Corvel {

class AudioManager;
class BreaktimeTimerController;
class CollectToWinHudView;

/// The re-skinned countdown to a break, which steps aside for the collect-to-win display.
class BreakTimeCounterView final : public Component {
public:
    /// `parent` is a place on the left edge of the screen.
    static Ref<BreakTimeCounterView> Build(Node& parent, CollectToWinHudView& collectToWin);

    void RefreshClock(int missingTime);
    void Hide(bool instantly) const { _panel.Hide(instantly); }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnBreakTimeCanceled();
    void CollectToWinChange(bool shown);

    CachedService<BreaktimeTimerController> _timer;
    CachedService<AudioManager> _audio;
    BreakTimePanel _panel;
};

} // namespace Corvel
