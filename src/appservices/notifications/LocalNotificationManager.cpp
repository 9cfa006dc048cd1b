/*
 * Replaces the phone's pending reminders at each start and reports when one of them opened the
 * game. Start-up registers the channel, tracks the opening, cancels what earlier launches left and
 * schedules the configured list if the feature and the permission allow it. Scheduling narrows
 * down to ScheduleNotification, which checks both conditions again and hands the reminder to
 * NotificationPlatform. Permission questions go to NotificationPermissionService, and a grant won
 * through RunAfterAuthorizationPromptIfNeeded schedules the list at once. The debugger menu uses
 * the same path for a single test reminder.
 */
#include "appservices/notifications/LocalNotificationManager.h"

#include "appservices/notifications/LocalNotificationConfig.h"
#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/time/ITimeController.h"
#include "engine/platform/LaunchIntent.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "sdk/analytics/AnalyticsHelper.h"
#include "sdk/analytics/TrackingHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr int HighImportance = 4;

const Feature<LocalNotificationConfig>& TheFeature() {
    return FeatureManager::Configuration().LocalNotification;
}

const LocalNotificationConfig& Config() {
    return TheFeature().Config();
}

// The shortest list decides: with 10 titles, 10 bodies and 8 delays the result is 8, and indices 8
// and 9 are never read from the delays.
int ReminderCount(const LocalNotificationConfig& config) {
    return static_cast<int>(std::min({config.Titles.size(), config.Bodies.size(), config.DelaysInMinutes.size()}));
}

// Texts stay in reading order here: whoever draws them applies the bidi rules.
std::string TranslateOrTerm(const std::string& term) {
    // A term without a translation is shown as it stands, so the configuration may also carry
    // plain text.
    return Localization::TryTranslate(term).value_or(term);
}

} // namespace

void LocalNotificationManager::OnServiceInitialize() {
    // The channel comes first because each reminder scheduled below names it by this id.
    NotificationPlatform::Get().RegisterChannel({.Id = std::string(ChannelId),
                                                 .Name = "Default Channel",
                                                 .Description = "Generic notifications",
                                                 .Importance = HighImportance});
    // The direct call covers the launch that has already happened; the subscription covers intents
    // that arrive while the game runs.
    TrackOpening();
    LaunchIntent::Arrived().Subscribe(this, &LocalNotificationManager::TrackOpening);
    // This comes before the configuration check, so switching the feature off remotely also
    // removes the reminders of earlier launches.
    CancelPendingNotifications();
    if (!Config().IsEnabled) {
        return;
    }
    // The debugger menu below needs just the configuration's own flag; the reminders also need the
    // feature to be enabled and the permission granted.
    if (TheFeature().IsEnabled() && HasNotificationAuthorization()) {
        ScheduleNotificationsFromConfig();
    }
    VandorDebugger::TryAdd(this, "Local Notifications", 1);
}

void LocalNotificationManager::OnDispose() {
    LaunchIntent::Arrived().Unsubscribe(this, &LocalNotificationManager::TrackOpening);
}

void LocalNotificationManager::TrackOpening() {
    // Reminder 203 is tracked as the click "notification_203". A start by other means has no id
    // and sends nothing.
    if (const auto id = AppWasOpenFromNotification(); id && !id->empty()) {
        TrackingHelper::TrackPushNotificationOpened("LocalNotification");
        TrackingHelper::TrackClick("notification_" + *id);
    }
}

bool LocalNotificationManager::HasNotificationAuthorization() const {
    return _permissionService->HasAuthorization();
}

bool LocalNotificationManager::CanAskForNotificationAuthorization() const {
    return _permissionService->CanAskForAuthorization();
}

std::optional<std::string> LocalNotificationManager::AppWasOpenFromNotification() const {
    const std::optional<int> id = NotificationPlatform::Get().OpeningNotificationId();
    return id ? std::optional(std::to_string(*id)) : std::nullopt;
}

void LocalNotificationManager::CancelPendingNotifications() const {
    NotificationPlatform::Get().CancelAll();
}

void LocalNotificationManager::ScheduleNotificationsFromConfig() const {
    const LocalNotificationConfig& config = Config();
    // The loop follows the titles alone; the range check in ScheduleNotificationFromConfig skips
    // an index that the bodies or delays lack.
    for (int index = 0; index < std::ssize(config.Titles); ++index) {
        ScheduleNotificationFromConfig(config, index, 0);
    }
}

