/*
 * Merges what the backend sent for a key with the device's copy, then updates the live instance
 * and the file. The three public operations check that the key is known and differ in whose
 * content they ask to keep; ApplyAsync may turn that choice to the backend's when the device has
 * nothing worth keeping. The merge builds a separate object, so a failed one leaves both instance
 * and file untouched. The lookups for local and remote copies also serve callers that compare the
 * two before deciding what to apply.
 */
#include "backend/storage/sync/RemoteChanges.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/serialization/StorageAncestorHash.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"
#include "backend/storage/serialization/SyncedStorageSerializer.h"
#include "engine/data/Strings.h"

#include <fmt/format.h>

namespace Corvel::Backend {
namespace {

using Serializer = SyncedStorageSerializer;

Ref<IStorageObject> TryDeserializeAndMergeResilient(const StorageObjectDefinition& definition,
                                                    const std::string& localJson, const Json& remoteData,
                                                    std::string_view label) {
    try {
        // The first attempt uses both sides. Its failure does not tell which side is at fault, so
        // the second leaves out the local text: if that works, the local text was the problem; if
        // not, the incoming data is unreadable and null tells the caller to keep what the device
        // has.
        return Serializer::DeserializeAndMerge(*definition.Type, localJson, remoteData);
    } catch (const std::exception& error) {
        CloudStorageLogger::Service().Warn(fmt::format(
            "Failed to merge {0} for {1} with potentially corrupted local data. Retrying with {0} only. Error: {2}",
            label, definition.Key, error.what()));
    }
    try {
        return Serializer::DeserializeAndMerge(*definition.Type, {}, remoteData);
    } catch (const std::exception& error) {
        CloudStorageLogger::Service().Warn(
            fmt::format("{} for {} is corrupted and cannot be deserialized. Preserving local data. Error: {}", label,
                        definition.Key, error.what()));
        return nullptr;
    }
}

/// A new object: the local text under the backend's content, if that is taken, and under the override. Empty when
/// either cannot be read.
Ref<IStorageObject> Merge(const StorageObjectDefinition& definition, std::string localJson, const RemoteChange& change,
                          bool takesContent) {
    // Taken before localJson is reassigned below, because the ancestor hash needs the state from
    // before the merge. It is null when the local text is blank or unreadable.
    const Ref<IStorageObject> snapshot = Serializer::TryParseLocalSnapshot(localJson, *definition.Type);
    // Without takesContent the object contributes only its sequence, and the null value stands in
    // for its data, in the hash computation as well.
    const Json remoteData = change.Object && takesContent ? change.Object->Data : Json();
    const Json overrideData = change.Override ? change.Override->Data : Json();
    Ref<IStorageObject> merged;
    if (change.Object) {
        merged = TryDeserializeAndMergeResilient(definition, localJson, remoteData, "remote data");
        if (!merged) {
            CloudStorageLogger::Service().Warn("Could not deserialize remote object for key " + change.Key);
            return nullptr;
        }
        // With a backend sequence of 7 the merged object gets 8, and an override on top makes it
        // 9. An override alone counts on from the local sequence instead, so 5 becomes 6.
        merged->Sequence = change.Object->Sequence + 1;
        // The override is laid over this result, not over the first local text. Its merge thereby
        // also picks up the new sequence, which is then incremented.
        localJson = Serializer::SerializeForLocal(*merged);
    }
    if (change.Override) {
        merged = TryDeserializeAndMergeResilient(definition, localJson, overrideData, "server override");
        if (!merged) {
            CloudStorageLogger::Service().Warn("Could not deserialize server override for key " + change.Key);
            return nullptr;
        }
        ++merged->Sequence;
    }
    // One of the two branches has set merged, as ApplyAsync turns away a change with neither
    // object nor override. The hash comes last because it is computed from the finished object.
    merged->AncestorHash =
        StorageAncestorHash::ComputeAncestorHashAfterServerApply(snapshot.Get(), *merged, remoteData, overrideData);
    return merged;
}

} // namespace

Task<bool> RemoteChanges::ApplyRemoteChangeAsync(RemoteChange change, CancellationToken token) {
    // An unknown key stops at the left side of the && and gives false without starting ApplyAsync.
    co_return FindDefinition(change.Key, "remote apply") &&
        co_await ApplyAsync(change, Source::Backend, "Failed to apply remote changes for ", token);
}

Task<bool> RemoteChanges::ApplyLocalWithRemoteSequenceAsync(RemoteChange change, CancellationToken token) {
    co_return FindDefinition(change.Key, "local apply") &&
        co_await ApplyAsync(change, Source::Device, "Failed to apply local with remote sequence for ", token);
}

Task<bool> RemoteChanges::ProcessServerOverrideAsync(RemoteChange change, CancellationToken token) {
    co_return FindDefinition(change.Key, "server override") &&
        co_await ApplyAsync(change, Source::Device, "Failed to apply server override for ", token);
}

Task<bool> RemoteChanges::ApplyAsync(RemoteChange change, Source source, std::string failureLabel,
                                     CancellationToken token) {
    if (!change.Object && !change.Override) {
        CloudStorageLogger::Service().Warn("No changes to apply for key " + change.Key);
        co_return false;
    }
    try {
        // Each caller has already found this key through FindDefinition, hence no null test.
        const StorageObjectDefinition& definition = *_context.Definitions.TryGetDefinitionByKey(change.Key);
        // The device's content is kept only for a definition that is not LocalOnly and has a local
        // copy other than an untouched default. Otherwise the source becomes Backend, so that the
        // backend's data is not passed over in favour of an empty or default object.
        const bool keepsLocal =
            source == Source::Device && !definition.LocalOnly && co_await HasLocalCopyAsync(definition, token);
        co_return co_await MergeAndStoreAsync(definition, change, keepsLocal ? Source::Device : Source::Backend, token);
    } catch (const std::exception&) {
        CloudStorageLogger::Caught(failureLabel + change.Key);
        // A failure with an override goes on to the caller; one without is logged and reported as
        // false.
        if (change.Override) {
            throw;
        }
        co_return false;
    }
}

Task<bool> RemoteChanges::MergeAndStoreAsync(StorageObjectDefinition definition, RemoteChange change, Source source,
                                             CancellationToken token) {
    const std::string localJson = co_await ReadLocalJsonAsync(definition, token);
    // The last check of the token before anything changes. From here to the write there is no
    // co_await, so this coroutine does not suspend between merging and refreshing the instance.
    token.ThrowIfCancelled();
    const Ref<IStorageObject> merged = Merge(definition, localJson, change, source == Source::Backend);
    if (!merged) {
        co_return false;
    }
    // Before the write: a change that the game makes while that runs would otherwise be undone after it.
    if (const auto cached = _context.Objects.Find(*definition.Type)) {
        Serializer::RefreshCachedInstance(*cached, *merged);
    }
    // The object test matters for an override alone: with no local copy its source is Backend too,
    // yet no backend content has replaced the instance, so its dirty mark stays.
    if (source == Source::Backend && change.Object) {
        _context.Objects.ClearDirty(*definition.Type);
    }
    co_await _context.Files.WriteAsync(definition, Serializer::SerializeForLocal(*merged), token);
    if (source == Source::Device) {
        CloudStorageLogger::Service().Debug("Applied local data with remote sequence for " + change.Key);
    }
    co_return true;
}

Task<std::string> RemoteChanges::ReadLocalJsonAsync(StorageObjectDefinition definition, CancellationToken token) {
    // The live instance comes before the file, since it may hold changes that have not been
    // written yet.
    if (const auto cached = _context.Objects.Find(*definition.Type)) {
        co_return Serializer::SerializeForLocal(*cached);
    }
    try {
        co_return co_await _context.Files.ReadAsync(definition.Key, token);
    } catch (const Sdk::InvalidDataError& error) {
        CloudStorageLogger::Service().Warn(
            fmt::format("Local data for {} is damaged. Error: {}", definition.Key, error.what()));
        // Empty text makes the merge start from an object without members, so damaged data does
        // not block the incoming change.
        co_return std::string();
    }
}

Task<Ref<IStorageObject>> RemoteChanges::FindLocalCopyAsync(StorageObjectDefinition definition,
                                                            CancellationToken token) {
    if (const auto cached = _context.Objects.Find(*definition.Type)) {
        // This is the game's own instance, not a copy: later changes show through it, and writing
        // to it would change the game's state.
        co_return cached;
    }
    const std::string text = co_await ReadLocalJsonAsync(definition, token);
    try {
        co_return Strings::IsBlank(text) ? nullptr : Serializer::Deserialize(*definition.Type, Json::Parse(text));
    } catch (const JsonError& error) {
        CloudStorageLogger::Service().Warn(fmt::format(
            "Cannot deserialize local data for {} during conflict gathering; deferring to resilient merge. Error: {}",
            definition.Key, error.what()));
        // The null result counts as no local copy, so ApplyAsync will then choose the backend's
        // content.
        _context.Files.MarkDamaged(definition.Key);
        co_return nullptr;
    }
}

Task<bool> RemoteChanges::HasLocalCopyAsync(StorageObjectDefinition definition, CancellationToken token) {
    const auto local = co_await FindLocalCopyAsync(definition, token);
    co_return local && !StorageConflictClassifier::IsUntouchedDefault(*local);
}

Ref<IStorageObject> RemoteChanges::ReadRemoteCopy(const StorageType& type, const SyncedStorageObject& remote) {
    Ref<IStorageObject> copy = Serializer::Deserialize(type, remote.Data);
    // Set after reading, so the record's own sequence wins over any in its data. It is not raised
    // by 1 here, unlike in a merge, because this copy is for comparison.
    copy->Sequence = remote.Sequence;
    return copy;
}

Task<bool> RemoteChanges::StillQualifiesForFastForwardAsync(StorageObjectDefinition definition,
                                                            SyncedStorageObject remote, CancellationToken token) {
    try {
        const auto local = co_await FindLocalCopyAsync(definition, token);
        // A missing local copy gives false, as does any standard exception below, including a
        // remote copy that cannot be read. In doubt the fast-forward is refused.
        co_return local&& StorageConflictClassifier::IsFastForwardable(
            StorageConflictClassifier::Classify(*local, *ReadRemoteCopy(*definition.Type, remote)));
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Error re-validating fast-forward classification for " + definition.Key);
        co_return false;
    }
}

const StorageObjectDefinition* RemoteChanges::FindDefinition(const std::string& key, std::string_view operation) const {
    const StorageObjectDefinition* const definition = _context.Definitions.TryGetDefinitionByKey(key);
    if (!definition) {
        CloudStorageLogger::Service().Info(fmt::format("Skipping {} for unknown key {}", operation, key));
    }
    return definition;
}

} // namespace Corvel::Backend
