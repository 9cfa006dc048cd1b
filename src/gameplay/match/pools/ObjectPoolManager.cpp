/*
 * Keeps one ObjectPoolItem per key and forwards requests to it. The configured pools are
 * registered when the service initializes, and others can be added later through the same
 * RegisterPrefab. Unknown keys, null instances and repeated registrations are logged as warnings
 * and do not stop the caller.
 */
#include "gameplay/match/pools/ObjectPoolManager.h"

#include "engine/data/Strings.h"
#include "engine/runtime/Log.h"

namespace Corvel {

void ObjectPoolManager::OnServiceInitialize() {
    for (const auto& entry : _initialPoolConfig.Entries) {
        if (Strings::IsBlank(entry.key)) {
            Log::Warning("[PoolService] Found an empty key in the pool configuration. Skipping. ");
        } else {
            RegisterPrefab(entry.key, entry.prefab, entry.initialSize, entry.increment);
        }
    }
}

void ObjectPoolManager::RegisterPrefab(const std::string& key, Template<Component> build, int preloadAmount,
                                       int increment) {
    // The first registration of a key wins. For a key that exists, try_emplace builds nothing, so
    // no copies are preloaded in vain.
    if (!_pools.try_emplace(key, std::move(build), Owner(), preloadAmount, increment).second) {
        Log::Warning("[PoolService] Pool with key " + key + " already exists. Skipping registration.");
    }
}

Handle<Node> ObjectPoolManager::Get(const std::string& key) {
    const auto pool = _pools.find(key);
    if (pool == _pools.end()) {
        Log::Warning("[PoolService] No pool found for key: " + key);
        return nullptr;
    }
    return pool->second.Get();
}

void ObjectPoolManager::Return(const std::string& key, const Handle<Node>& instance) {
    if (!instance) {
        Log::Warning("[PoolService] Tried to return null instance to pool: " + key);
        return;
    }
    const auto pool = _pools.find(key);
    if (pool == _pools.end()) {
        Log::Warning("[PoolService] Tried to return object to unknown pool: " + key);
        // No pool can take the instance, so it is destroyed rather than left active in the scene.
        Destroy(instance);
        return;
    }
    pool->second.Return(*instance);
}

} // namespace Corvel