void LocalNotificationManager::ScheduleNotificationFromConfig(const LocalNotificationConfig& config, int index,
                                                              int delayOverride) const {
    if (index < 0 || index >= ReminderCount(config)) {
        return;
    }
    // With the default lists, index 2 and no override give 720 minutes and id 202. The id depends
    // on the index alone, so an index always maps to the same reminder.
    const int minutes = delayOverride != 0 ? delayOverride : config.DelaysInMinutes[index];
    ScheduleNotification(TranslateOrTerm(config.Titles[index]), TranslateOrTerm(config.Bodies[index]),
                         TimeSpan::FromMinutes(minutes), FirstNotificationId + index);
}

void LocalNotificationManager::ScheduleNotification(const std::string& title, const std::string& body, TimeSpan delay,
                                                    int id) const {
    // Checked here as well as by callers, so the debug button and the callbacks that run after a
    // prompt obey the same conditions.
    if (!TheFeature().IsEnabled() || !HasNotificationAuthorization()) {
        return;
    }
    NotificationPlatform::Get().Schedule({.Id = id,
                                          .Title = title,
                                          .Text = body,
                                          .SmallIcon = std::string(SmallIcon),
                                          .ChannelId = std::string(ChannelId),
                                          .FireTime = _time->LocalNow() + delay});
}

void LocalNotificationManager::TryRequestAuthorization(std::function<void()> onAuthorizationGranted) {
    // The callback runs at once if permission is already held, and not at all after a refusal. It
    // captures this, hence the tie to the manager's lifetime.
    _permissionService->TryRequestAuthorization(WhileAlive(this,
                                                           [this, granted = std::move(onAuthorizationGranted)] {
                                                               if (granted) {
                                                                   granted();
                                                               }
                                                               VandorDebugger::TryRefresh(this);
                                                           }),
                                                {});
}

void LocalNotificationManager::RunAfterAuthorizationPromptIfNeeded(std::function<void()> continuation) {
    const LocalNotificationConfig& config = Config();
    // With the default threshold of 3, a player with 2 games goes straight to the continuation,
    // and one with 3 is asked first. A stored refusal also leads straight to the continuation.
    if (config.IsEnabled && !HasNotificationAuthorization() && CanAskForNotificationAuthorization() &&
        AnalyticsHelper::GetGameCount() >= config.FirstTimeAppearance) {
        _permissionService->TryRequestAuthorization(
            WhileAlive(this, [this] { ScheduleNotificationsFromConfig(); }),
            [handle = Handle<LocalNotificationManager>(this), continuation = std::move(continuation)] {
                if (continuation) {
                    continuation();
                }
                if (handle) {
                    VandorDebugger::TryRefresh(handle);
                }
            });
        return;
    }
    if (continuation) {
        continuation();
    }
}

int LocalNotificationManager::ClampedDebugIndex() const {
    // With 10 titles, 12 becomes 9 and -3 becomes 0. For an empty list the inner max keeps the
    // upper bound at 0, as std::clamp needs a bound not below the lower one; the scheduling method
    // then rejects index 0.
    return std::clamp(DebugIndex, 0, std::max(0, static_cast<int>(Config().Titles.size()) - 1));
}

void LocalNotificationManager::ScheduleDebugNotification() {
    // This removes the regular reminders too, leaving the test one alone until the list is next
    // scheduled.
    CancelPendingNotifications();
    // Both values are copied before a possible prompt, so turning the spinners while it is open
    // does not change the reminder. A delay of 0 falls back to the configured one.
    const int index = ClampedDebugIndex();
    const int delay = DebugDelayInMinutes;
    if (HasNotificationAuthorization()) {
        ScheduleNotificationFromConfig(Config(), index, delay);
        return;
    }
    TryRequestAuthorization([this, index, delay] { ScheduleNotificationFromConfig(Config(), index, delay); });
}

void LocalNotificationManager::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Notifications Authorization",
                     [this] { return std::string(HasNotificationAuthorization() ? "True" : "False"); });
    group.SpinnerField(
        "Index", ClampedDebugIndex(),
        [this](int value) {
            // The raw value is stored first because ClampedDebugIndex reads the field; the second
            // assignment brings it into range.
            DebugIndex = value;
            DebugIndex = ClampedDebugIndex();
        },
        [this] { return ClampedDebugIndex(); });
    group.SpinnerField(
        "Delay In Minutes", DebugDelayInMinutes, [this](int value) { DebugDelayInMinutes = value; },
        [this] { return DebugDelayInMinutes; });
    group.ButtonField("Schedule Notification", [this] { ScheduleDebugNotification(); });
}

} // namespace Corvel
