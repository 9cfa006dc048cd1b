#include "appservices/notifications/NotificationPlatform.h"

#include "core/logging/VandorLogger.h"
#include "engine/runtime/Engine.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

class AnsweredRequest final : public INotificationPermissionRequest {
public:
    explicit AnsweredRequest(OsNotificationPermission status) : _status(status) {}
    OsNotificationPermission Status() const override { return _status; }

private:
    OsNotificationPermission _status;
};

std::shared_ptr<INotificationPlatform>& Current() {
    static std::shared_ptr<INotificationPlatform> platform;
    if (!platform) {
        platform = std::make_shared<DesktopNotificationPlatform>();
        Engine::AtShutdown([] { platform.reset(); });
    }
    return platform;
}

} // namespace

std::shared_ptr<INotificationPermissionRequest> DesktopNotificationPlatform::RequestPermission() {
    // A desktop lets every program post notifications, so there is nobody to ask.
    if (_status == OsNotificationPermission::NotRequested) {
        _status = OsNotificationPermission::Allowed;
    }
    return std::make_shared<AnsweredRequest>(_status);
}

void DesktopNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(_channels, [&](const NotificationChannel& known) { return known.Id == channel.Id; });
    _channels.push_back(channel);
}

void DesktopNotificationPlatform::Schedule(const ScheduledNotification& notification) {
    std::erase_if(_scheduled, [&](const ScheduledNotification& known) { return known.Id == notification.Id; });
    const auto place = std::ranges::upper_bound(_scheduled, notification.Id, {}, &ScheduledNotification::Id);
    _scheduled.insert(place, notification);
    VandorLogger::LogVerbose(fmt::format("Notification {} scheduled for {}: {}", notification.Id,
                                         notification.FireTime.ToString(), notification.Title));
}

INotificationPlatform& NotificationPlatform::Get() {
    return *Current();
}

void NotificationPlatform::Set(std::shared_ptr<INotificationPlatform> platform) {
    Current() = platform ? std::move(platform) : std::make_shared<DesktopNotificationPlatform>();
}

} // namespace Corvel
