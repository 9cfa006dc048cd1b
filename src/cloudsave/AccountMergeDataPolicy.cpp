/*
 * Settles which account's progress stays when a sign-in finds saves from another one. ResolveAsync
 * finishes by itself when there is nothing to compare or no delegate to ask; otherwise it hands
 * over a conflict and waits until its Choose is called or the token is cancelled. Keeping the
 * current account saves it at once, while taking the other account's saves is left to a separate
 * call of ApplyIncoming.
 */
#include "cloudsave/AccountMergeDataPolicy.h"

#include "cloudsave/DataManager.h"
#include "cloudsave/data/ServerDatas.h"

#include <stdexcept>

namespace Corvel {

AccountMergeDataPolicy::AccountMergeDataPolicy(Ref<DataManager> dataManager) : _dataManager(std::move(dataManager)) {
    // Tests the member, because the parameter has already been moved from.
    if (!_dataManager) {
        throw std::invalid_argument("dataManager");
    }
}

std::vector<std::string> AccountMergeDataPolicy::GetStorageKeys() const {
    std::vector<std::string> keys;
    for (const Ref<BaseServerData>& record : _dataManager->DataToLoad()) {
        keys.emplace_back(record->ClassName());
    }
    return keys;
}

// Objects without a time are skipped; if none has one, the result is a default DateTime.
DateTime AccountMergeDataPolicy::GetLastUpdateTime(const StorageObjects& incomingObjects) {
    DateTime latest;
    for (const Backend::CorvelStorageObject& object : incomingObjects) {
        if (object.UpdateTimeUtc && *object.UpdateTimeUtc > latest) {
            latest = *object.UpdateTimeUtc;
        }
    }
    return latest;
}

Ref<BaseServerData> AccountMergeDataPolicy::GetServerData(const ServerDataType& type,
                                                          const StorageObjects& incomingObjects) const {
    for (const Backend::CorvelStorageObject& object : incomingObjects) {
        if (object.Key == type.Name) {
            return _dataManager->CreateFromRawData(type, object.Value);
        }
    }
    return {};
}

void AccountMergeDataPolicy::ApplyIncoming(const StorageObjects& incomingObjects) {
    _dataManager->OverrideStorageAndCleanSystem(incomingObjects);
}

Task<AccountConflictChoice> AccountMergeDataPolicy::ResolveAsync(StorageObjects incomingObjects,
                                                                 AccountMergeConflictDelegate onMergeConflict,
                                                                 CancellationToken token) {
    token.ThrowIfCancelled();
    if (incomingObjects.empty()) {
        _dataManager->HardSaveAllData(true);
        co_return AccountConflictChoice::KeepCurrentAccount;
    }
    if (!onMergeConflict) {
        co_return AccountConflictChoice::Abort;
    }
    const CompletionSource<AccountConflictChoice> choice;
    // Cancelling ends the wait below even if no answer comes. Whichever of the answer and the
    // cancellation comes first settles the choice.
    const CancellationRegistration registration = token.Register([choice] { choice.TrySetCancelled(); });
    AccountConflict conflict;
    // A record that cannot be read shows as none: the popup then counts no countries for it.
    const Ref<BaseServerData> world = GetServerData(WorldServerData::Type(), incomingObjects);
    const Ref<BaseServerData> journey = GetServerData(JourneyServerData::Type(), incomingObjects);
    conflict.World = world && !world->IsMissingLocalFallback()
                         ? Ref<WorldServerData>(*static_cast<WorldServerData*>(world.Get()))
                         : Ref<WorldServerData>();
    conflict.Journey = journey && !journey->IsMissingLocalFallback()
                           ? Ref<JourneyServerData>(*static_cast<JourneyServerData*>(journey.Get()))
                           : Ref<JourneyServerData>();
    conflict.LastUpdateTime = GetLastUpdateTime(incomingObjects);
    // The callback holds the data manager itself and not this policy, so it can outlive the
    // policy.
    const Ref<DataManager> dataManager = _dataManager;
    conflict.Choose = [choice, dataManager](AccountConflictChoice chosen) {
        if (chosen == AccountConflictChoice::KeepCurrentAccount) {
            // The save is asked for before the result is set, so the waiting caller does not go on
            // ahead of it.
            dataManager->HardSaveAllData(true);
        }
        choice.TrySetResult(chosen);
    };
    onMergeConflict(conflict);
    co_return co_await choice.GetTask();
}

} // namespace Corvel
