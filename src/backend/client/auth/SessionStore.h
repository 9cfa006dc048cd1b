#pragma once

#include "backend/client/records/Session.h"
#include "engine/object/Object.h"

#include <memory>
#include <string>

namespace Corvel::Sdk {
class IKeychainService;
}

namespace Corvel::Backend {

/// Holds the current session, and keeps its tokens in the keychain for the next launch.
class SessionStore final : public Object {
public:
    static constexpr const char* TokenKey = "nakama.token";
    static constexpr const char* RefreshTokenKey = "nakama.refresh_token";
    /// Written by older builds, and only ever deleted.
    static constexpr const char* TokenCreatedAtKey = "nakama.token_created_at";

    explicit SessionStore(std::shared_ptr<Sdk::IKeychainService> keychain) : _keychain(std::move(keychain)) {}

    /// Null when nobody is signed in.
    const SessionPtr& Current() const { return _session; }
    std::string UserId() const { return _session ? _session->UserId : ""; }
    std::string AuthToken() const { return _session ? _session->Token : ""; }
    std::string RefreshToken() const { return _session ? _session->RefreshToken : ""; }
    bool IsAmbientUser(const std::string& userId) const { return _session && _session->UserId == userId; }

    /// Rises with every change of session, so that slow work can tell that it was overtaken.
    int Generation() const { return _generation; }
    void Supersede() { ++_generation; }

    /// `ownsAnnouncement` says that whoever installs it also tells the rest of the game.
    SessionPtr Install(Session session, bool ownsAnnouncement);
    /// Takes on that duty for the current session. False if somebody already had it.
    bool ClaimAnnouncement();
    /// Forgets the session and its stored tokens.
    void Clear();
    /// For a refresh token that the server rejected. The session goes on without it.
    void DropRefreshToken();

    /// The tokens of the last launch, without a user id.
    Session ReadStoredTokens() const;
    void ClearStoredTokens();

private:
    std::shared_ptr<Sdk::IKeychainService> _keychain;
    SessionPtr _session;
    bool _isAnnouncementOwned = false;
    int _generation = 0;
};

} // namespace Corvel::Backend
