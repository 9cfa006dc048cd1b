#pragma once

#include "backend/storage/model/StorageObjectDefinition.h"
#include "backend/storage/wire/SyncedStorageRecords.h"
#include "engine/async/Task.h"

#include <string>
#include <string_view>

namespace Corvel::Backend {

class StorageContext;

/// What the backend has for one key. Either may be null; both outlive the call that they are passed to.
struct RemoteChange {
    std::string Key;
    const SyncedStorageObject* Object = nullptr;
    const OverrideObject* Override = nullptr;
};

/// Brings what the backend sent into the local file and into the instance that the game holds.
///
/// Each operation answers whether it did. One that fails logs why and answers false, unless an override would be lost
/// by that: it then throws, so that the override is not acknowledged.
class RemoteChanges {
public:
    explicit RemoteChanges(StorageContext& context) : _context(context) {}

    /// The backend's content, with its sequence + 1, and 1 more for an override. Nothing is left to flush.
    Task<bool> ApplyRemoteChangeAsync(RemoteChange change, CancellationToken token);
    /// The local content with those sequences. Where there is none to keep, the backend's is taken.
    Task<bool> ApplyLocalWithRemoteSequenceAsync(RemoteChange change, CancellationToken token);
    /// An override alone, over the local content.
    Task<bool> ProcessServerOverrideAsync(RemoteChange change, CancellationToken token);

    /// The game's instance, else the file's object. Empty when there is neither, or the file is damaged.
    Task<Ref<IStorageObject>> FindLocalCopyAsync(StorageObjectDefinition definition, CancellationToken token);
    /// False also for an untouched default.
    Task<bool> HasLocalCopyAsync(StorageObjectDefinition definition, CancellationToken token);
    /// The backend's copy as an object, with the backend's sequence. Throws `JsonError`.
    static Ref<IStorageObject> ReadRemoteCopy(const StorageType& type, const SyncedStorageObject& remote);
    /// The game may have changed its instance since the copies were classified.
    Task<bool> StillQualifiesForFastForwardAsync(StorageObjectDefinition definition, SyncedStorageObject remote,
                                                 CancellationToken token);

private:
    /// Whose content stays.
    enum class Source { Backend, Device };

    Task<bool> ApplyAsync(RemoteChange change, Source source, std::string failureLabel, CancellationToken token);
    Task<bool> MergeAndStoreAsync(StorageObjectDefinition definition, RemoteChange change, Source source,
                                  CancellationToken token);
    Task<std::string> ReadLocalJsonAsync(StorageObjectDefinition definition, CancellationToken token);
    const StorageObjectDefinition* FindDefinition(const std::string& key, std::string_view operation) const;

    StorageContext& _context;
};

} // namespace Corvel::Backend
