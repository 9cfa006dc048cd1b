/*
 * Turns a put that was refused for its sequences into a list of objects worth sending again. The
 * affected objects are picked out, the backend's copies are fetched in one request, and each
 * object is then repaired on its own; real conflicts are only gathered on the way and settled
 * together at the end. The answer starts as the whole put and shrinks whenever an object no longer
 * needs sending. The fetched copies are shared by all later steps, so the fetch has to come first.
 * Nothing resets the gathered state, so each recovery needs a fresh instance.
 */
#include "backend/storage/flush/SequenceRecovery.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Backend {

Task<std::vector<Ref<IStorageObject>>>
SequenceRecovery::RetrySequenceOutOfOrderAsync(std::vector<Ref<IStorageObject>> objects, CancellationToken token) {
    CloudStorageLogger::Service().Info("Retrying flush immediately due to sequence conflict");
    // Copied before the filter below, so that deleted objects and those the backend did not name
    // stay in the answer, unrepaired.
    _remaining = objects;
    // With mismatches for "a" alone and a put of "a", "b" and a deleted "c", only "a" is repaired.
    // With no mismatches, "a" and "b" both are.
    std::erase_if(objects, [this](const Ref<IStorageObject>& obj) {
        return obj->IsDeleted() || (!_mismatches.empty() && !_mismatches.contains(DefinitionOf(*obj).Key));
    });
    if (!objects.empty()) {
        co_await FetchRemoteCopiesAsync(objects, token);
    }
    for (const Ref<IStorageObject>& local : objects) {
        co_await RepairAsync(local, token);
    }
    if (!_diverged.empty()) {
        co_await ResolveDivergedAsync(token);
    }
    co_return _remaining;
}

Task<> SequenceRecovery::FetchRemoteCopiesAsync(std::vector<Ref<IStorageObject>> affected, CancellationToken token) {
    std::vector<std::string> keys;
    for (const Ref<IStorageObject>& obj : affected) {
        keys.push_back(DefinitionOf(*obj).Key);
    }
    try {
        // If this throws, the map stays empty. Every object then counts as having no visible copy,
        // and its repair works with sequences alone.
        _remoteByKey = (co_await _context.GetClient().GetObjectsAsync(keys, token)).Objects;
    } catch (const std::exception&) {
        CloudStorageLogger::Caught("Failed to fetch remote content for sequence-conflict resolution; falling back to "
                                   "sequence-only correction");
    }
}

Ref<IStorageObject> SequenceRecovery::TryReadRemoteCopy(const StorageObjectDefinition& definition) const {
    const SyncedStorageObject* const remote = FindByStorageKey(_remoteByKey, definition.Key);
    try {
        // Null stands for three cases alike: the key was not returned, its data is null, or the
        // data cannot be parsed.
        return remote && !remote->Data.IsNull() ? RemoteChanges::ReadRemoteCopy(*definition.Type, *remote) : nullptr;
    } catch (const JsonError& error) {
        CloudStorageLogger::Service().Warn(
            fmt::format("Cannot deserialize remote payload for {} during sequence-conflict resolution; falling back to "
                        "sequence-only correction. Error: {}",
                        definition.Key, error.what()));
        return nullptr;
    }
}

Task<> SequenceRecovery::RepairAsync(Ref<IStorageObject> local, CancellationToken token) {
    const StorageObjectDefinition& definition = DefinitionOf(*local);
    const std::string& key = definition.Key;
    // Has to come before any repair, because it reports the sequence with which the object was
    // refused.
    _context.Trackers.NotifyConflictOnWrite(key, local->Sequence, BackendSequence(*local), _retryIndex);
    const Ref<IStorageObject> remote = TryReadRemoteCopy(definition);
    const auto classification =
        remote ? StorageConflictClassifier::Classify(*local, *remote) : StorageConflictClassification::Unknown;
    if (const auto reason = StorageConflictClassifier::TryGetTrackingReason(classification)) {
        _context.Trackers.NotifyConflictAutoResolved(key, *reason, _retryIndex);
    }

    if (classification == StorageConflictClassification::AncestorFastForward) {
        co_await TryAdoptRemoteChangeAsync(local, token);
    } else if (classification == StorageConflictClassification::RealConflict) {
        // Only queued here, so that the resolver is asked once for all conflicts. The copy was
        // read from the map under this key, so `at` finds it.
        _diverged.push_back(
            {key, local, remote, local->Sequence, remote->Sequence, _remoteByKey.at(key).UpdatedAtUnix});
    } else if (!remote && StorageConflictClassifier::IsUntouchedDefault(*local)) {
        // It has nothing to say, and must not replace a copy that could not be seen.
        std::erase(_remaining, local);
    } else {
        // If the backend holds 7 and the object has 5, it becomes 8. When no mismatches were
        // named, its own sequence stands in, and 5 becomes 6.
        local->Sequence = BackendSequence(*local) + 1;
    }
}

// One resolution covers all the gathered conflicts. Anything but `UseLocal` takes the backend's
// copy.
Task<> SequenceRecovery::ResolveDivergedAsync(CancellationToken token) {
    const ConflictResolution resolution = co_await _context.Conflicts.ResolveConflictAsync(_diverged, token);
    std::vector<std::string> appliedKeys;
    for (const ConflictInfo& conflict : _diverged) {
        _context.Trackers.NotifyConflictResolved(conflict.Key, resolution, _retryIndex);
        if (resolution == ConflictResolution::UseLocal) {
            conflict.LocalObject->Sequence = BackendSequence(*conflict.LocalObject) + 1;
        } else if (!co_await TryAdoptRemoteChangeAsync(conflict.LocalObject, token)) {
            // A copy that was not adopted is left out of the notification, which names only keys
            // where the resolution took effect.
            continue;
        }
        appliedKeys.push_back(conflict.Key);
    }
    if (!appliedKeys.empty()) {
        _context.Conflicts.EnqueueConflictResolutionNotification(resolution, std::move(appliedKeys),
                                                                 ConflictMediator::NoSyncAttempt);
    }
}

// Needs a fetched copy for the key, as `at` throws otherwise; both callers get here only after
// such a copy was read. If it is not adopted, the object stays among those to be flushed.
Task<bool> SequenceRecovery::TryAdoptRemoteChangeAsync(Ref<IStorageObject> local, CancellationToken token) {
    const std::string& key = DefinitionOf(*local).Key;
    const bool isAdopted =
        co_await _changes.ApplyRemoteChangeAsync({.Key = key, .Object = &_remoteByKey.at(key)}, token);
    if (isAdopted) {
        std::erase(_remaining, local);
    }
    co_return isAdopted;
}

std::int64_t SequenceRecovery::BackendSequence(const IStorageObject& local) const {
    // `at` relies on the filter at the start: when mismatches are named, only objects whose keys
    // are among them get this far.
    return _mismatches.empty() ? local.Sequence : _mismatches.at(DefinitionOf(local).Key);
}

const StorageObjectDefinition& SequenceRecovery::DefinitionOf(const IStorageObject& obj) const {
    return _context.Definitions.GetDefinitionByType(obj.GetType());
}

} // namespace Corvel::Backend
