/*
 * Provides the notification platform in use, with a desktop one as the default. The desktop
 * platform keeps the player's answer in the preferences, asks for it through a game dialog and
 * shows nothing without it. Scheduled reminders go into a list ordered by id and, with permission,
 * to ReminderTimers. A reminder that opened the game is recognised from the launch intent.
 */
#include "appservices/notifications/NotificationPlatform.h"

#include "appservices/notifications/ReminderTimers.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Preferences.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/platform/desktop/DesktopNotifications.h"
#include "engine/runtime/Engine.h"
#include "engine/text/Localization.h"
#include "ui/widgets/ModalDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace Corvel {

namespace {

// Used when the player has already answered: the status is final from the start, so a caller
// polling it stops at the first look.
class AnsweredRequest final : public INotificationPermissionRequest {
public:
    explicit AnsweredRequest(OsNotificationPermission status) : _status(status) {}
    OsNotificationPermission Status() const override { return _status; }

private:
    OsNotificationPermission _status;
};

/// The game's own dialog stands in for the system's prompt; it is pending until the player chooses.
class PromptRequest final : public INotificationPermissionRequest {
public:
    OsNotificationPermission Status() const override { return _status; }
    void Answer(OsNotificationPermission status) { _status = status; }

private:
    OsNotificationPermission _status = OsNotificationPermission::RequestPending;
};

// Both answers differ from 0, and PermissionStatus reads any other stored value as not yet
// requested.
constexpr int AllowedAnswer = 1;
constexpr int DeclinedAnswer = 2;

std::shared_ptr<INotificationPlatform>& Current() {
    static std::shared_ptr<INotificationPlatform> platform;
    if (!platform) {
        platform = std::make_shared<DesktopNotificationPlatform>();
        // The platform is released at engine shutdown instead of during static destruction. Set
        // also goes through this function, so a platform put in its place is released by the same
        // hook.
        Engine::AtShutdown([] { platform.reset(); });
    }
    return platform;
}

void Remember(std::shared_ptr<PromptRequest> request, bool isAllowed) {
    // The answer is stored before the request reports it, so whoever is polling finds
    // PermissionStatus in agreement.
    Preferences::SetInt(DesktopNotificationPlatform::PermissionKey, isAllowed ? AllowedAnswer : DeclinedAnswer);
    Preferences::SaveInBackground();
    request->Answer(isAllowed ? OsNotificationPermission::Allowed : OsNotificationPermission::Denied);
}

ModalDialogSpec DescribePrompt(const std::shared_ptr<PromptRequest>& request) {
    return {.Title = Localization::TranslateOr("notification_permission_title", "Stay in the loop?"),
            .Message = Localization::TranslateOr("notification_permission_message",
                                                 "Corvel can tell you when a reward is waiting, a friend adds you or "
                                                 "a party invites you."),
            .Choices = {{"Deny", Localization::TranslateOr("notification_permission_deny", "Don't allow"),
                         [request] { Remember(request, false); }},
                        {"Allow", Localization::TranslateOr("notification_permission_allow", "Allow"),
                         [request] { Remember(request, true); }}}};
}

// The trusted clock may differ from the machine's, so the timer keeps the delay rather than the time itself.
std::chrono::system_clock::time_point MachineTime(const DateTime& fireTime) {
    // A tick is 100 ns, 10,000,000 to the second. A fire time of 13:00 against a DateTime::Now()
    // of 10:00 is 3 hours, or 108,000,000,000 ticks; if the machine's clock says 10:20, the timer
    // is set for 13:20 on it.
    const std::int64_t ticks = fireTime.Ticks() - DateTime::Now().Ticks();
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(ticks));
}

} // namespace

OsNotificationPermission DesktopNotificationPlatform::PermissionStatus() const {
    switch (Preferences::GetInt(PermissionKey)) {
    case AllowedAnswer:
        return OsNotificationPermission::Allowed;
    case DeclinedAnswer:
        return OsNotificationPermission::Denied;
    default:
        return OsNotificationPermission::NotRequested;
    }
}

std::shared_ptr<INotificationPermissionRequest> DesktopNotificationPlatform::RequestPermission() {
    // A stored answer is returned without a dialog, so the player is not asked twice. While a
    // dialog is open the status is still NotRequested, so callers keep to one request at a time,
    // as NotificationPermissionService does with its flag.
    if (const OsNotificationPermission status = PermissionStatus(); status != OsNotificationPermission::NotRequested) {
        return std::make_shared<AnsweredRequest>(status);
    }
    auto request = std::make_shared<PromptRequest>();
    ModalDialog::Show(DescribePrompt(request));
    return request;
}

void DesktopNotificationPlatform::RegisterChannel(const NotificationChannel& channel) {
    // Registering an id again replaces the earlier channel instead of adding a second one.
    std::erase_if(_channels, [&](const NotificationChannel& known) { return known.Id == channel.Id; });
    _channels.push_back(channel);
}

void DesktopNotificationPlatform::Schedule(const ScheduledNotification& notification) {
    // Removing the same id first makes a repeat replace the earlier entry. Inserting at the upper
    // bound keeps the list sorted, which the search itself depends on: with 200 and 203 held, 201
    // goes between them.
    std::erase_if(_scheduled, [&](const ScheduledNotification& known) { return known.Id == notification.Id; });
    const auto place = std::ranges::upper_bound(_scheduled, notification.Id, {}, &ScheduledNotification::Id);
    _scheduled.insert(place, notification);
    VandorLogger::LogVerbose(fmt::format("Notification {} scheduled for {}: {}", notification.Id,
                                         notification.FireTime.ToString(), notification.Title));
    // Without permission the reminder is just listed. A later grant does not set its timer, so the
    // caller has to schedule again after one.
    if (PermissionStatus() == OsNotificationPermission::Allowed) {
        ReminderTimers::Schedule(notification, MachineTime(notification.FireTime));
    }
}

// Clears the list, the notifications on display and the timers together, so no reminder fires
// after its entry is gone.
void DesktopNotificationPlatform::CancelAll() {
    _scheduled.clear();
    DesktopNotifications::CloseAll();
    ReminderTimers::RemoveAll();
}

std::optional<int> DesktopNotificationPlatform::OpeningNotificationId() const {
    const auto intent = LaunchIntent::Current();
    if (!intent || intent->Action != OpenedAction) {
        return std::nullopt;
    }
    // A missing id reads as -1 and gives no result, while 0 is a valid id.
    const int id = LaunchIntent::IntExtra(*intent, OpenedIdExtra, -1);
    return id >= 0 ? std::optional(id) : std::nullopt;
}

void DesktopNotificationPlatform::Show(const ShownNotification& notification, std::function<void()> onClicked) {
    // Without permission the notification is dropped and onClicked is never called.
    if (PermissionStatus() != OsNotificationPermission::Allowed) {
        return;
    }
    DesktopNotifications::Show({.Id = notification.Id, .Title = notification.Title, .Text = notification.Text},
                               std::move(onClicked));
}

// The reference does not own the platform: Set or the shutdown may release it, so callers fetch it
// anew for each use.
INotificationPlatform& NotificationPlatform::Get() {
    return *Current();
}

void NotificationPlatform::Set(std::shared_ptr<INotificationPlatform> platform) {
    // Passing null brings back a fresh desktop platform, so Get has one to return afterwards.
    Current() = platform ? std::move(platform) : std::make_shared<DesktopNotificationPlatform>();
}

} // namespace Corvel
