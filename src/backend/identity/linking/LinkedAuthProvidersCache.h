#pragma once

#include "backend/storage/model/StorageObject.h"
#include "engine/data/Fields.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel::Backend {

/// What this device knows of the identities that are linked to the account.
class LinkedAuthProvidersCache final : public StorageObject<LinkedAuthProvidersCache> {
public:
    static constexpr const char* Key = "linkedauthproviders";

    /// Names of login types.
    std::vector<std::string> KnownProviders;
    /// Names of identity groups.
    std::vector<std::string> LinkedGroups;
    std::optional<std::string> LastGoogleId;
    bool GoogleReconcileCompleted = false;

    CORVEL_FIELDS(KnownProviders, LinkedGroups, LastGoogleId, GoogleReconcileCompleted)
};

} // namespace Corvel::Backend
