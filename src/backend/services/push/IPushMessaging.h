#pragma once

#include "engine/async/Task.h"
#include "engine/object/Event.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

struct FcmNotification {
    std::string Title;
    std::string TitleLocalizationKey;
    std::vector<std::string> TitleLocalizationArgs;
    std::string Body;
    std::string BodyLocalizationKey;
    std::vector<std::string> BodyLocalizationArgs;
    std::string Badge;
    std::string ChannelId;
    std::string ClickAction;
    std::string Color;
    std::string Icon;
    std::string Sound;
    std::string Tag;
};

/// What the push service delivers.
struct FcmMessage {
    std::string MessageId;
    /// The player opened the game from it.
    bool NotificationOpened = false;
    std::map<std::string, std::string> Data;
    std::string RawData;
    std::optional<FcmNotification> Notification;
};

/// A platform's push messaging, looked for in the SDK's locator. A desktop has none.
class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;

    Event<std::string> TokenReceived;
    Event<FcmMessage> MessageReceived;

    virtual bool IsInitialized() const = 0;
    virtual Task<std::string> GetTokenAsync() = 0;
    virtual Task<> RequestPermissionAsync() = 0;
};

} // namespace Corvel::Backend
