/*
 * Carries a stored choice of environment from `Preferences` into the loaded settings asset.
 * `RegisterPackage` calls it before `ServerChoice::Apply`, so that the server is chosen from the
 * changed settings.
 */
#include "backend/client/package/NakamaDebuggerEnvironmentSession.h"

#include "backend/client/package/NakamaSettingsAsset.h"
#include "engine/data/Preferences.h"
#include "sdk/core/utils/PlatformUtils.h"

#include <fmt/format.h>

#include <string>

namespace Corvel::Backend {

std::string NakamaDebuggerEnvironmentSession::PreferencesKey() {
    // The bundle id at the end keeps the choices of different apps apart.
    return fmt::format("io.quorvin.nakama.debugger.environment.{}", Sdk::PlatformUtils::BundleId);
}

std::string NakamaDebuggerEnvironmentSession::CustomPreferencesKey() {
    return fmt::format("io.quorvin.nakama.debugger.customEnvironment.{}", Sdk::PlatformUtils::BundleId);
}

void NakamaDebuggerEnvironmentSession::ClearCustomKey() {
    if (Preferences::HasKey(CustomPreferencesKey())) {
        Preferences::DeleteKey(CustomPreferencesKey());
        Preferences::Save();
    }
}

void NakamaDebuggerEnvironmentSession::ApplyPersistedEnvironmentEarly() {
    NakamaSettingsAsset* settings = NakamaSettingsAsset::Load();
    if (!settings) {
        return;
    }
    // The presence of this key alone decides: even with an empty or unknown name, the other key is
    // not read in this run.
    if (Preferences::HasKey(CustomPreferencesKey())) {
        const std::string name = Preferences::GetString(CustomPreferencesKey());
        if (settings->FindCustomEnvironment(name)) {
            settings->ActiveCustomEnvironmentName = name;
        } else if (!name.empty()) {
            // Forgets a name that the settings do not have, so that the next start can reach the
            // other key.
            ClearCustomKey();
        }
    } else if (Preferences::HasKey(PreferencesKey()) &&
               Preferences::GetInt(PreferencesKey()) == static_cast<int>(NakamaEnvironment::Development)) {
        settings->ActiveCustomEnvironmentName.clear();
        settings->Environment = NakamaEnvironment::Development;
    }
}

} // namespace Corvel::Backend
