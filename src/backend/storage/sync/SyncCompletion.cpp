/*
 * Closes a synchronisation by sending the stored files to the backend, along with the tokens of
 * the overrides it issued. Definitions that are not local-only are read and turned into records,
 * and the batch goes out in one call. When that succeeds, the objects sent are looked at again,
 * and those whose content has changed get a new ancestor hash in the cache and in the file.
 */
#include "backend/storage/sync/SyncCompletion.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "engine/data/Enum.h"
#include "engine/data/Strings.h"

#include <stdexcept>
#include <vector>

namespace Corvel::Backend {

Task<> SyncCompletion::CompleteSynchronizationAsync(CancellationToken token) {
    ByStorageKey<std::string> overrideTokens;
    for (const auto& [key, serverOverride] : _answer.ServerOverrides) {
        overrideTokens.emplace(key, serverOverride.Token);
    }
    std::vector<Ref<IStorageObject>> prepared;
    std::vector<SyncedStorageObject> objects;
    for (const StorageObjectDefinition& definition : _context.Definitions.All()) {
        if (const auto obj = co_await PrepareAsync(definition, token)) {
            prepared.push_back(obj);
            objects.push_back({definition.Key, obj->Sequence, SyncedStorageSerializer::SerializeForRemote(*obj)});
        }
    }

    const CompleteSyncResult result =
        co_await _context.GetClient().CompleteSyncAsync(_context.InstallationId(), overrideTokens, objects, token);
    // Ancestors may change only after this check: a hash recorded for refused content would claim
    // an agreement that the backend never made.
    if (result.Status != CompleteSyncStatus::Success) {
        throw std::runtime_error("Complete sync failed with status: " + Enum::Name(result.Status));
    }
    for (const Ref<IStorageObject>& sent : prepared) {
        co_await RecordAgreementAsync(sent);
    }
}

Task<Ref<IStorageObject>> SyncCompletion::PrepareAsync(StorageObjectDefinition definition, CancellationToken token) {
    if (definition.LocalOnly) {
        co_return nullptr;
    }
    try {
        const std::string text = co_await _context.Files.ReadAsync(definition.Key, token);
        co_return Strings::IsBlank(text) ? StorageConflictClassifier::CreateDefault(*definition.Type)
                                         : SyncedStorageSerializer::Deserialize(*definition.Type, Json::Parse(text));
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to prepare object for sync: " + definition.Key);
        // The token of every override goes out in the call, so leaving this key out would
        // acknowledge a correction whose result was not sent. The whole synchronisation fails
        // instead.
        if (_answer.ServerOverrides.contains(definition.Key)) {
            throw;
        }
        co_return nullptr;
    }
}

// Without this, what the next device builds on the content sent here would come back as a conflict with it.
Task<> SyncCompletion::RecordAgreementAsync(Ref<IStorageObject> sent) {
    const StorageObjectDefinition& definition = _context.Definitions.GetDefinitionByType(sent->GetType());
    const ObjectMetadata* const stored = FindByStorageKey(_answer.Metadata, definition.Key);
    // The metadata predates this call. With 7 stored, a sent 7 stops here and a sent 8 goes on, as
    // does a key without metadata.
    const bool wasPassedOver = stored && stored->Sequence >= sent->Sequence;
    if (wasPassedOver || StorageAncestorHash::LocalUnchanged(*sent) ||
        StorageConflictClassifier::IsUntouchedDefault(*sent)) {
        co_return;
    }
    sent->AncestorHash = StorageAncestorHash::Compute(*sent);
    // The object sent was read from the file and is not the cached one, so the cache needs the
    // hash too; the cached content stays as it is.
    if (const auto cached = _context.Objects.Find(sent->GetType())) {
        cached->AncestorHash = sent->AncestorHash;
    }
    // The backend has accepted by now, so a failed write is only logged.
    try {
        co_await _context.Files.WriteAsync(definition, SyncedStorageSerializer::SerializeForLocal(*sent), {});
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to update local storage with new ancestor for " + definition.Key);
    }
}

} // namespace Corvel::Backend
