#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/assets/Assets.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Corvel {

// These say what a key is meant to load.
using AssetReferenceAudioClip = AssetReference;
using AssetReferenceCharactersViewConfiguration = AssetReference;
using AssetReferenceConfigurationAsset = AssetReference;
using AssetReferenceMaterial = AssetReference;
using AssetReferencePowersConfiguration = AssetReference;
using AssetReferenceSkinViewConfig = AssetReference;

/// Loads that leave nothing held when they fail or are cancelled. Cancelling ends a wait at once.
class AssetLoadExtensions {
public:
    /// Answers the handle, which keeps the asset for as long as the caller keeps it.
    template <class T>
    static Task<AssetHandle<T>> SafeLoadAsync(AssetHandle<T> handle, CancellationToken token) {
        co_await handle.WaitAsync(std::move(token));
        co_return handle;
    }

    template <class T>
    static Task<AssetHandle<T>> SafeLoadAsync(const AssetReference& reference, CancellationToken token) {
        return SafeLoadAsync(Assets::LoadAsync<T>(reference), std::move(token));
    }

    /// Answers the asset without keeping it in the catalogue. A cancelled load runs on to its end.
    template <class T>
    static Task<Ref<T>> AwaitAndRelease(AssetHandle<T> handle, CancellationToken token) {
        Task<Ref<T>> result = handle.WaitAsync(std::move(token));
        ReleaseWhenDone(handle);
        return result;
    }

    static void SafeRelease(AnyAssetHandle& handle) { handle.Release(); }
    /// Takes the handle over, and lets a load that is still running finish.
    static void ReleaseWhenDone(AnyAssetHandle& handle);
};

} // namespace Corvel
