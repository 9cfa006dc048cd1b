#pragma once

#include <string>

namespace Corvel::Sdk {
class IKeychainService;
}

namespace Corvel::Backend {

/// What this computer keeps of one server: the session that it signed in with there, and the local copies of that
/// account's storage. A game that moves to another server puts them aside under the old one's address, and takes up
/// those that it kept for the new one, so that no server is ever shown another's session, and a move back signs in
/// where the player left off.
class ServerBelongings {
public:
    /// Before the session is read and the storage opened. `address` is the server of this run, "host:port"; empty for
    /// a game that plays without one, which then leaves everything as it is.
    static void Settle(Sdk::IKeychainService& keychain, const std::string& address);

    /// Names the server that the stored session belongs to.
    static constexpr const char* ServerKey = "nakama.token_server";
};

} // namespace Corvel::Backend
