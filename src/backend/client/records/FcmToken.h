/*
 * Holds a device's push token, the last action on it, and a comparable snapshot of the
 * registration that derives from its flags whether a push can be received.
 */
#pragma once

#include "backend/client/records/MobilePlatform.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Corvel::Backend {

enum class FcmTokenActionType { None, Create, Resend, Delete, Revoke };
enum class FcmConsumptionType { Clicked, AppAlreadyOpen };

/// The address under which a device receives push notifications.
struct FcmToken {
    std::string Token;
    MobilePlatform Platform = MobilePlatform::Android;
    std::int64_t CreatedUnix = 0;
};

struct FcmTokenAction {
    FcmTokenActionType ActionType = FcmTokenActionType::None;
    std::int64_t Unix = 0;
};

struct FcmTokenData {
    std::optional<FcmTokenAction> LastAction;
    std::optional<FcmToken> Token;
};

/// How far the registration for push notifications has come.
struct FcmStatus {
    bool IsReady = false;
    bool HasToken = false;
    bool IsTokenRegistered = false;
    std::string Token;

    // HasToken plays no part here: ready and registered give true even when HasToken is false.
    bool CanReceivePush() const { return IsReady && IsTokenRegistered; }
    // Compares the token's text as well, so a new token makes a different status even when the
    // three flags stay the same.
    bool operator==(const FcmStatus&) const = default;

    // Prints the flags and the derived answer but leaves the token's text out.
    std::string ToString() const {
        return fmt::format("IsReady={} HasToken={} IsTokenRegistered={} CanReceivePush={}", Strings::FromBool(IsReady),
                           Strings::FromBool(HasToken), Strings::FromBool(IsTokenRegistered),
                           Strings::FromBool(CanReceivePush()));
    }
};

} // namespace Corvel::Backend
