#pragma once

#include "backend/services/game/GrpcCorvelStorageClient.h"
#include "cloudsave/DataSavingController.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvel {

using AccountMergeConflictDelegate = std::function<void(const AccountConflict&)>;

/// Shows the player two saves to choose between.
// TODO(cloudsave): everything; as it stands there are no records to compare
class AccountMergeDataPolicy final : public Object {
public:
    std::vector<std::string> GetStorageKeys() const { return {}; }

    Task<AccountConflictChoice> ResolveAsync(std::vector<Backend::CorvelStorageObject> /*incomingObjects*/,
                                             AccountMergeConflictDelegate /*onMergeConflict*/,
                                             CancellationToken /*token*/) {
        co_return AccountConflictChoice::Abort;
    }
};

} // namespace Corvel
