#pragma once

#include "backend/storage/model/FlushResult.h"
#include "backend/storage/model/IStorageObject.h"
#include "engine/async/Task.h"
#include "sdk/core/services/IDisposable.h"

namespace Corvel::Backend {

/// Typed objects that are kept in local files and, unless they are local-only, follow the account to other devices.
/// After `ShutdownAsync`, loads and flushes throw `std::logic_error` until the next synchronisation.
class IStorageService : public Sdk::IDisposable {
public:
    /// Called after each synchronisation, and at once if there has been one.
    virtual void SubscribeOnSynced(Object& owner, Action subscriber) = 0;
    virtual void UnsubscribeOnSynced(Object& owner) = 0;

    /// Makes this device the account's master and brings both sides into agreement, unless that has been done.
    virtual Task<> SynchronizeAsync(CancellationToken token = {}) = 0;
    /// The same, but also when it has been done.
    virtual Task<> EnsureSyncedAsync(CancellationToken token = {}) = 0;

    /// From its file, else from the backend, else a default. All callers share one instance, which a synchronisation
    /// updates in place.
    template <class T>
    Task<Ref<T>> LoadAsync(CancellationToken token = {}) {
        return As<T>(LoadObjectAsync(T::Type(), token));
    }

    virtual Task<FlushResult> Flush(Ref<IStorageObject> obj, CancellationToken token = {}) = 0;
    /// Leaves a changed object to the next `FlushDirtyNow`.
    virtual void MarkDirty(const IStorageObject& obj) = 0;
    /// The result covers every change made before the call. The task never fails.
    virtual Task<FlushResult> FlushDirtyNow() = 0;

    /// `clearData` also wipes the local files and drops the subscribers.
    virtual Task<> ShutdownAsync(bool clearData) = 0;
    /// Whether a shutdown has stopped the service until the next synchronisation.
    virtual bool IsShutDown() const = 0;

protected:
    virtual Task<Ref<IStorageObject>> LoadObjectAsync(const StorageType& type, CancellationToken token) = 0;

private:
    template <class T>
    static Task<Ref<T>> As(Task<Ref<IStorageObject>> load) {
        co_return (co_await load).template As<T>();
    }
};

} // namespace Corvel::Backend
