/*
 * Turns each notification into one call on every registered tracker, in the order in which they
 * were added. The Notify methods differ only in the tracker method, the log category and the
 * arguments that they hand to FanOut, which does the looping and the catching. They run in the
 * caller's thread and return when the last tracker has.
 */
#include "backend/client/package/NakamaTrackerRegistry.h"

#include "backend/client/package/NakamaLogger.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Backend {
namespace {

using Tracker = INakamaEventTracker;

// The list is taken by value: a tracker that adds another while it is being notified changes the
// registry's vector, not the one walked here, and the copied pointers keep each tracker alive
// until the loop ends. The newcomer hears from the next notification on.
template <class Operation, class... Args>
void FanOut(std::vector<std::shared_ptr<Tracker>> trackers, const Sdk::LogCategory& log, std::string_view name,
            Operation operation, const Args&... args) {
    for (const auto& tracker : trackers) {
        try {
            // The arguments go on as const references and are not forwarded, since the next
            // tracker needs them unchanged. The member pointer still calls the override of the
            // tracker's own class.
            std::invoke(operation, *tracker, args...);
        } catch (const std::exception&) {
            // The name is the only thing in this message that tells which event failed, so it has
            // to match the method passed beside it.
            log.Exception(std::current_exception(), fmt::format("NakamaEventTracker failed on {}", name));
        }
    }
}

} // namespace

void NakamaTrackerRegistry::NotifyAuthStarted(NakamaLoginType authType, bool isFirstLaunch) const {
    FanOut(_trackers, NakamaLogger::Auth(), "TrackAuthStarted", &Tracker::TrackAuthStarted, authType, isFirstLaunch);
}

void NakamaTrackerRegistry::NotifyAuthSuccess(NakamaLoginType authType, int durationMs, const std::string& userId,
                                              bool isNewUser) const {
    FanOut(_trackers, NakamaLogger::Auth(), "TrackAuthSuccess", &Tracker::TrackAuthSuccess, authType, durationMs,
           userId, isNewUser);
}

void NakamaTrackerRegistry::NotifyNakamaUserIdReceived(const std::string& serverUserId, NakamaLoginType authType,
                                                       bool isNewUser) const {
    FanOut(_trackers, NakamaLogger::Auth(), "TrackNakamaUserIdReceived", &Tracker::TrackNakamaUserIdReceived,
           serverUserId, authType, isNewUser);
}

void NakamaTrackerRegistry::NotifyAuthFailed(NakamaLoginType authType, const std::string& errorCode,
                                             const std::string& errorMessage, int retryCount) const {
    FanOut(_trackers, NakamaLogger::Auth(), "TrackAuthFailed", &Tracker::TrackAuthFailed, authType, errorCode,
           errorMessage, retryCount);
}

// Links are logged under their own category, apart from the sign-ins above.
void NakamaTrackerRegistry::NotifyAccountLinkSuccess(NakamaLoginType authType) const {
    FanOut(_trackers, NakamaLogger::Linking(), "TrackAccountLinkSuccess", &Tracker::TrackAccountLinkSuccess, authType);
}

void NakamaTrackerRegistry::NotifyAccountLinkFailed(NakamaLoginType authType) const {
    FanOut(_trackers, NakamaLogger::Linking(), "TrackAccountLinkFailed", &Tracker::TrackAccountLinkFailed, authType);
}

} // namespace Corvel::Backend
