#pragma once

#include "features/FeatureConfig.h"

#include <string>

namespace Corvel {

/// The remote configuration of the reminders that the phone shows after the player has been away a while. The three
/// lists go together by index; only the indices present in all three are scheduled.
struct LocalNotificationConfig : GatedFeatureConfig {
    static constexpr int ReminderCount = 10;

    LocalNotificationConfig() {
        IsEnabled = true;
        FirstTimeAppearance = 3;
    }

    FixedArray<std::string> Titles =
        FixedArray<std::string>(ReminderCount, std::string("EventNotifications/ln_reward_title"));
    FixedArray<std::string> Bodies =
        FixedArray<std::string>(ReminderCount, std::string("EventNotifications/ln_reward_body"));
    /// 3 h, 8 h, 12 h, 19 h, then 2 to 7 days.
    FixedArray<int> DelaysInMinutes{180, 480, 720, 1140, 2880, 4320, 5760, 7200, 8640, 10080};

    CORVEL_DERIVED_FIELDS(GatedFeatureConfig, Titles, Bodies, DelaysInMinutes)
};

} // namespace Corvel
