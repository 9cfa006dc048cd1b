#pragma once

#include "backend/storage/model/IStorageObject.h"
#include "engine/async/Task.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel::Backend {

enum class ConflictResolution { UseLocal, UseRemote };

/// An object that both this device and the backend changed since they last agreed.
struct ConflictInfo {
    std::string Key;
    Ref<IStorageObject> LocalObject;
    Ref<IStorageObject> RemoteObject;
    std::int64_t LocalSequence = 0;
    std::int64_t RemoteSequence = 0;
    std::int64_t RemoteUpdatedAtUnix = 0;
};

/// Chooses one side for all the conflicts of a synchronisation or flush. The storage is held meanwhile, so it must not
/// wait for a load or a flush.
class IConflictResolver {
public:
    virtual ~IConflictResolver() = default;
    virtual Task<ConflictResolution> Resolve(std::vector<ConflictInfo> conflicts, CancellationToken token) = 0;
};

/// A resolver that also implements this hears of its decisions once they hold, and may use the storage then.
class IConflictResolutionObserver {
public:
    virtual ~IConflictResolutionObserver() = default;
    virtual Task<> OnConflictResolutionApplied(ConflictResolution resolution, std::vector<std::string> keys,
                                               CancellationToken token) = 0;
};

/// The device in the player's hands wins.
class LocalConflictResolver final : public IConflictResolver {
public:
    Task<ConflictResolution> Resolve(std::vector<ConflictInfo>, CancellationToken) override {
        return FromResult(ConflictResolution::UseLocal);
    }
};

} // namespace Corvel::Backend
