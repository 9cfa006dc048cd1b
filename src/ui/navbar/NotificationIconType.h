/*
 * Names the pictures a notification badge can wear and fetches their art, with the alert for every
 * type but ShieldBroken.
 */
#pragma once

#include "engine/art/Art.h"

namespace Corvel {

/// The picture on a badge.
enum class NotificationIconType { Default = 0, ShieldBroken = 1 };

class NotificationIconHelper {
public:
    static Ref<Sprite> GetNotificationIcon(NotificationIconType type) {
        return Art::Get(type == NotificationIconType::ShieldBroken ? "badges/shield-broken" : "badges/alert");
    }
};

} // namespace Corvel
