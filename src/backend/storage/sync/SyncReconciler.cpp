/*
 * Works through the objects and overrides of a backend answer and settles them against the local
 * copies. An object's key first gets a verdict, which is carried out before the next key is read.
 * Real conflicts are only collected on the way and are settled together at the end, with one
 * resolution for all. The collected list is never cleared, so one instance serves one answer.
 */
#include "backend/storage/sync/SyncReconciler.h"

#include "backend/storage/CloudStorageLogger.h"
#include "backend/storage/StorageContext.h"
#include "backend/storage/serialization/StorageConflictClassifier.h"

#include <fmt/format.h>

namespace Corvel::Backend {

Task<> SyncReconciler::ResolveAndApplySyncConflictsAsync(std::int64_t syncAttemptId, CancellationToken token) {
    for (const auto& [key, remote] : _answer.Objects) {
        const Verdict verdict = co_await GatherAsync(key, token);
        co_await ApplyAsync(key, verdict, token);
    }
    // Overrides of keys that have an object travel with that object through `ChangeOf`; without
    // the check they would be applied twice.
    for (const auto& [key, serverOverride] : _answer.ServerOverrides) {
        if (!_answer.Objects.contains(key)) {
            co_await _changes.ApplyRemoteChangeAsync(ChangeOf(key), token);
        }
    }
    if (!_conflicts.empty()) {
        co_await ResolveConflictsAsync(syncAttemptId, token);
    }
}

Task<SyncReconciler::Verdict> SyncReconciler::GatherAsync(std::string key, CancellationToken token) {
    const StorageObjectDefinition* const definition = _context.Definitions.TryGetDefinitionByKey(key);
    if (!definition || definition->LocalOnly) {
        CloudStorageLogger::Service().Info(
            fmt::format("Skipping conflict resolution for {} key {}", definition ? "LocalOnly" : "unknown", key));
        co_return Verdict::Adopt;
    }
    // A file that cannot be read just now may hold changes, so that fails the synchronisation.
    const auto local = co_await _changes.FindLocalCopyAsync(*definition, token);
    if (!local || StorageConflictClassifier::IsUntouchedDefault(*local)) {
        co_return Verdict::Adopt;
    }
    // The local read stays outside this block, so a JSON error from it is not taken for a bad
    // payload, which would let the remote copy replace local changes.
    try {
        co_return Classify(key, local, RemoteChanges::ReadRemoteCopy(*definition->Type, _answer.Objects.at(key)));
    } catch (const JsonError& error) {
        CloudStorageLogger::Service().Warn(fmt::format(
            "Cannot pre-deserialize payload for conflict gathering on {}; deferring to resilient merge. Error: {}", key,
            error.what()));
        co_return Verdict::Adopt;
    }
}

SyncReconciler::Verdict SyncReconciler::Classify(const std::string& key, const Ref<IStorageObject>& local,
                                                 const Ref<IStorageObject>& remote) {
    // Only a strictly older remote is dropped: remote 4 against local 6 ends here, while 6 against
    // 6 goes on to be classified.
    if (remote->Sequence < local->Sequence) {
        CloudStorageLogger::Service().Info(
            fmt::format("Remote object for {} is older than local (Remote: {}, Local: {}). Ignoring remote.", key,
                        remote->Sequence, local->Sequence));
        return Verdict::Ignore;
    }
    const auto classification = StorageConflictClassifier::Classify(*local, *remote);
    if (const auto reason = StorageConflictClassifier::TryGetTrackingReason(classification)) {
        _context.Trackers.NotifyConflictAutoResolved(key, *reason, 0);
        return StorageConflictClassifier::IsFastForwardable(classification) ? Verdict::FastForward : Verdict::KeepLocal;
    }
    _conflicts.push_back(
        {key, local, remote, local->Sequence, remote->Sequence, _answer.Objects.at(key).UpdatedAtUnix});
    return Verdict::Conflict;
}

Task<> SyncReconciler::ApplyAsync(std::string key, Verdict verdict, CancellationToken token) {
    const RemoteChange change = ChangeOf(key);
    // `Conflict` matches no branch and leaves the key as it is until `ResolveConflictsAsync`;
    // `Ignore` without an override changes nothing.
    if (verdict == Verdict::Adopt) {
        co_await _changes.ApplyRemoteChangeAsync(change, token);
    } else if (verdict == Verdict::FastForward) {
        co_await ApplyAutoFastForwardAsync(change, token);
    } else if (verdict == Verdict::Ignore && change.Override) {
        // Only the override is passed on: the object is left out because it was judged older than
        // the local copy.
        co_await _changes.ApplyRemoteChangeAsync({.Key = key, .Override = change.Override}, token);
    } else if (verdict == Verdict::KeepLocal && !co_await _changes.ApplyLocalWithRemoteSequenceAsync(change, token)) {
        CloudStorageLogger::Service().Warn(
            "Failed to apply local-with-remote-sequence for remote-unchanged key " + key +
            "; local content is unaffected, sequence bookkeeping will retry on the next flush/sync.");
    }
}

Task<> SyncReconciler::ApplyAutoFastForwardAsync(RemoteChange change, CancellationToken token) {
    // `FastForward` is given only after `GatherAsync` found the definition, and only for a key of
    // `_answer.Objects`, so both pointers used here are set.
    const StorageObjectDefinition& definition = *_context.Definitions.TryGetDefinitionByKey(change.Key);
    // The local copy may have changed while earlier steps were awaited, so the classification is
    // checked again before the overwrite.
    if (co_await _changes.StillQualifiesForFastForwardAsync(definition, *change.Object, token)) {
        co_await _changes.ApplyRemoteChangeAsync(change, token);
        co_return;
    }
    CloudStorageLogger::Service().Info("Fast-forward classification for " + change.Key +
                                       " went stale; preserving local content instead of force-applying remote.");
    co_await _changes.ApplyLocalWithRemoteSequenceAsync(change, token);
}

Task<> SyncReconciler::ResolveConflictsAsync(std::int64_t syncAttemptId, CancellationToken token) {
    // One answer covers the whole batch, and anything but `UseLocal` takes the remote copies.
    const ConflictResolution resolution = co_await _context.Conflicts.ResolveConflictAsync(_conflicts, token);
    std::vector<std::string> decidedKeys;
    for (const ConflictInfo& conflict : _conflicts) {
        _context.Trackers.NotifyConflictResolved(conflict.Key, resolution, 0);
        if (resolution == ConflictResolution::UseLocal) {
            co_await _changes.ApplyLocalWithRemoteSequenceAsync(ChangeOf(conflict.Key), token);
        } else {
            co_await _changes.ApplyRemoteChangeAsync(ChangeOf(conflict.Key), token);
        }
        decidedKeys.push_back(conflict.Key);
    }
    // Queued after the loop, so an exception while a key is applied leaves no notice of a
    // resolution that was not finished.
    _context.Conflicts.EnqueueConflictResolutionNotification(resolution, std::move(decidedKeys), syncAttemptId);
}

// The lookups point into `_answer` and give null for a missing entry, so the answer must outlive
// every change built here.
RemoteChange SyncReconciler::ChangeOf(const std::string& key) const {
    return {key, FindByStorageKey(_answer.Objects, key), FindByStorageKey(_answer.ServerOverrides, key)};
}

} // namespace Corvel::Backend
