/*
 * Holds the decisions that the sign-in code shares: how login types map to providers and identity
 * groups, whether automatic sign-in is suppressed, and what a failure means. The suppress flag
 * lives in Preferences and so is shared by all callers. Failures are judged along their chain of
 * causes, with NetworkCodeOf deciding for a single cause and the classifier's methods combining
 * the results.
 */
#include "backend/client/auth/AuthHelpers.h"

#include "backend/client/package/NakamaLogger.h"
#include "backend/client/transport/RpcError.h"
#include "engine/data/Preferences.h"
#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"
#include "sdk/core/utils/Extensions.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace Corvel::Backend {
namespace {

// The key either holds 1 or is absent; SetSuppressed never stores 0.
constexpr std::string_view SuppressKey = "nakama.suppress_auto_auth";
// In bytes, and it includes the error's type name.
constexpr size_t LongestSummary = 200;

bool Mentions(const std::exception_ptr& thrown, std::initializer_list<std::string_view> phrases) {
    const std::string message = Log::Describe(thrown);
    return std::ranges::any_of(phrases, [&](auto phrase) { return Strings::ContainsIgnoreCase(message, phrase); });
}

/// Null for an error that says nothing about the network.
const char* NetworkCodeOf(const std::exception_ptr& cause) {
    // The order of the tests decides when several fit: "DNS lookup timed out" mentions both, and
    // is reported as DnsLookupFailed, not as a time-out.
    if (Mentions(cause, {"dns", "failed to lookup", "No address associated with hostname"})) {
        return "DnsLookupFailed";
    }
    if (Mentions(cause, {"timeout", "timed out"}) || HasStatus(cause, RpcStatus::DeadlineExceeded)) {
        return AuthNetworkFailureClassifier::ConnectionTimeout;
    }
    // The || binds tighter than the ?:, so either test is enough for the code.
    return ErrorAs<std::system_error>(cause) || HasStatus(cause, RpcStatus::Unavailable) ? "NetworkUnavailable"
                                                                                         : nullptr;
}

} // namespace

AuthProviderType NakamaAuthProviderMapping::ToAuthProviderType(NakamaLoginType loginType) {
    switch (loginType) {
    case NakamaLoginType::Apple:
        return AuthProviderType::Apple;
    case NakamaLoginType::GooglePlayGames:
        return AuthProviderType::Google;
    case NakamaLoginType::Mock:
        return AuthProviderType::Mock;
    case NakamaLoginType::GameCenter:
        return AuthProviderType::AppleGameCenter;
    case NakamaLoginType::GoogleSignIn:
        return AuthProviderType::GoogleSignIn;
    // Both email logins end here, as they have no provider of their own.
    default:
        return AuthProviderType::None;
    }
}

std::optional<AuthIdentityGroup> NakamaAuthProviderMapping::ToIdentityGroup(NakamaLoginType loginType) {
    switch (loginType) {
    case NakamaLoginType::Apple:
        return AuthIdentityGroup::Apple;
    case NakamaLoginType::GooglePlayGames:
    // The two Google logins are separate providers above but one identity group, so linking
    // through either counts for both.
    case NakamaLoginType::GoogleSignIn:
        return AuthIdentityGroup::Google;
    case NakamaLoginType::EmailPassword:
    case NakamaLoginType::EmailCode:
        return AuthIdentityGroup::Email;
    case NakamaLoginType::GameCenter:
        return AuthIdentityGroup::GameCenter;
    // Mock has a provider but no group, so callers have to handle the empty result.
    default:
        return std::nullopt;
    }
}

bool NakamaAuthProviderMapping::IsGroupLinkedOnServer(AuthIdentityGroup group, const Account& account) {
    // Without a user nothing counts as linked, not even an email, although that is read from the
    // account itself.
    if (!account.User) {
        return false;
    }
    switch (group) {
    case AuthIdentityGroup::Google:
        return !account.User->GoogleId.empty();
    case AuthIdentityGroup::Apple:
        return !account.User->AppleId.empty();
    case AuthIdentityGroup::GameCenter:
        return !account.User->GameCenterId.empty();
    case AuthIdentityGroup::Email:
        return !account.Email.empty();
    }
    // Reached only by a value outside the enumeration's cases.
    return false;
}

bool NakamaAuthProviderMapping::IsUserCancelled(std::string_view error) {
    // The stem matches "Cancelled", "canceled" and "CANCEL" alike.
    return Strings::ContainsIgnoreCase(error, "cancel");
}

bool NakamaAutoAuthSuppress::IsSuppressed() {
    return Preferences::GetInt(SuppressKey) == 1;
}

void NakamaAutoAuthSuppress::SetSuppressed(bool suppressed) {
    // An unchanged flag returns early, which spares a write to storage.
    if (suppressed == IsSuppressed()) {
        return;
    }
    if (suppressed) {
        Preferences::SetInt(SuppressKey, 1);
    } else {
        Preferences::DeleteKey(SuppressKey);
    }
    // A failed save is only logged, since the change above already applies to the running game.
    if (!Preferences::Save()) {
        NakamaLogger::Auth().Warn("Could not persist the auto-auth suppress flag; it holds for this run.");
    }
}

std::string AuthNetworkFailureClassifier::Summarize(const std::exception_ptr& thrown) {
    if (!thrown) {
        return "Unknown";
    }
    // The last link is the root cause. It is copied because the chain is a temporary that ends
    // with this statement.
    const std::exception_ptr root = CauseChain(thrown).back();
    const std::string line = ErrorTypeName(root) + ": " + Log::Describe(root);
    // Cut at the first line break, then to length: "refused\r\nat x" leaves "refused" after the
    // type name. With no break, find_first_of gives npos and the whole text is taken.
    return Sdk::Extensions::TruncateToBytes(line.substr(0, line.find_first_of("\r\n")), LongestSummary);
}

bool AuthNetworkFailureClassifier::IsLikelyTransientNetworkFailure(const std::exception_ptr& thrown) {
    return std::ranges::any_of(CauseChain(thrown), [](const std::exception_ptr& cause) {
        // RpcStatus::Unknown counts as transient here but has no network code, so
        // NormalizeErrorCode may still answer "AuthFailed" for an error that this method calls
        // transient.
        return NetworkCodeOf(cause) || HasStatus(cause, RpcStatus::Unknown);
    });
}

std::string AuthNetworkFailureClassifier::NormalizeErrorCode(const std::exception_ptr& thrown) {
    for (const std::exception_ptr& cause : CauseChain(thrown)) {
        // The first cause in the chain that has a code wins, even if a later one would give
        // another.
        if (const char* code = NetworkCodeOf(cause)) {
            return code;
        }
    }
    return "AuthFailed";
}

} // namespace Corvel::Backend
