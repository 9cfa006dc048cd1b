#pragma once

#include "engine/data/Fields.h"

#include <string>

namespace Corvel {

/// The sign-in settings of cloud save, from assets/config/settings/DataSavingSettings.json.
struct DataSavingSettingsAsset {
    /// The one record of this run, which a test may change.
    static DataSavingSettingsAsset& Load();

    /// The e-mail sign-in's account until another is set; empty leaves it unset.
    std::string DefaultEmail;
    std::string DefaultPassword;
    /// What the debug menu offers for its e-mail field.
    std::string DebugDefaultEmail;
    /// Empty in a release: a tester gives the test account's password in CORVEL_QA_PASSWORD instead.
    std::string DebugDefaultPassword;

    /// The test account's password: CORVEL_QA_PASSWORD when it is set, otherwise the file's.
    std::string TesterPassword() const;

    CORVEL_FIELDS(DefaultEmail, DefaultPassword, DebugDefaultEmail, DebugDefaultPassword)
};

} // namespace Corvel
