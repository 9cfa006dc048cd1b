#pragma once

#include "backend/client/records/Account.h"
#include "backend/client/records/NakamaLoginType.h"
#include "backend/identity/providers/IUserAuthProvider.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {

/// How login types, the server's identities and the platforms' providers correspond.
class NakamaAuthProviderMapping {
public:
    static AuthProviderType ToAuthProviderType(NakamaLoginType loginType);
    static std::optional<AuthIdentityGroup> ToIdentityGroup(NakamaLoginType loginType);
    static bool IsGroupLinkedOnServer(AuthIdentityGroup group, const Account& account);
    /// Whether a provider's error says that the player backed out.
    static bool IsUserCancelled(std::string_view error);
};

/// The saved flag that keeps the game from signing in by itself after the player has logged out.
class NakamaAutoAuthSuppress {
public:
    static bool IsSuppressed();
    static void SetSuppressed(bool suppressed);
};

/// Tells a network outage from a refusal. Each operation looks through nested errors too.
class AuthNetworkFailureClassifier {
public:
    static constexpr const char* ConnectionTimeout = "ConnectionTimeout";

    /// One short line on the root cause.
    static std::string Summarize(const std::exception_ptr& thrown);
    static bool IsLikelyTransientNetworkFailure(const std::exception_ptr& thrown);
    /// "DnsLookupFailed", "ConnectionTimeout", "NetworkUnavailable" or "AuthFailed".
    static std::string NormalizeErrorCode(const std::exception_ptr& thrown);
};

} // namespace Corvel::Backend
