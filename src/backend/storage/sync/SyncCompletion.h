#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"
#include "backend/storage/wire/SyncedStorageRecords.h"
#include "engine/async/Task.h"

namespace Corvel::Backend {

class StorageContext;

/// The last step of a synchronisation: sends what the files now hold, and acknowledges the overrides.
class SyncCompletion {
public:
    SyncCompletion(StorageContext& context, const SynchronizeResult& answer) : _context(context), _answer(answer) {}

    /// Fails unless the backend accepts.
    Task<> CompleteSynchronizationAsync(CancellationToken token);

private:
    /// Empty for a key that must be left out.
    Task<Ref<IStorageObject>> PrepareAsync(StorageObjectDefinition definition, CancellationToken token);
    Task<> RecordAgreementAsync(Ref<IStorageObject> sent);

    StorageContext& _context;
    const SynchronizeResult& _answer;
};

} // namespace Corvel::Backend
