#pragma once

#include "engine/data/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The system's answer on whether the game may post notifications.
enum class OsNotificationPermission {
    NotRequested = 0,
    Allowed = 1,
    Denied = 2,
    DeniedDontAskAgain = 3,
    RequestPending = 4,
    NotificationsBlockedForApp = 5,
};

/// A system channel through which notifications are shown. Importance runs from None 0 over Low 2 and Default 3 to
/// High 4.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 3;
    bool ShowsBadge = true;
    bool EnablesLights = true;
    bool EnablesVibration = true;
    /// Public 1, Private 0, Secret -1.
    int LockScreenVisibility = 1;
};

/// One notification that the system shows at its time, unless the game is cancelled first.
struct ScheduledNotification {
    int Id = 0;
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string ChannelId;
    DateTime FireTime;
};

/// A request for the permission: the system asks the player, and the status stays RequestPending until the answer.
class INotificationPermissionRequest {
public:
    virtual ~INotificationPermissionRequest() = default;
    virtual OsNotificationPermission Status() const = 0;
};

/// A notification shown now, for something that happened while the player looked elsewhere.
struct ShownNotification {
    int Id = 0;
    std::string Title;
    std::string Text;
};

/// The system's notification facility.
class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;

    virtual OsNotificationPermission PermissionStatus() const = 0;
    virtual std::shared_ptr<INotificationPermissionRequest> RequestPermission() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// An id that is scheduled again replaces the earlier notification.
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    /// Scheduled and shown alike.
    virtual void CancelAll() = 0;
    /// The id of the notification whose tap opened the game; nothing when it was not opened by one.
    virtual std::optional<int> OpeningNotificationId() const = 0;
    /// Shows it at once, when the player allowed notifications; `onClicked` runs on the main thread when it is clicked.
    virtual void Show(const ShownNotification& notification, std::function<void()> onClicked) = 0;
};

/// The desktop's form of the facility. A desktop asks nobody before a program posts notifications, so the game asks
/// in a dialog of its own, once, and keeps the answer in its preferences. Notifications go to the session bus's
/// notification service; reminders that fall due while the game is closed are left to per-user systemd timers, and
/// where neither is there they wait for the next start.
class DesktopNotificationPlatform final : public INotificationPlatform {
public:
    /// The launch action of a game started by a click on a reminder, and the extra that carries the reminder's id.
    static constexpr std::string_view OpenedAction = "com.quorvin.corvel.NOTIFICATION_OPENED";
    static constexpr std::string_view OpenedIdExtra = "notification_id";
    /// 1 once the player allowed notifications in the game's dialog, 2 once they declined.
    static constexpr std::string_view PermissionKey = "DesktopNotifications.Permission";

    OsNotificationPermission PermissionStatus() const override;
    std::shared_ptr<INotificationPermissionRequest> RequestPermission() override;
    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAll() override;
    std::optional<int> OpeningNotificationId() const override;
    void Show(const ShownNotification& notification, std::function<void()> onClicked) override;

    const std::vector<NotificationChannel>& Channels() const { return _channels; }
    /// In the order of their ids.
    const std::vector<ScheduledNotification>& Scheduled() const { return _scheduled; }

private:
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _scheduled;
};

/// Where the game reaches the facility. It is the desktop's form until a test puts another in its place.
class NotificationPlatform {
public:
    static INotificationPlatform& Get();
    /// For tests. Null puts the desktop's form back.
    static void Set(std::shared_ptr<INotificationPlatform> platform);
};

} // namespace Corvel
