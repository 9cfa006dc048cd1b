#pragma once

#include "engine/data/Fields.h"

#include <string>

namespace Corvel::Backend {

/// Which credential the platform's sign-in hands out.
enum class GoogleSignInTokenMode { IdToken, AuthCode };

/// The settings of the platform's sign-in, from assets/config/settings/IdentitySettings.json.
struct IdentitySettingsAsset {
    static constexpr int CurrentSchemaVersion = 2;

    /// The one record of this run, which a test may change.
    static IdentitySettingsAsset& Load();

    int SettingsSchemaVersion = CurrentSchemaVersion;
    /// Whether the platform's games service starts with the game, or only when it is asked for a sign-in.
    bool GooglePlayProfileDialogOnLaunch = true;
    std::string GoogleSignInWebClientId;
    Backend::GoogleSignInTokenMode GoogleSignInTokenMode = GoogleSignInTokenMode::IdToken;

    CORVEL_FIELDS(SettingsSchemaVersion, GooglePlayProfileDialogOnLaunch, GoogleSignInWebClientId,
                  GoogleSignInTokenMode)
};

} // namespace Corvel::Backend
