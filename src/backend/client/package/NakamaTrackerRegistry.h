/*
 * Declares the listener that analytics code implements and the registry that calls it. Each Notify
 * method of the registry has a Track method with the same parameters in the same order, so a new
 * event needs both, and every implementation must then define it. The registry shares ownership of
 * its trackers and offers no way to take one out again.
 */
#pragma once

#include "backend/client/records/NakamaLoginType.h"
#include "engine/object/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// Hears of sign-ins and links, for analytics.
class INakamaEventTracker {
public:
    virtual ~INakamaEventTracker() = default;
    virtual void TrackAuthStarted(NakamaLoginType authType, bool isFirstLaunch) = 0;
    virtual void TrackAuthSuccess(NakamaLoginType authType, int durationMs, const std::string& userId,
                                  bool isNewUser) = 0;
    virtual void TrackNakamaUserIdReceived(const std::string& serverUserId, NakamaLoginType authType,
                                           bool isNewUser) = 0;
    virtual void TrackAuthFailed(NakamaLoginType authType, const std::string& errorCode,
                                 const std::string& errorMessage, int retryCount) = 0;
    virtual void TrackAccountLinkSuccess(NakamaLoginType authType) = 0;
    virtual void TrackAccountLinkFailed(NakamaLoginType authType) = 0;
};

/// Passes each of those on to every tracker. The failure of one is logged and stops no other.
class NakamaTrackerRegistry final : public Object {
public:
    // The pointer must not be null, since every notification dereferences it. Duplicates are not
    // filtered: a tracker added twice hears each event twice.
    void Add(std::shared_ptr<INakamaEventTracker> tracker) { _trackers.push_back(std::move(tracker)); }

    void NotifyAuthStarted(NakamaLoginType authType, bool isFirstLaunch) const;
    void NotifyAuthSuccess(NakamaLoginType authType, int durationMs, const std::string& userId, bool isNewUser) const;
    void NotifyNakamaUserIdReceived(const std::string& serverUserId, NakamaLoginType authType, bool isNewUser) const;
    void NotifyAuthFailed(NakamaLoginType authType, const std::string& errorCode, const std::string& errorMessage,
                          int retryCount) const;
    void NotifyAccountLinkSuccess(NakamaLoginType authType) const;
    void NotifyAccountLinkFailed(NakamaLoginType authType) const;

private:
    // In order of adding, which is also the order of notification.
    std::vector<std::shared_ptr<INakamaEventTracker>> _trackers;
};

} // namespace Corvel::Backend
