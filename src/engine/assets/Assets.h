#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/object/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Node;

/// The bytes of a shipped file.
class FileAsset final : public Object {
public:
    explicit FileAsset(std::string bytes) : Bytes(std::move(bytes)) {}

    const std::string Bytes;
};

/// How many waiting loads are finished in one frame.
enum class LoadingPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

/// The catalogue, which maps keys to templates, objects and files, and makes each when it is first wanted.
/// Scenes have their own keys, in `Scenes`. The engine's shutdown empties it.
class Assets {
public:
    using Loader = std::function<Ref<Object>()>;

    // Registering a key again replaces it for later loads.
    static void Register(std::string key, Loader loader);
    /// Loads as a `TemplateAsset`. `build` answers a node or a component: usually it is a component's `Build`.
    static void RegisterTemplate(std::string key, std::function<Ref<Object>(Node& parent)> build);
    /// Loads as a `FileAsset`; the path is relative to assets/.
    static void RegisterFile(std::string key, std::string relativePath);

    static bool Contains(std::string_view key);
    /// Whether some handle holds the asset now.
    static bool IsLoaded(std::string_view key);

    /// Done at once when the asset is already held, and otherwise at a coming update. A failure is logged.
    template <class T>
    static AssetHandle<T> LoadAsync(const AssetReference& reference) {
        return AssetHandle<T>(Begin(reference.RuntimeKey));
    }

    /// Done when it returns.
    template <class T>
    static AssetHandle<T> Load(const AssetReference& reference) {
        AssetHandle<T> handle = LoadAsync<T>(reference);
        handle.WaitForCompletion();
        return handle;
    }

    static LoadingPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(LoadingPriority priority);

private:
    static Ref<AssetLoad> Begin(const std::string& key);
};

} // namespace Corvel
