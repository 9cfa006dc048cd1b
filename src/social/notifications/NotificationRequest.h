#pragma once

#include "backend/services/game/GrpcCorvelFriendsClient.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Corvel {

enum class NotificationKind : std::uint8_t { Multiplayer, Achievement };

/// One in-app banner, as it waits in the queue. Times are seconds; `ExpireTime` is in Unix seconds.
struct NotificationRequest {
    NotificationRequest() = default;
    NotificationRequest(std::string message, float idleDuration)
        : Message(std::move(message)), IdleDuration(idleDuration) {}
    NotificationRequest(std::string message, std::string icon, int secondaryData, float idleDuration)
        : Kind(NotificationKind::Achievement),
          Message(std::move(message)),
          IdleDuration(idleDuration),
          Icon(std::move(icon)),
          SecondaryData(secondaryData) {}

    NotificationKind Kind = NotificationKind::Multiplayer;
    /// May hold markup.
    std::string Message;
    /// Whose avatar the banner shows.
    std::optional<Backend::Friend> Player;
    bool ShowPlayerStatus = false;
    bool ShowCheckmark = false;
    /// Each button shows only when it has an action. Swiping the banner away runs the cancel action.
    Action ConfirmAction;
    Action CancelAction;
    Action TapAction;
    Action PresentedAction;
    /// Runs when the banner hides without having been acted on.
    Action IgnoredAction;
    /// False once the question was answered elsewhere: the banner goes at once, queued or shown, running nothing.
    /// Empty: it stands for as long as it asks to.
    std::function<bool()> StillAsks;
    bool ShowProgress = false;
    /// Negative: until acted on.
    float IdleDuration = 0.f;
    /// Not positive: no cap.
    float MaxIdleDuration = -1.f;
    /// Not positive: never.
    std::int64_t ExpireTime = -1;
    /// The whole lifetime, for where the countdown starts; not positive: a full bar.
    float TotalTtl = -1.f;
    /// Whom the banner is about, for withdrawing it.
    std::string TargetUserId;
    /// The achievement's art.
    std::string Icon;
    int SecondaryData = 0;
};

} // namespace Corvel
