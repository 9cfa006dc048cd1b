#pragma once

#include "backend/client/records/LinkResults.h"

namespace Corvel::Backend {

/// Links identities to the account, and knows which are.
// TODO(backend/identity): all of it, with the merge handler and the coordinator; wire them in NakamaApiService
class NakamaLinkingHandler final : public Object {
public:
    void ResetSessionState() {}
    Task<bool> ShouldSkipAutoGoogleMigrationAsync(NakamaLoginType, CancellationToken) { co_return true; }

    Task<GoogleMigrationResult> MigrateGoogleProviderAsync(NakamaLoginType target, CancellationToken,
                                                           GoogleMigrationTrigger) {
        co_return GoogleMigrationResult::NotNeeded({}, target);
    }
};

} // namespace Corvel::Backend
