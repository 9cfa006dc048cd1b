#pragma once

#include "core/services/IService.h"
#include "gameplay/match/pools/ObjectPoolItem.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {

/// The pools that an `ObjectPoolManager` starts with.
struct PoolPreRegisteredItemsConfig {
    struct Entry {
        std::string key;
        Template<Component> prefab;
        int initialSize = 0;
        int increment = 0;
    };

    std::vector<Entry> Entries;
};

/// Pools of small widgets, addressed by name.
class ObjectPoolManager final : public Component, public IService {
public:
    explicit ObjectPoolManager(PoolPreRegisteredItemsConfig config = {}) : _initialPoolConfig(std::move(config)) {}

    void OnServiceInitialize() override;

    void RegisterPrefab(const std::string& key, Template<Component> build, int preloadAmount, int increment);

    /// Empty for an unknown key.
    Handle<Node> Get(const std::string& key);
    /// An instance for an unknown key is destroyed.
    void Return(const std::string& key, const Handle<Node>& instance);

    template <class T>
    Handle<T> Get(const std::string& key) {
        const Handle<Node> instance = Get(key);
        return instance ? instance->Get<T>() : nullptr;
    }

    template <std::derived_from<Component> T>
    void Return(const std::string& key, const Handle<T>& component) {
        Return(key, component ? Handle<Node>(component->Owner()) : nullptr);
    }

private:
    PoolPreRegisteredItemsConfig _initialPoolConfig;
    std::map<std::string, ObjectPoolItem> _pools;
};

} // namespace Corvel
