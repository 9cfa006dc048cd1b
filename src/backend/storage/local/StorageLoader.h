#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"
#include "engine/async/Task.h"

#include <string>

namespace Corvel::Backend {

class StorageContext;

enum class LoadStatus {
    Success,
    LocalCorruptedRecoveredFromRemote,
    LocalCorruptedRemoteFailedUsingDefault,
    NoDataUsingDefault,
    RemoteFailedUsingLocal,
    UnrecoverableLocalError,
};

struct LoadResult {
    LoadStatus Status = LoadStatus::Success;
    Ref<IStorageObject> Object;
    std::string ErrorMessage;
};

/// One load of one object: from its file, else from the backend once synchronised, else a default.
class StorageLoader {
public:
    StorageLoader(StorageContext& context, const StorageObjectDefinition& definition);

    /// Fails when the backend could not be asked, since a default would then stand in for the account's data.
    Task<LoadResult> LoadAsyncInternalWithResult(CancellationToken token);

private:
    Task<Ref<IStorageObject>> TryLoadLocalAsync(CancellationToken token);
    Task<Ref<IStorageObject>> TryLoadRemoteAsync(CancellationToken token);
    Task<> WriteBackAsync(Ref<IStorageObject> obj, CancellationToken token);
    LoadResult UseDefault() const;
    LoadResult GiveUp(const std::string& message) const;
    void NotifyRead(const std::string& text, bool notFound, bool success) const;

    StorageContext& _context;
    const StorageObjectDefinition& _definition;
    double _start;
    bool _isCorrupted = false;
};

} // namespace Corvel::Backend
