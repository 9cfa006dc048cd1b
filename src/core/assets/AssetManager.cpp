/*
 * Loads and releases pass one gate here, which logs and refuses them when their argument is
 * invalid or the service has not been initialized.
 */
#include "core/assets/AssetManager.h"

#include "engine/runtime/Log.h"

namespace Corvel {

void AssetManager::ReleaseAsset(AnyAssetHandle& handle) const {
    if (Allows(handle.IsValid(), "release asset, handle is invalid")) {
        handle.Release();
    }
}

bool AssetManager::Allows(bool isValid, const char* refusal) const {
    if (!isValid || !_isInitialized) {
        Log::Error(fmt::format("AssetManager: Cannot {} or the asset system is not initialized", refusal));
    }
    return isValid && _isInitialized;
}

} // namespace Corvel
