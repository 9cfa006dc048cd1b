#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Node.h"
#include "utils/pooling/ObjectPoolConfig.h"

#include <deque>
#include <string>
#include <vector>

namespace Corvel {

class TemplateAsset;

/// The type that a pool hands out: a node, or a component that its template has.
struct PooledType {
    std::string Name;
    /// The instance in a freshly built tree, or null.
    Object* (*FindIn)(Node& built);

    template <class T>
    static PooledType Of() {
        return {TypeName<T>(), [](Node& built) -> Object* {
                    if constexpr (std::is_same_v<T, Node>) {
                        return &built;
                    } else {
                        return built.GetInChildren<T>(Search::IncludeInactive).AsObject();
                    }
                }};
    }
};

/// The idle and the handed-out instances of one template. An instance is active exactly while it is handed out.
class VariantPool : public Object {
public:
    explicit VariantPool(PooledType type) : _type(std::move(type)) {}

    /// Chooses the template by cohort. Instances will live under `container`.
    Task<> Initialize(VariantPoolConfig config, Handle<Node> container, CancellationToken token);
    Task<> Prewarm(CancellationToken token);

    Handle<Object> Get();
    bool Return(Handle<Object> instance);
    void ReturnAll();
    void Dispose();

    const std::deque<Handle<Object>>& InactiveItems() const { return _inactiveItems; }
    /// In the order in which they were handed out.
    const std::vector<Handle<Object>>& ActiveItems() const { return _activeItems; }
    const std::string& Cohort() const { return _cohort; }

protected:
    static Node& NodeOf(Object& instance);

    virtual void OnGet(Object& instance);
    virtual void OnReturn(Object& instance);
    virtual void OnDiscard(Object& instance);

private:
    Task<> LoadCohortTemplate(VariantCohortResult choice, CancellationToken token);
    bool HasPooledType(const TemplateAsset& candidate) const;
    Task<> CreateInstances(int count, int packSize, CancellationToken token);
    Handle<Object> CreateInstance();
    void TryGrow();
    void Discard(const Handle<Object>& instance);
    void LogError(std::string_view message) const;

    PooledType _type;
    VariantPoolConfig _config;
    Handle<Node> _container;
    std::string _containerName;
    CancellationSource _lifetime;
    AssetHandle<TemplateAsset> _templateHandle;
    Ref<TemplateAsset> _template;
    std::string _cohort{DefaultPoolVariant};
    std::deque<Handle<Object>> _inactiveItems;
    std::vector<Handle<Object>> _activeItems;
    bool _isGrowing = false;
};

/// A variant whose instances are `IPoolable`, and are cleaned up when they come back.
class PoolableVariantPool : public VariantPool {
public:
    using VariantPool::VariantPool;

protected:
    void OnReturn(Object& instance) override;
    void OnDiscard(Object& instance) override;
};

} // namespace Corvel
