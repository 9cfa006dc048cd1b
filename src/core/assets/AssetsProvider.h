#pragma once

#include "core/services/IService.h"
#include "engine/assets/Assets.h"
#include "engine/async/Waits.h"

#include <stdexcept>

namespace Corvel {

/// A load that took longer than its caller allowed.
class AssetTimeoutError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One hold on a loaded asset. The default lease is empty.
template <class T>
class AssetLease {
public:
    AssetLease() = default;
    explicit AssetLease(AssetHandle<T> handle) : _handle(std::move(handle)) {}

    bool IsValid() const { return _handle.IsValid(); }
    Ref<T> Asset() const { return _handle.Result(); }
    void Dispose() { _handle.Release(); }

private:
    AssetHandle<T> _handle;
};

/// Loads each asset of one type once, and hands every user a lease on it.
// TODO(core/assets): counted entries, the leak warning, reporting each failure once, and disposal.
template <class T>
class AssetsProvider : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    /// Empty when the load failed. A timeout above zero, in real seconds, throws `AssetTimeoutError`.
    Task<AssetLease<T>> LoadAsset(AssetReference reference, CancellationToken token, float timeout = 0.f) {
        const AssetHandle<T> handle = Assets::LoadAsync<T>(reference);
        try {
            const Task<Ref<T>> load = handle.WaitAsync(token);
            if (timeout > 0.f && !co_await Wait::Within(load, timeout, token)) {
                throw AssetTimeoutError("Loading " + reference.RuntimeKey + " timed out");
            }
            co_await load;
        } catch (const AssetError&) {
            co_return AssetLease<T>();
        }
        co_return AssetLease<T>(handle);
    }
};

} // namespace Corvel
