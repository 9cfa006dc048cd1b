/*
 * Gives access to the shared sign-in settings and picks the tester's password, from the
 * environment first.
 */
#include "cloudsave/DataSavingSettingsAsset.h"

#include "sdk/core/services/SettingsAsset.h"

#include <cstdlib>

namespace Corvel {

DataSavingSettingsAsset& DataSavingSettingsAsset::Load() {
    return Sdk::SettingsAsset<DataSavingSettingsAsset>::LoadOrDefault();
}

std::string DataSavingSettingsAsset::TesterPassword() const {
    const char* given = std::getenv("CORVEL_QA_PASSWORD");
    // getenv gives null for an unset variable; one set to an empty string counts as unset too.
    return given && *given ? std::string(given) : DebugDefaultPassword;
}

} // namespace Corvel
