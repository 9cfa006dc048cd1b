#pragma once

#include "appservices/notifications/PushMessage.h"
#include "core/async/AsyncService.h"
#include "core/services/CachedService.h"
#include "engine/object/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel {

namespace Backend {
class FcmService;
enum class FcmConsumptionType;
struct FcmMessage;
} // namespace Backend

class NakamaService;
class NotificationPermissionService;

/// The game's end of push messages. It starts the backend's push reception once the player allows notifications,
/// acknowledges every message, and keeps a tapped one pending, by its action, until a handler has acted on it.
class FCMService final : public AsyncService {
public:
    static constexpr std::string_view ActionKey = "action";
    static constexpr std::string_view AndroidDefaultChannelId = "corvel_fcm_high";

    /// A tapped message was stored as pending.
    Event<PushMessage> OnPushReceived;
    /// A message came while the game was open. It is not kept.
    Event<PushMessage> OnForegroundPushReceived;

    void OnServiceInitialize() override;

    /// It stays pending.
    bool TryPeekPending(std::string_view action, PushMessage& message) const;
    void ConsumePending(std::string_view action);
    bool IsInitStarted() const { return _isInitStarted; }
    /// Where the backend's push service delivers, on the main thread.
    void OnMessageReceived(const Backend::FcmMessage& message);

private:
    void OnDispose() override;
    static void RegisterAndroidDefaultChannel();
    void HandleAuthorizationGranted();
    void StartInit();
    Task<> Init(bool isSuccess);
    static Task<> TryHandleIosColdStartNotification();
    void ProcessMessageData(const std::string& messageId, const std::map<std::string, std::string>& data);
    Task<> SendMessageConsumedToNakama(std::string messageId, Backend::FcmConsumptionType consumptionType);

    CachedService<NakamaService> _nakamaService;
    CachedService<NotificationPermissionService> _permissionService;
    std::shared_ptr<Backend::FcmService> _fcmService;
    bool _isInitStarted = false;
    std::map<std::string, PushMessage, std::less<>> _pendingMessages;
};

} // namespace Corvel
