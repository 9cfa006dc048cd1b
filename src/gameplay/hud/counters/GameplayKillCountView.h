#pragma once

#include "gameplay/hud/counters/KillCountVariantView.h"
#include "ui/widgets/variants/ActivatableVariantView.h"

namespace Corvel {

class ReskinNotificationController;

/// The place of the kill counter, whose look goes by cohort. It also tells the other texts when a kill is announced.
class GameplayKillCountView final : public ActivatableVariantView<KillCountVariantView> {
public:
    /// The notifications, if there are any, wait during an announcement.
    explicit GameplayKillCountView(Handle<ReskinNotificationController> notifications)
        : _notificationController(std::move(notifications)) {}

    static bool KillToastOngoing();
    /// Answers the toast's generation.
    static int BeginKillToast();
    /// False when a newer toast has begun, or all were cleared.
    static bool TryCompleteKillToast(int generation);
    static void ClearKillToastState();

private:
    void OnReady(KillCountVariantView& variant) override { variant.Configure(_notificationController); }

    Handle<ReskinNotificationController> _notificationController;
};

} // namespace Corvel
