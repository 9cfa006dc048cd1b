/*
 * Produces one object by trying its sources in order: the local file, then the backend if the
 * definition and the context allow it, and last a new default. Local data that cannot be turned
 * into an object sets `_isCorrupted`, and that flag later picks the status and what the trackers
 * are told. A `FileError` ends the load at once, and an exception from the remote step passes on
 * to the caller.
 */
#include "backend/storage/local/StorageLoader.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "engine/data/Strings.h"
#include "engine/data/Utf.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Time.h"

namespace Corvel::Backend {

// The clock starts here and not at the load, so reported times include a wait between the two. The
// corruption flag is never reset either, so an instance serves a single load.
StorageLoader::StorageLoader(StorageContext& context, const StorageObjectDefinition& definition)
    : _context(context), _definition(definition), _start(Clock::Monotonic()) {}

Task<LoadResult> StorageLoader::LoadAsyncInternalWithResult(CancellationToken token) {
    try {
        if (const auto local = co_await TryLoadLocalAsync(token)) {
            co_return LoadResult{LoadStatus::Success, local};
        }
    } catch (const FileError& error) {
        // Returning here leaves the file as it is. Going on to the backend would end in a write
        // over a file that merely could not be read.
        CloudStorageLogger::Caught("Unrecoverable I/O error loading local data for " + _definition.Key);
        co_return GiveUp(error.what());
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to load local data for " + _definition.Key + ", will try remote");
        _context.Files.MarkDamaged(_definition.Key);
        // Kept beyond this handler: a remote success then reports a recovery, and a default
        // reports a failed read.
        _isCorrupted = true;
    }

    if (!_definition.LocalOnly && _context.IsSynced) {
        if (const auto remote = co_await TryLoadRemoteAsync(token)) {
            co_return LoadResult{_isCorrupted ? LoadStatus::LocalCorruptedRecoveredFromRemote : LoadStatus::Success,
                                 remote};
        }
    }
    co_return UseDefault();
}

Task<Ref<IStorageObject>> StorageLoader::TryLoadLocalAsync(CancellationToken token) {
    const std::string text = co_await _context.Files.ReadAsync(_definition.Key, token);
    // A blank file counts as no data and not as damage. Nothing is reported yet, because the step
    // that finally answers does so.
    if (Strings::IsBlank(text)) {
        co_return nullptr;
    }
    const auto obj = SyncedStorageSerializer::Deserialize(*_definition.Type, Json::Parse(text));
    // Still inside the caller's `try`, so an exception from this hook is treated like unreadable
    // text.
    obj->OnLoaded();
    CloudStorageLogger::Service().Info("Local data for " + _definition.Key + " loaded successfully");
    NotifyRead(text, /*notFound=*/false, /*success=*/true);
    co_return obj;
}

Task<Ref<IStorageObject>> StorageLoader::TryLoadRemoteAsync(CancellationToken token) {
    try {
        const auto remote = co_await _context.GetClient().GetObjectAsync(_definition.Key, token);
        if (!remote || remote->Data.IsNull()) {
            co_return nullptr;
        }
        const auto obj = SyncedStorageSerializer::Deserialize(*_definition.Type, remote->Data);
        // The next put must carry the number after the backend's: a remote 7 gives 8 here.
        obj->Sequence = remote->Sequence + 1;
        obj->OnLoaded();
        // Computed after `OnLoaded`, so that values the hook changes belong to the ancestor and do
        // not look like edits by the player. It also has to precede the write-back, which
        // serialises this object.
        obj->AncestorHash = StorageAncestorHash::Compute(*obj);
        co_await WriteBackAsync(obj, token);
        CloudStorageLogger::Service().Info("Data for " + _definition.Key + " recovered from remote storage" +
                                           (_isCorrupted ? " due to local corruption" : ""));
        NotifyRead(remote->Data.Dump(), /*notFound=*/false, /*success=*/true);
        co_return obj;
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to load remote data for " + _definition.Key);
        NotifyRead({}, /*notFound=*/false, /*success=*/false);
        // Thrown again so that the caller does not reach `UseDefault`. Only an answer without data
        // leads there.
        throw;
    }
}

// A failed write is logged and swallowed, since the object in memory is good and the load can
// still succeed.
Task<> StorageLoader::WriteBackAsync(Ref<IStorageObject> obj, CancellationToken token) {
    try {
        co_await _context.Files.WriteAsync(_definition, SyncedStorageSerializer::SerializeForLocal(*obj), token);
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to write recovered data to local storage for " + _definition.Key);
    }
}

LoadResult StorageLoader::UseDefault() const {
    const auto obj = StorageConflictClassifier::CreateDefault(*_definition.Type);
    CloudStorageLogger::Service().Info("No valid data for " + _definition.Key + ", creating default.");
    // Without corruption, a missing object is a successful read that found nothing. With it, both
    // flags are false, also when the backend was not asked or had nothing.
    NotifyRead({}, /*notFound=*/!_isCorrupted, /*success=*/!_isCorrupted);
    return {_isCorrupted ? LoadStatus::LocalCorruptedRemoteFailedUsingDefault : LoadStatus::NoDataUsingDefault, obj};
}

// The result has no object, so a caller must look at `Status` before it uses `Object`.
LoadResult StorageLoader::GiveUp(const std::string& message) const {
    NotifyRead({}, /*notFound=*/false, /*success=*/false);
    _context.Trackers.NotifyCriticalError("UnrecoverableLocalError", message, /*userDataSafe=*/false);
    return {.Status = LoadStatus::UnrecoverableLocalError, .ErrorMessage = "Unrecoverable I/O error: " + message};
}

// The size is in UTF-16 units and not in bytes: "é" counts as 1, though it takes two bytes in
// UTF-8. An empty text reports 0.
void StorageLoader::NotifyRead(const std::string& text, bool notFound, bool success) const {
    _context.Trackers.NotifyReadResult(_definition.Key, MillisecondsSince(_start), Utf::Length16(text), notFound,
                                       success);
}

} // namespace Corvel::Backend
