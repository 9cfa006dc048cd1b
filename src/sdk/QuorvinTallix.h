#pragma once

#include "sdk/remoteconfig/DravelManager.h"

#include <functional>
#include <string_view>

namespace Corvel::Sdk {

/// How the publisher SDK's start-up ended.
struct QuorvinTallixInitResult {};

/// The game's way into the publisher SDK.
// TODO(sdk): start-up, crash reporting, ads and analytics
class QuorvinTallix {
public:
    /// Calls back at once when the start-up has already finished.
    static void SubscribeOnInitFinishedEvent(const std::function<void(const QuorvinTallixInitResult&)>& callback) {
        callback({});
    }

    template <class T>
    static T GetItemOrDefault(std::string_view className) {
        return DravelManager::GetItemOrDefault<T>(className);
    }

    static void SetCrashReportingUserId(std::string_view) {}
    static void LogCrashReportingMessage(std::string_view) {}
};

} // namespace Corvel::Sdk
