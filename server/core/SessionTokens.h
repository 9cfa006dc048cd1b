#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;

enum class TokenUse { Session, Refresh };

/// A session token and the refresh token that renews it, both of one sign-in's family.
struct SessionTokens {
    std::string UserId;
    std::string Session;
    std::string Refresh;
};

/// The sign-ins of one identity whose families live on: a player's devices and games at once, which sign in to one
/// account by one device id or address. The oldest go first.
constexpr int FamiliesOfIdentity = 16;

/// Starts a family for a sign-in by the identity of this kind and digest, and ends the oldest of the identity's beyond
/// `FamiliesOfIdentity`. The family, and so every refresh token of it, ends after the settings' refresh hours, however
/// often it is renewed.
SessionTokens StartSession(Call& call, std::string_view userId, int64_t kind, std::string_view digest);

/// Uses the refresh token up and gives the family's next pair. A token that was used before ends its family, since
/// someone else holds a copy of it. Empty when the token is no longer good.
std::optional<SessionTokens> RenewSession(Call& call, std::string_view refreshToken);

/// Ends the family of either of its tokens; a token that is no longer good is ignored.
void EndSession(Call& call, std::string_view token);

/// Ends the families that this identity of the user signed in.
void EndSessionsOf(Call& call, std::string_view userId, int64_t kind, std::string_view digest);

/// The token's user, unless the token is forged, expired, meant for the other use or of an ended family, or the user
/// is gone.
std::optional<std::string> UserOfToken(Call& call, TokenUse use, std::string_view token);

} // namespace Corvel::Server
