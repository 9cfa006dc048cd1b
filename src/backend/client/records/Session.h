#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// The proof that a player is signed in. The tokens are secrets: never log one.
struct Session {
    std::string Token;
    std::string RefreshToken;
    std::string UserId;
    /// Given at a sign-in to an e-mail address, for the device to send with its next password there.
    std::string DeviceToken;

    bool IsUsable() const { return !Token.empty() && !UserId.empty(); }
};

/// An installed session. Comparing two tells whether it is still the very same one.
using SessionPtr = std::shared_ptr<const Session>;

struct EchoResponse {
    std::vector<std::string> Ips;
};

} // namespace Corvel::Backend
