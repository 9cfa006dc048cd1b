#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Server {

class Call;

enum class TokenUse { Session, Refresh };

/// Signs a JWT whose "uid" is the user and whose "exp" comes from the settings.
std::string IssueToken(const Call& call, TokenUse use, std::string_view userId);

/// The token's user, unless the token is forged, expired or meant for the other use, or the user is gone.
std::optional<std::string> UserOfToken(Call& call, TokenUse use, std::string_view token);

} // namespace Corvel::Server
