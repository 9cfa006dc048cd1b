#pragma once

#include "engine/scene/Component.h"
#include "utils/pooling/IPool.h"
#include "utils/pooling/VariantPool.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// What every pool is, whatever it hands out: one `VariantPool` for each of its variants.
class AnyObjectPool : public Component, public IPool {
public:
    void SetConfig(ObjectPoolConfig config) { _config = std::move(config); }

    Task<> Initialize(CancellationToken token) override;
    Task<> Prewarm(CancellationToken token) override;
    void OnServiceInitialize() override {}
    void Dispose() override;
    /// A pool that answers false is neither initialised nor prewarmed.
    virtual bool IsPoolEnabled() const { return true; }

    const std::string& Name() const { return Owner().Name(); }
    bool IsDisposed() const { return _isDisposed; }

    bool Return(const Handle<Object>& instance, std::string_view variant = DefaultPoolVariant);
    void ReturnAll();
    /// Whether that variant has handed the instance out.
    bool Contains(const Handle<Object>& instance, std::string_view variant = DefaultPoolVariant) const;
    int GetInactiveCount(std::string_view variant = DefaultPoolVariant) const;

protected:
    explicit AnyObjectPool(PooledType type) : _type(std::move(type)) {}

    const PooledType& GetPooledType() const { return _type; }
    virtual Ref<VariantPool> CreateVariantPool() { return MakeRef<VariantPool>(_type); }
    /// Null, and logged, for a variant that does not exist.
    VariantPool* RequireVariant(std::string_view variant) const;

    void OnRelease() override { Dispose(); }

private:
    struct NamedVariant {
        std::string Name;
        Ref<VariantPool> Pool;
    };

    Task<> AddVariant(VariantPoolConfig config, CancellationToken token);
    VariantPool* FindVariant(std::string_view variant) const;
    bool RequireUsable() const;
    std::string Describe(std::string_view message) const;

    PooledType _type;
    std::optional<ObjectPoolConfig> _config;
    std::vector<NamedVariant> _variantPools;
    bool _isInitialized = false;
    bool _isDisposed = false;
};

/// A pool of nodes or of components. Derive from one of its three forms, and add it to a scene's pool manager.
template <class T>
class ObjectPool : public AnyObjectPool {
public:
    ObjectPool() : AnyObjectPool(PooledType::Of<T>()) {}

    /// Empty when no instance can be made.
    Handle<T> Get(std::string_view variant = DefaultPoolVariant) {
        VariantPool* pool = RequireVariant(variant);
        return pool ? static_cast<T*>(pool->Get().Get()) : nullptr;
    }

    /// A copy, so that a loop over it may return instances. It leaves out the destroyed.
    std::vector<Handle<T>> GetActiveItems(std::string_view variant = DefaultPoolVariant) const {
        std::vector<Handle<T>> items;
        if (const VariantPool* pool = RequireVariant(variant)) {
            for (const Handle<Object>& item : pool->ActiveItems()) {
                if (item) {
                    items.emplace_back(static_cast<T*>(item.Get()));
                }
            }
        }
        return items;
    }
};

using SceneObjectPool = ObjectPool<Node>;

template <class T>
using ComponentPool = ObjectPool<T>;

/// A pool of components that are `IPoolable`.
template <class T>
class PoolablePool : public ComponentPool<T> {
    static_assert(std::derived_from<T, IPoolable>);

protected:
    Ref<VariantPool> CreateVariantPool() override { return MakeRef<PoolableVariantPool>(this->GetPooledType()); }
};

} // namespace Corvel
