#pragma once

#include "core/assets/AssetLease.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/data/TimeSpan.h"

#include <map>
#include <memory>
#include <string>

namespace Corvel {

/// A load that took longer than its caller allowed. The load itself runs on.
class AssetTimeoutError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A provider's record of one key.
struct AssetsProviderEntry {
    std::string Key;
    AssetHandle<Object> Handle;
    bool IsDisposed = false;
    bool IsWaitingForCompletion = false;
    bool HasWarnedHighCount = false;
    int MaxCount = 0;
    /// One for each lease, and one for each load in flight.
    int Count = 0;
    int PendingLoads = 0;

    void Increment();
    std::string GetStateLog() const;
};

/// Loads each key once, however many hold a lease of it, and lets it go with the last lease.
class AnyAssetsProvider : public Object, public IService, public IDisposable {
public:
    void OnServiceInitialize() override {}
    /// Every lease becomes invalid.
    void Dispose() override;

protected:
    explicit AnyAssetsProvider(std::string assetTypeName) : _assetTypeName(std::move(assetTypeName)) {}

    Task<AnyAssetLease> LoadLease(AssetReference reference, TimeSpan timeout, CancellationToken token);

    /// More references to one key than this are taken for a leak, and warned of.
    virtual int TooMuchReferencesThreshold() const { return 5; }
    virtual AssetHandle<Object> LoadHandle(const std::string& key);
    virtual void OnLoadFailed(const std::string& key, const std::exception_ptr& failure, bool isCritical);

private:
    friend class AnyAssetLease;
    using Entry = std::shared_ptr<AssetsProviderEntry>;

    virtual bool IsOfAssetType(const Object* asset) const = 0;

    Entry FetchEntry(const std::string& key);
    Task<Ref<Object>> AwaitEntry(Entry entry, TimeSpan timeout, CancellationToken token);
    void FinishLoad(const Entry& entry, bool keepReference);
    void ReleaseLease(const Entry& entry);
    void TryReleaseEntry(const Entry& entry);
    void OnDeferredReleaseCompleted(const Entry& entry);
    void ReportLoadError(const std::string& key, const std::exception_ptr& failure);
    void LogInconsistency(const AssetsProviderEntry& entry, std::string_view what) const;

    std::string _assetTypeName;
    std::map<std::string, Entry> _entries;
    /// For each key whose failure was reported: whether that was a critical one.
    std::map<std::string, bool> _reportedLoadErrors;
};

/// The base of the services that lease out assets of type `T`.
template <class T>
class AssetsProvider : public AnyAssetsProvider {
public:
    AssetsProvider() : AnyAssetsProvider(Corvel::TypeName<T>()) {}

    /// A failure is logged and answers the empty lease. A timeout above zero may throw `AssetTimeoutError`.
    Task<AssetLease<T>> LoadAsset(AssetReference reference, CancellationToken token = {}, TimeSpan timeout = {}) {
        co_return AssetLease<T>(co_await LoadLease(std::move(reference), timeout, std::move(token)));
    }

private:
    bool IsOfAssetType(const Object* asset) const final { return dynamic_cast<const T*>(asset) != nullptr; }
};

} // namespace Corvel
