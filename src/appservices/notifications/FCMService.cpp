/*
 * Sets up push messaging once notifications are allowed, and sorts the messages that arrive. Setup
 * runs through StartInit, at once or when the permission is granted, to Init, which subscribes to
 * the backend's push service after Firebase has started. An opened message is kept under its
 * action and raised, so that a handler that is not listening yet can still fetch it with
 * TryPeekPending and then drop it with ConsumePending. One that arrives while the game is open is
 * only raised. Acknowledgements go to the backend in tasks that nobody waits for.
 */
#include "appservices/notifications/FCMService.h"

#include "appservices/notifications/NotificationPermissionService.h"
#include "appservices/notifications/NotificationPlatform.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "backend/services/push/FcmService.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/DateTime.h"
#include "sdk/analytics/TrackingHelper.h"
#include "sdk/crash/FirebaseInitializer.h"
#include "social/session/NakamaService.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr int HighImportance = 4;
constexpr int PrivateOnLockScreen = 0;

// A message without an action has no handler to go to, so it gives nothing. Otherwise the whole
// map is copied, the action's own entry included.
std::optional<PushMessage> ToPushMessage(const std::map<std::string, std::string>& data) {
    const auto action = data.find(std::string(FCMService::ActionKey));
    if (action == data.end()) {
        return std::nullopt;
    }
    return PushMessage(action->second, PushMessage::DataMap(data.begin(), data.end()));
}

} // namespace

void FCMService::OnServiceInitialize() {
    // Registered whether or not notifications are allowed yet.
    RegisterAndroidDefaultChannel();
    if (_permissionService->HasAuthorization()) {
        StartInit();
        return;
    }
    _permissionService->OnAuthorizationGranted.Subscribe(this, &FCMService::HandleAuthorizationGranted);
}

void FCMService::OnDispose() {
    if (const auto& permission = _permissionService.TryGet()) {
        permission->OnAuthorizationGranted.Unsubscribe(this, &FCMService::HandleAuthorizationGranted);
    }
    if (_fcmService) {
        // The handlers are removed while the pointer is still held; others may share the backend's
        // service and keep it alive after the reset.
        _fcmService->MessageReceived.UnsubscribeAll(this);
        _fcmService.reset();
    }
}

void FCMService::RegisterAndroidDefaultChannel() {
    NotificationPlatform::Get().RegisterChannel({.Id = std::string(AndroidDefaultChannelId),
                                                 .Name = "Vandor Notifications",
                                                 .Description = "Party invites and game updates",
                                                 .Importance = HighImportance,
                                                 .ShowsBadge = false,
                                                 .EnablesLights = false,
                                                 .EnablesVibration = false,
                                                 .LockScreenVisibility = PrivateOnLockScreen});
}

void FCMService::HandleAuthorizationGranted() {
    _permissionService->OnAuthorizationGranted.Unsubscribe(this, &FCMService::HandleAuthorizationGranted);
    StartInit();
}

void FCMService::StartInit() {
    // The first call sees false and goes on; any later one sees true and returns. Nothing here
    // sets the flag back, so a failed start is not tried again.
    if (std::exchange(_isInitStarted, true)) {
        return;
    }
    Sdk::FirebaseInitializer::Subscribe(WhileAlive(this, [this](bool isSuccess) { Init(isSuccess).Forget(); }));
}

Task<> FCMService::Init(bool isSuccess) {
    if (!isSuccess) {
        VandorLogger::LogWarning("[FCMService] The push platform failed to start; push setup is skipped",
                                 LogCategory::Nakama);
        co_return;
    }
    _fcmService = Backend::CorvelNakamaPackage::TryGet<Backend::FcmService>();
    if (!_fcmService) {
        VandorLogger::LogWarning("[FCMService] The backend's push service is not registered; push setup is skipped",
                                 LogCategory::Nakama);
        co_return;
    }
    // Subscribed before the permission is requested, so that a message arriving during that wait
    // is not missed. A failed request is only logged, and the subscription stays.
    _fcmService->MessageReceived.Subscribe(this, &FCMService::OnMessageReceived);
    // The backend's service holds no reference to this one, so it must not outlive it while it answers.
    const std::shared_ptr<Backend::FcmService> push = _fcmService;
    const Backend::FcmResult permission = co_await push->RequestPermissionAsync();
    if (permission.IsFailure() && permission.GetError().Code == Backend::FcmError::Disabled) {
        // How a desktop build ships: there is no push messaging to set up, and nothing went wrong.
        VandorLogger::Log("[FCMService] Push messaging is off in this build; push setup is skipped",
                          LogCategory::Nakama);
    } else if (permission.IsFailure()) {
        VandorLogger::LogWarning(
            fmt::format("[FCMService] RequestPermissionAsync failed: {}", permission.GetError().ToString()),
            LogCategory::Nakama);
    }
    co_await TryHandleIosColdStartNotification();
}

