#pragma once

#include "core/services/IService.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/Assets.h"
#include "utils/BackgroundLoadingPriorityScope.h"

#include <functional>
#include <string>

namespace Corvel {

/// Loads with a callback, and loads that block. It refuses all of them until it has started as a service.
class AssetManager final : public Object, public IService {
public:
    template <class T>
    using Callback = std::function<void(Ref<T>)>;

    void OnServiceInitialize() override { _isInitialized = true; }

    /// `onComplete` always runs, with nothing when the load is refused or fails, as long as the handle is kept.
    template <class T>
    AssetHandle<T> LoadAssetAsync(const AssetReference& reference, Callback<T> onComplete = {}) {
        return Notify(Begin<T>(reference, MissingReference), std::move(onComplete));
    }

    template <class T>
    AssetHandle<T> LoadAssetByPathAsync(const std::string& path, Callback<T> onComplete = {}) {
        return Notify(Begin<T>(path, MissingPath), std::move(onComplete));
    }

    /// The handle's result is empty when the load was refused or failed.
    template <class T>
    AssetHandle<T> LoadAssetSync(const AssetReference& reference) {
        return Finish(Begin<T>(reference, MissingReference));
    }

    template <class T>
    AssetHandle<T> LoadAssetByPathSync(const std::string& path) {
        return Finish(Begin<T>(path, MissingPath));
    }

    void ReleaseAsset(AnyAssetHandle& handle) const;

private:
    static constexpr const char* MissingReference = "load asset, reference is null";
    static constexpr const char* MissingPath = "load asset, path is null or empty";

    bool Allows(bool isValid, const char* refusal) const;

    template <class T>
    AssetHandle<T> Begin(const AssetReference& reference, const char* refusal) const {
        return Allows(reference.RuntimeKeyIsValid(), refusal) ? Assets::LoadAsync<T>(reference) : AssetHandle<T>();
    }

    template <class T>
    static AssetHandle<T> Notify(AssetHandle<T> handle, Callback<T> onComplete) {
        if (onComplete) {
            NotifyAsync(handle, std::move(onComplete)).Forget();
        }
        return handle;
    }

    template <class T>
    static Task<> NotifyAsync(AssetHandle<T> handle, Callback<T> onComplete) {
        try {
            co_await handle.WaitAsync();
        } catch (const AssetError&) {
            handle.Release();
        }
        onComplete(handle.Result());
    }

    template <class T>
    static AssetHandle<T> Finish(AssetHandle<T> handle) {
        const BackgroundLoadingPriorityScope urgent(LoadingPriority::High);
        handle.WaitForCompletion();
        return handle;
    }

    bool _isInitialized = false;
};

} // namespace Corvel
