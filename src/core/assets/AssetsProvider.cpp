/*
 * Leases out assets by key through a map of shared, counted entries. A load finds or creates the
 * entry, counts itself there both as a reference and as a pending load, and waits for the entry's
 * handle. When it ends, the pending count drops and the reference either passes to the new lease
 * or is given back. An entry is released once both counts are zero and its handle is done; if the
 * handle is still loading, its completion triggers another try. Disposal marks the entries, and
 * the later steps of loads and leases check that mark before touching them.
 */
#include "core/assets/AssetsProvider.h"

#include "core/assets/AssetLoadErrors.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/async/Waits.h"
#include "engine/data/Strings.h"

#include <algorithm>

namespace Corvel {

namespace {

Task<Ref<Object>> AwaitWithin(AssetHandle<Object> handle, TimeSpan timeout, CancellationToken token) {
    // A timeout of zero or below means no limit, and a finished handle needs none.
    if (timeout <= TimeSpan::Zero() || handle.IsDone()) {
        co_return co_await handle.WaitAsync(token);
    }
    const auto limit = CancellationSource::Linked({token});
    limit.CancelAfter(static_cast<float>(timeout.TotalSeconds()));
    try {
        co_return co_await handle.WaitAsync(limit.Token());
    } catch (const OperationCancelled&) {
        // The caller's cancellation and the time limit both arrive as the same exception. Checking
        // the caller's token first passes a real cancellation on, and leaves the timeout error for
        // the limit alone.
        token.ThrowIfCancelled();
        throw AssetTimeoutError("The asset did not load within " + timeout.ToString());
    }
}

} // namespace

void AssetsProviderEntry::Increment() {
    MaxCount = std::max(MaxCount, ++Count);
}

std::string AssetsProviderEntry::GetStateLog() const {
    return fmt::format("count={}, pendingLoads={}, isHandleValid={}, maxCount={}", Count, PendingLoads,
                       Strings::FromBool(Handle.IsValid()), MaxCount);
}

void AnyAssetsProvider::Dispose() {
    // The map is emptied before the loop. Leases may still share an entry, and the mark makes
    // their later release return without touching the counts.
    for (const auto& [key, entry] : std::exchange(_entries, {})) {
        entry->IsDisposed = true;
        AssetLoadExtensions::ReleaseWhenDone(entry->Handle);
    }
    _reportedLoadErrors.clear();
}

Task<AnyAssetLease> AnyAssetsProvider::LoadLease(AssetReference reference, TimeSpan timeout, CancellationToken token) {
    if (!reference.RuntimeKeyIsValid()) {
        VandorLogger::LogError(fmt::format("Cannot load {}. Invalid asset reference.", _assetTypeName),
                               LogCategory::Assets);
        co_return AnyAssetLease();
    }
    // Throws before anything is counted, so there is nothing to undo.
    token.ThrowIfCancelled();
    const Entry entry = FetchEntry(reference.RuntimeKey);

    // Counted as given up unless it ends with an asset: also when it is cancelled, times out or is stopped.
    bool isLeased = false;
    // A shared pointer runs its deleter even when it holds null, which makes this a scope guard.
    // It is declared after the locals it refers to, so it runs before they are destroyed.
    const std::shared_ptr<void> finish(nullptr, [&](void*) { FinishLoad(entry, isLeased); });
    const Ref<Object> asset = co_await AwaitEntry(entry, timeout, token);
    // The provider may have been disposed during the wait, in which case the loaded asset is not
    // leased.
    isLeased = asset && !entry->IsDisposed;
    co_return isLeased ? AnyAssetLease(*this, entry, asset) : AnyAssetLease();
}

AnyAssetsProvider::Entry AnyAssetsProvider::FetchEntry(const std::string& key) {
    if (!_entries.contains(key)) {
        _entries.emplace(key, std::make_shared<AssetsProviderEntry>(key, LoadHandle(key)));
    } else if (AssetsProviderEntry& held = *_entries.at(key); !held.Handle.IsValid()) {
        LogInconsistency(held, "Invalid active handle detected");
        // Only the handle is replaced. The entry stays, and with it the counts and the leases that
        // point to it.
        held.Handle = LoadHandle(key);
    }
    const Entry entry = _entries.at(key);
    // Both counts rise before the caller starts to wait, so the entry cannot be released by
    // another lease that ends meanwhile.
    entry->Increment();
    ++entry->PendingLoads;
    // Loads in flight count too. With the default threshold of 5 the sixth reference warns, and
    // the flag keeps the entry from warning again.
    if (entry->Count > TooMuchReferencesThreshold() && !std::exchange(entry->HasWarnedHighCount, true)) {
        VandorLogger::LogWarning(
            fmt::format("[{}] High amount of {} references warning: count={}. Make sure we do not have leaks!", key,
                        _assetTypeName, entry->Count),
            LogCategory::Assets);
    }
    return entry;
}

Task<Ref<Object>> AnyAssetsProvider::AwaitEntry(Entry entry, TimeSpan timeout, CancellationToken token) {
    std::exception_ptr failure;
    try {
        // A timeout is not an `AssetError`, so it passes the handler below and reaches the caller.
        // A null asset or one of the wrong type falls through and is reported without an
        // exception.
        const Ref<Object> asset = co_await AwaitWithin(entry->Handle, timeout, token);
        if (asset && IsOfAssetType(asset.Get())) {
            co_return asset;
        }
    } catch (const AssetError&) {
        failure = std::current_exception();
    }
    if (!entry->IsDisposed) {
        ReportLoadError(entry->Key, failure);
    }
    co_return nullptr;
}

void AnyAssetsProvider::FinishLoad(const Entry& entry, bool keepReference) {
    if (entry->IsDisposed) {
        return;
    }
    // The pending count has to drop before the reference is given back, because an entry with a
    // pending load is not released. For a lone load that fails, both go from 1 to 0 and the entry
    // can go.
    if (entry->PendingLoads < 1) {
        LogInconsistency(*entry, "Pending load underflow");
    } else {
        --entry->PendingLoads;
    }
    if (!keepReference) {
        ReleaseLease(entry);
    }
}

void AnyAssetsProvider::ReleaseLease(const Entry& entry) {
    if (entry->IsDisposed) {
        return;
    }
    if (entry->Count < 1) {
        LogInconsistency(*entry, "Invalid release");
    } else {
        --entry->Count;
    }
    TryReleaseEntry(entry);
}

void AnyAssetsProvider::TryReleaseEntry(const Entry& entry) {
    if (entry->IsDisposed || entry->Count > 0 || entry->PendingLoads > 0) {
        return;
    }
    // Reached when the waiting loads gave up early, for instance on a timeout. The flag allows one
    // callback at a time, however many give up.
    if (!entry->Handle.IsDone()) {
        if (!std::exchange(entry->IsWaitingForCompletion, true)) {
            // Weak, because the entry owns the load that keeps this callback.
            entry->Handle.OnCompleted(WhileAlive(
                this, [this, waiting = std::weak_ptr(entry)] { OnDeferredReleaseCompleted(waiting.lock()); }));
        }
        return;
    }
    if (!entry->Handle.IsValid()) {
        LogInconsistency(*entry, "Releasing invalid handle");
    }
    entry->Handle.Release();
    // Compares the entry itself and not just the key, so that an old entry cannot erase a newer
    // one stored under the same key.
    if (const auto held = _entries.find(entry->Key); held != _entries.end() && held->second == entry) {
        _entries.erase(held);
    }
}

void AnyAssetsProvider::OnDeferredReleaseCompleted(const Entry& entry) {
    if (!entry || entry->IsDisposed || !entry->Handle.IsValid()) {
        return;
    }
    // Cleared first, so that a later release can register a callback again if it has to.
    entry->IsWaitingForCompletion = false;
    // Loads that gave up did not see how the handle ended, so its failure is reported from here.
    if (const std::exception_ptr failure = entry->Handle.Failure()) {
        ReportLoadError(entry->Key, failure);
    }
    // Checks the counts afresh, so a load that joined in the meantime keeps the entry.
    TryReleaseEntry(entry);
}

void AnyAssetsProvider::ReportLoadError(const std::string& key, const std::exception_ptr& failure) {
    const bool isCritical = failure && AssetLoadErrors::IsCritical(failure);
    const auto [reported, isFirst] = _reportedLoadErrors.try_emplace(key, isCritical);
    // A key is reported once, and a second time only if a critical failure follows one that was
    // not. The reverse order stays at one report.
    if (isFirst || (isCritical && !reported->second)) {
        reported->second = isCritical;
        OnLoadFailed(key, failure, isCritical);
    }
}

AssetHandle<Object> AnyAssetsProvider::LoadHandle(const std::string& key) {
    return Assets::LoadAsync<Object>(key);
}

void AnyAssetsProvider::OnLoadFailed(const std::string& key, const std::exception_ptr& failure, bool isCritical) {
    if (isCritical) {
        VandorLogger::LogException(failure, LogCategory::Assets);
        return;
    }
    const std::string reason = AssetLoadErrors::Describe(failure);
    VandorLogger::LogError(
        fmt::format("[{}] Failed to load {}: {}", key, _assetTypeName, reason.empty() ? "Loaded null asset." : reason),
        LogCategory::Assets);
}

void AnyAssetsProvider::LogInconsistency(const AssetsProviderEntry& entry, std::string_view what) const {
    VandorLogger::LogError(fmt::format("[{}] {} for {}. {}", entry.Key, what, _assetTypeName, entry.GetStateLog()),
                           LogCategory::Assets);
}

} // namespace Corvel