Task<> FCMService::TryHandleIosColdStartNotification() {
    // A tapped message reaches Android builds through the message event like any other.
    co_return;
}

void FCMService::OnMessageReceived(const Backend::FcmMessage& message) {
    // Opened messages may come from the backend or straight from DesktopNotificationRelay, which
    // calls this method itself.
    if (message.NotificationOpened) {
        ProcessMessageData(message.MessageId, message.Data);
        return;
    }
    if (!message.MessageId.empty()) {
        SendMessageConsumedToNakama(message.MessageId, Backend::FcmConsumptionType::AppAlreadyOpen).Forget();
    }
    const std::optional<PushMessage> pushMessage = ToPushMessage(message.Data);
    // Without a subscriber the message ends here: unlike an opened one, it is not kept for later.
    if (pushMessage && OnForegroundPushReceived.HasSubscribers()) {
        OnForegroundPushReceived.Raise(*pushMessage);
    }
}

void FCMService::ProcessMessageData(const std::string& messageId, const std::map<std::string, std::string>& data) {
    // Acknowledged before the action is looked for, so a click on a message without one still
    // counts.
    if (!messageId.empty()) {
        SendMessageConsumedToNakama(messageId, Backend::FcmConsumptionType::Clicked).Forget();
    }
    const std::optional<PushMessage> message = ToPushMessage(data);
    if (!message) {
        return;
    }
    TrackingHelper::TrackPushNotificationOpened(message->Action);
    // One message is kept for each action, the latest: after two party invites, only the second
    // one's room is left. It is stored before the event is raised, so that a subscriber can
    // already consume it.
    _pendingMessages.insert_or_assign(message->Action, *message);
    OnPushReceived.Raise(*message);
}

// Copies the message out and leaves it pending, so repeated calls find it until ConsumePending is
// called. When nothing is found, the caller's message stays as it was.
bool FCMService::TryPeekPending(std::string_view action, PushMessage& message) const {
    const auto found = _pendingMessages.find(action);
    if (found == _pendingMessages.end()) {
        return false;
    }
    message = found->second;
    return true;
}

void FCMService::ConsumePending(std::string_view action) {
    if (const auto found = _pendingMessages.find(action); found != _pendingMessages.end()) {
        _pendingMessages.erase(found);
    }
}

// The parameters are taken by value because the task is not awaited and outlives the strings of
// its caller.
Task<> FCMService::SendMessageConsumedToNakama(std::string messageId, Backend::FcmConsumptionType consumptionType) {
    // Read before the wait below, so that the backend learns when the message was opened and not
    // when the session became ready.
    const std::int64_t openedUnix = DateTime::UtcNow().ToUnixSeconds();
    const CancellationToken token = LifetimeToken();
    co_await WaitUntil([this] { return _nakamaService.TryGet() && _nakamaService->IsReady(); }, token);
    // A message may be acknowledged before Init has set the member, so the package is asked
    // directly. If it has no push service either, the acknowledgement is dropped.
    const std::shared_ptr<Backend::FcmService> push =
        _fcmService ? _fcmService : Backend::CorvelNakamaPackage::TryGet<Backend::FcmService>();
    if (!push) {
        co_return;
    }
    const Backend::FcmResult result =
        co_await push->NotificationConsumed(messageId, openedUnix, consumptionType, token);
    // Nobody awaits an acknowledgement, so a failure ends here, once logged; nothing is retried.
    if (result.IsFailure() && result.GetError().Code != Backend::FcmError::Cancelled) {
        VandorLogger::LogError("[FCMService] SendMessageConsumedToNakama exception: " + result.GetError().ToString(),
                               LogCategory::Nakama);
    }
}

} // namespace Corvel
