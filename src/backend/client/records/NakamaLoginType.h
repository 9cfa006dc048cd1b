#pragma once

#include <set>

namespace Corvel::Backend {

enum class NakamaLoginType { Apple, GooglePlayGames, EmailPassword, Mock, GameCenter, EmailCode, GoogleSignIn, Device };

/// Login types that share one identity on the server.
enum class AuthIdentityGroup { Google, Apple, GameCenter, Email };

/// Which login types and identities are linked to the current account.
struct LinkedProvidersSnapshot {
    std::set<NakamaLoginType> Providers;
    std::set<AuthIdentityGroup> LinkedGroups;

    bool IsLinked(NakamaLoginType loginType) const { return Providers.contains(loginType); }
    bool IsGroupLinked(AuthIdentityGroup group) const { return LinkedGroups.contains(group); }
};

} // namespace Corvel::Backend
