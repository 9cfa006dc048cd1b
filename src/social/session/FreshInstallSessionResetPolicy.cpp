/*
 * Decides whether a session found in the keychain may be kept when the backend client starts.
 * ObserveBeforeSdkBoot marks a fresh install with a stored flag. Prepare then discards the session
 * if the flag is set, compares the recorded environment, has the non-sticky id created and removes
 * the flag. A reset that could not be finished keeps its flag, so a later Prepare tries again.
 */
#include "social/session/FreshInstallSessionResetPolicy.h"

#include "backend/client/auth/SessionStore.h"
#include "backend/client/package/NakamaApiService.h"
#include "backend/identity/IdentityService.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/PreferencesSaver.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Enum.h"
#include "engine/data/Preferences.h"
#include "sdk/core/storage/IKeychainService.h"
#include "social/session/NakamaDeviceId.h"

#include <fmt/format.h>

#include <memory>
#include <string>

namespace Corvel {

using Backend::SessionStore;

void FreshInstallSessionResetPolicy::ObserveBeforeSdkBoot() {
    const bool hasRunBefore = !Preferences::GetString(Backend::IdentityService::NonStickyIdKey).empty() ||
                              Preferences::HasKey(LegacyNakamaKeys::LoginStateKey);
    if (!hasRunBefore && !IsResetPending()) {
        VandorStorage::SetBool(PendingInstallResetKey, true);
        // Saved at once, because the id created later makes the install look used. If that id
        // reached the disk without this flag, the next start would skip the reset.
        PreferencesSaver::ForceImmediateSave();
    }
}

bool FreshInstallSessionResetPolicy::IsResetPending() {
    return VandorStorage::GetBool(PendingInstallResetKey);
}

FreshInstallSessionResetPolicy::FreshInstallSessionResetPolicy(std::shared_ptr<Backend::NakamaApiService> api,
                                                               std::shared_ptr<Sdk::IKeychainService> keychain,
                                                               std::shared_ptr<Backend::IdentityService> identity,
                                                               Backend::NakamaEnvironment environment)
    : _api(std::move(api)), _keychain(std::move(keychain)), _identity(std::move(identity)), _environment(environment) {}

bool FreshInstallSessionResetPolicy::Prepare() {
    if (_isPrepared) {
        return true;
    }
    const bool mayTouchKeychain = _keychain->IsReady() && !_api->IsUserAuthenticated();
    // A pending reset that cannot be carried out now stops here, before the id exists and with the
    // flag still set. With no reset pending, an unready keychain merely skips the environment
    // check.
    if (IsResetPending() && !(mayTouchKeychain && DiscardSession())) {
        return false;
    }
    if (mayTouchKeychain) {
        EnsureSessionEnvironment();
    }
    // From the moment that this id exists, the install no longer looks fresh.
    _isPrepared = !_identity->GetNonStickyId().empty();
    if (_isPrepared) {
        VandorStorage::DeleteKey(PendingInstallResetKey);
        PreferencesSaver::ForceImmediateSave();
    }
    return _isPrepared;
}

bool FreshInstallSessionResetPolicy::DiscardSession() {
    bool isGone = true;
    for (const char* key : {SessionStore::TokenKey, SessionStore::RefreshTokenKey, SessionStore::TokenCreatedAtKey}) {
        _keychain->DeleteKey(key);
        // Asks the keychain again after each delete. The &= does not end the loop, so the
        // remaining keys are tried even after one has failed.
        isGone &= !_keychain->HasKey(key);
    }
    return isGone;
}

void FreshInstallSessionResetPolicy::EnsureSessionEnvironment() {
    const std::string current = Enum::Name(_environment);
    const std::string stored = _keychain->GetString(TokenEnvironmentKey, "");
    if (stored == current) {
        return;
    }
    // A session without a recorded environment is adopted.
    if (stored.empty() || DiscardSession()) {
        // The new name is recorded only once the old session is gone. After a failed delete the
        // old name stays, so a later check still sees the mismatch.
        _keychain->SetString(TokenEnvironmentKey, current);
    } else {
        VandorLogger::LogWarning(fmt::format("could not discard the {} session, the SDK recovers on its own", stored),
                                 LogCategory::Nakama);
    }
}

} // namespace Corvel
