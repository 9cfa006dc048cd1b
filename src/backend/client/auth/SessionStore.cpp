/*
 * Swaps whole immutable sessions in memory and mirrors their tokens in the keychain. Install and
 * Clear also raise the generation, which marks work begun earlier as overtaken; DropRefreshToken
 * leaves it as it is.
 */
#include "backend/client/auth/SessionStore.h"

#include "sdk/core/storage/IKeychainService.h"

#include <memory>
#include <utility>

namespace Corvel::Backend {

SessionPtr SessionStore::Install(Session session, bool ownsAnnouncement) {
    _session = std::make_shared<const Session>(std::move(session));
    _isAnnouncementOwned = ownsAnnouncement;
    Supersede();
    _keychain->SetString(RefreshTokenKey, _session->RefreshToken);
    _keychain->SetString(TokenKey, _session->Token);
    return _session;
}

bool SessionStore::ClaimAnnouncement() {
    return !std::exchange(_isAnnouncementOwned, true);
}

void SessionStore::Clear() {
    _session.reset();
    _isAnnouncementOwned = false;
    Supersede();
    ClearStoredTokens();
}

void SessionStore::DropRefreshToken() {
    ClearStoredTokens();
    if (_session) {
        // The session is const and shared, so it is replaced and not edited; whoever holds the old
        // pointer still sees the old refresh token.
        _session = std::make_shared<const Session>(Session{.Token = _session->Token, .UserId = _session->UserId});
    }
}

Session SessionStore::ReadStoredTokens() const {
    return {_keychain->GetString(TokenKey, ""), _keychain->GetString(RefreshTokenKey, "")};
}

void SessionStore::ClearStoredTokens() {
    for (const char* key : {TokenKey, RefreshTokenKey, TokenCreatedAtKey}) {
        _keychain->DeleteKey(key);
    }
}

} // namespace Corvel::Backend
