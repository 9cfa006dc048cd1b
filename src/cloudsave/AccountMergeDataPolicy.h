#pragma once

#include "backend/client/records/AccountConflict.h"
#include "backend/services/game/GrpcCorvelStorageClient.h"
#include "engine/data/DateTime.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvel {

class BaseServerData;
class DataManager;
class JourneyServerData;
class WorldServerData;
struct ServerDataType;

using Backend::AccountConflictChoice;

/// What the player is shown of the other account when a sign-in finds one, and how the answer comes back.
struct AccountConflict {
    /// Null when the other account has no such record, or it cannot be read.
    Ref<WorldServerData> World;
    Ref<JourneyServerData> Journey;
    /// The other account's last save, in UTC.
    DateTime LastUpdateTime;
    /// Called once with the player's choice.
    std::function<void(AccountConflictChoice)> Choose;
};

using AccountMergeConflictDelegate = std::function<void(const AccountConflict&)>;

/// Asks the player which account's progress to keep, from the other account's saves.
class AccountMergeDataPolicy final : public Object {
public:
    using StorageObjects = std::vector<Backend::CorvelStorageObject>;

    /// Throws `std::invalid_argument` without a data manager.
    explicit AccountMergeDataPolicy(Ref<DataManager> dataManager);

    /// The class names of the registered records, which are the keys to read in the other account.
    std::vector<std::string> GetStorageKeys() const;
    Task<AccountConflictChoice> ResolveAsync(StorageObjects incomingObjects,
                                             AccountMergeConflictDelegate onMergeConflict, CancellationToken token);
    void ApplyIncoming(const StorageObjects& incomingObjects);

    static DateTime GetLastUpdateTime(const StorageObjects& incomingObjects);
    /// Null when there is no object of the type.
    Ref<BaseServerData> GetServerData(const ServerDataType& type, const StorageObjects& incomingObjects) const;

private:
    Ref<DataManager> _dataManager;
};

} // namespace Corvel
