#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"
#include "engine/data/TimeSpan.h"

#include <functional>
#include <optional>
#include <string>

namespace Corvel {

class ITimeController;
class NotificationPermissionService;
struct LocalNotificationConfig;

/// Schedules the reminders that the phone shows when the player stays away, again at every start, so that they fire
/// only after the last launch. It also tells whether one of them opened the game, and asks for the permission at the
/// moments its callers choose. A click on a reminder while the game runs brings it the same news as a start from one.
class LocalNotificationManager final : public AsyncService, public IDebuggable {
public:
    static constexpr std::string_view ChannelId = "channel_id";
    static constexpr std::string_view SmallIcon = "small_icon";
    static constexpr int FirstNotificationId = 200;

    void OnServiceInitialize() override;
    void OnDispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool HasNotificationAuthorization() const;
    bool CanAskForNotificationAuthorization() const;
    /// The id of the notification that opened the game, in decimal.
    std::optional<std::string> AppWasOpenFromNotification() const;

    void CancelPendingNotifications() const;
    void ScheduleNotificationsFromConfig() const;
    /// A delay override of 0 keeps the configured delay.
    void ScheduleNotificationFromConfig(const LocalNotificationConfig& config, int index, int delayOverride) const;
    /// Only while the feature is enabled and the permission granted.
    void ScheduleNotification(const std::string& title, const std::string& body, TimeSpan delay, int id) const;

    void TryRequestAuthorization(std::function<void()> onAuthorizationGranted);
    /// Asks for the permission first when that is due, and in any case runs the continuation after.
    void RunAfterAuthorizationPromptIfNeeded(std::function<void()> continuation);

    int DebugIndex = 0;
    int DebugDelayInMinutes = 5;

private:
    void TrackOpening();
    int ClampedDebugIndex() const;
    void ScheduleDebugNotification();

    CachedService<NotificationPermissionService> _permissionService;
    CachedService<ITimeController> _time;
};

} // namespace Corvel
