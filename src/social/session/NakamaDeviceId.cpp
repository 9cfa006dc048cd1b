/*
 * Finds the id that this install presents to the backend, and carries the one from the legacy
 * login state over to the key where the identity service's id is stored. An id already stored
 * there is not replaced.
 */
#include "social/session/NakamaDeviceId.h"

#include "backend/client/auth/SessionStore.h"
#include "backend/identity/IdentityService.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/Json.h"
#include "engine/data/Preferences.h"
#include "sdk/core/services/QuorvinTallixServices.h"
#include "social/session/FreshInstallSessionResetPolicy.h"

#include <string>

namespace Corvel {
namespace {

using Backend::IdentityService;

std::string ReadLegacyDeviceId() {
    const std::string state = Preferences::GetString(LegacyNakamaKeys::LoginStateKey);
    try {
        return state.empty() ? "" : Json::Parse(state)["_deviceID"].AsString();
    } catch (const JsonError&) {
        // The parser's message would quote the text, which holds the id.
        VandorLogger::LogWarning("could not read the legacy login state: it is not valid", LogCategory::Nakama);
        return {};
    }
}

} // namespace

std::string NakamaDeviceId::Current() {
    const auto identity = Sdk::QuorvinTallixServices::TryGet<IdentityService>();
    // Without a registered identity service the stored value is read directly, and it is empty if
    // nothing has been stored yet.
    return identity ? identity->GetNonStickyId() : Preferences::GetString(IdentityService::NonStickyIdKey);
}

void NakamaDeviceId::SeedBeforeSdkBoot() {
    FreshInstallSessionResetPolicy::ObserveBeforeSdkBoot();
    if (!Preferences::GetString(IdentityService::NonStickyIdKey).empty()) {
        return;
    }
    if (const std::string legacyId = ReadLegacyDeviceId(); !legacyId.empty()) {
        Preferences::SetString(IdentityService::NonStickyIdKey, legacyId);
        Preferences::Save();
    }
}

// Removes the login state that SeedBeforeSdkBoot reads the old id from, so it must run after the
// seeding. The token goes from Preferences only, not from the keychain.
void LegacyNakamaKeys::DeleteAll() {
    Preferences::DeleteKey(Backend::SessionStore::TokenKey);
    Preferences::DeleteKey(LoginStateKey);
    Preferences::Save();
}

} // namespace Corvel
