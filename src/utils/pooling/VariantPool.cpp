/*
 * Hands out instances of one template and takes them back, through a queue of idle ones and a list
 * of active ones. Initialize must come first, since it settles the template: the chosen cohort's
 * if it loads and contains the pooled type, otherwise the default. Get may start growth in the
 * background, which shares CreateInstances with Prewarm. The virtual hooks OnGet, OnReturn and
 * OnDiscard let the poolable form add its clean-up, and Dispose cancels growth and destroys both
 * lists.
 */
#include "utils/pooling/VariantPool.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/async/VandorTask.h"
#include "core/logging/VandorLogger.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/runtime/Log.h"
#include "utils/pooling/IPool.h"

#include <algorithm>
#include <memory>

namespace Corvel {

Task<> VariantPool::Initialize(VariantPoolConfig config, Handle<Node> container, CancellationToken token) {
    if (!container) {
        throw std::invalid_argument("container");
    }
    _config = std::move(config);
    _container = container;
    _containerName = container->Name();

    co_await LoadCohortTemplate(VariantCohortSelector::Select(_config.Cohorts), token);
    // LoadCohortTemplate reports success only by setting the template; in every other case it is
    // still null here.
    if (_template) {
        co_return;
    }
    const auto fallback = MakeRef<TemplateAsset>(_config.DefaultTemplate);
    if (_config.DefaultTemplate && HasPooledType(*fallback)) {
        _template = fallback;
    } else {
        // Logged, not thrown: initialisation still completes, and each later Get logs an error and
        // returns null.
        LogError(fmt::format("Default template is null or does not contain {}. Pool will remain empty.", _type.Name));
    }
}

Task<> VariantPool::LoadCohortTemplate(VariantCohortResult choice, CancellationToken token) {
    if (choice.HasConflict) {
        LogError("Multiple active cohorts share the highest priority. Using default template.");
    }
    if (choice.HasMissingTemplate) {
        LogError(fmt::format("Active cohort '{}' has no template. Using default template.", choice.Cohort));
    }
    if (!choice.CohortTemplate) {
        co_return;
    }
    try {
        const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(*choice.CohortTemplate, token);
        if (!HasPooledType(*handle.Result())) {
            LogError(fmt::format("Loaded cohort '{}' template does not contain {}. Using default template.",
                                 choice.Cohort, _type.Name));
            co_return;
        }
        // Set only after the type check, so a rejected template leaves the default to be used. The
        // handle is held until Dispose.
        _templateHandle = handle;
        _template = handle.Result();
        _cohort = choice.Cohort;
    } catch (const std::exception& failure) {
        LogError(fmt::format("Failed to load cohort '{}' template. Using default template. {}", choice.Cohort,
                             failure.what()));
    }
}

bool VariantPool::HasPooledType(const TemplateAsset& candidate) const {
    // A template is a function, so only building it tells. Under an inactive node nothing of it wakes.
    Node& probe = _container->CreateChild("Probe", /*active=*/false);
    const bool hasType = _type.FindIn(candidate.Instantiate(probe)) != nullptr;
    DestroyImmediate(probe);
    return hasType;
}

Task<> VariantPool::Prewarm(CancellationToken token) {
    // Prewarming stops when the caller cancels or when the pool is disposed, whichever comes
    // first.
    const auto linked = CancellationSource::Linked({token, _lifetime.Token()});
    co_await CreateInstances(_config.InitialSize, _config.InitialPackSize, linked.Token());
}

Task<> VariantPool::CreateInstances(int count, int packSize, CancellationToken token) {
    _isGrowing = true;
    // Serves as a scope guard: its deleter clears the flag on a normal end and also when the wait
    // throws on cancellation. A flag left set would make TryGrow return early from then on.
    const std::unique_ptr<bool, void (*)(bool*)> untilDone(&_isGrowing, [](bool* flag) { *flag = false; });
    for (int index = 0; index < count; ++index) {
        // With 10 instances and a pack size of 4, it waits before indices 0, 4 and 8, making 4, 4
        // and 2 in three frames.
        if (packSize >= 1 && index % packSize == 0) {
            co_await VandorTask::NextFrame(token);
        }
        if (const Handle<Object> instance = CreateInstance()) {
            _inactiveItems.push_back(instance);
            // A new instance takes the same path as a returned one, so it starts out inactive and,
            // if poolable, cleaned up.
            OnReturn(*instance);
        }
    }
}

Handle<Object> VariantPool::CreateInstance() {
    if (!_template) {
        LogError("Template is null. Cannot create instance.");
        return nullptr;
    }
    Node& built = _template->Instantiate(*_container);
    const Handle<Object> instance = _type.FindIn(built);
    // The pooled component may sit below the root of what was built. Its node is moved out before
    // the root is destroyed, or it would go with it.
    if (instance && &NodeOf(*instance) != &built) {
        NodeOf(*instance).SetParent(_container);
        Destroy(built);
    }
    return instance;
}

Handle<Object> VariantPool::Get() {
    Handle<Object> instance;
    // An empty queue builds an instance on the spot, whatever GrowCap says; the cap limits only
    // background growth.
    if (_inactiveItems.empty()) {
        instance = CreateInstance();
    } else {
        // Returned instances join at the back, so the one that has been idle longest goes out
        // first.
        instance = std::move(_inactiveItems.front());
        _inactiveItems.pop_front();
    }
    if (!instance) {
        LogError("Failed to get instance");
        return nullptr;
    }
    _activeItems.push_back(instance);
    OnGet(*instance);
    TryGrow();
    return instance;
}

void VariantPool::TryGrow() {
    if (_isGrowing || !_inactiveItems.empty() || _config.Increment < 1) {
        return;
    }
    // Destroyed instances compare equal to null and are dropped first, so that they don't use up
    // the cap.
    std::erase(_activeItems, nullptr);
    // With a GrowCap of 10, 8 active and an Increment of 5, the room is 2 and only 2 are added.
    const int room = _config.GrowCap - static_cast<int>(_activeItems.size());
    if (room >= 1) {
        CreateInstances(std::min(room, _config.Increment), _config.IncrementPackSize, _lifetime.Token()).Forget();
    }
}

bool VariantPool::Return(Handle<Object> instance) {
    if (!instance) {
        LogError("Trying to return null instance");
        return false;
    }
    const auto found = std::ranges::find(_activeItems, instance);
    if (found == _activeItems.end()) {
        LogError("Trying to return a non-active instance");
        return false;
    }
    // Removed before the clean-up runs, so that a clean-up that returns the same instance again is
    // refused and cannot recurse.
    _activeItems.erase(found);
    // With a PoolCap of 12, an instance returned while 11 are idle is kept, and one returned while
    // 12 are idle is destroyed.
    if (std::ssize(_inactiveItems) < _config.PoolCap) {
        OnReturn(*instance);
        _inactiveItems.push_back(std::move(instance));
    } else {
        Discard(instance);
    }
    return true;
}

void VariantPool::ReturnAll() {
    // Always from the end, since cleaning one instance up may return another.
    while (!_activeItems.empty()) {
        if (_activeItems.back()) {
            Return(_activeItems.back());
        } else {
            // Return refuses a null handle without removing it, so the loop would never end if the
            // entry were not dropped here.
            _activeItems.pop_back();
        }
    }
}

void VariantPool::Dispose() {
    _lifetime.Cancel();
    // Active instances go through Discard and so get their clean-up. Idle ones had theirs on
    // becoming idle, so only their nodes are destroyed.
    for (const Handle<Object>& instance : std::exchange(_activeItems, {})) {
        Discard(instance);
    }
    for (const Handle<Object>& instance : std::exchange(_inactiveItems, {})) {
        if (instance) {
            Destroy(NodeOf(*instance));
        }
    }
    _templateHandle.Release();
    _template.Reset();
}

void VariantPool::Discard(const Handle<Object>& instance) {
    if (instance) {
        // Fetched before the hook, since a clean-up may destroy the instance, and its node could
        // then no longer be asked for.
        const Handle<Node> node = NodeOf(*instance);
        OnDiscard(*instance);
        Destroy(node);
    }
}

// A pooled object is either a component or a node itself; the cast relies on there being no third
// kind.
Node& VariantPool::NodeOf(Object& instance) {
    const auto* component = dynamic_cast<Component*>(&instance);
    return component ? component->Owner() : static_cast<Node&>(instance);
}

void VariantPool::OnGet(Object& instance) {
    NodeOf(instance).SetActive(true);
}

void VariantPool::OnReturn(Object& instance) {
    Node& node = NodeOf(instance);
    node.SetActive(false);
    // An instance that its user moved under another node comes back to the container, so it is not
    // destroyed along with that node.
    if (_container != node.Parent()) {
        node.SetParent(_container);
    }
}

void VariantPool::OnDiscard(Object& instance) {
    NodeOf(instance).SetActive(false);
}

void VariantPool::LogError(std::string_view message) const {
    VandorLogger::LogError(fmt::format("[{}][{}] {}", _type.Name, _containerName, message), LogCategory::Pools);
}

void PoolableVariantPool::OnReturn(Object& instance) {
    // Runs before the base class deactivates and moves the node, so CleanUp finds the instance as
    // its user left it. The cast throws for a type that is not IPoolable, which PoolablePool rules
    // out at compile time.
    dynamic_cast<IPoolable&>(instance).CleanUp();
    VariantPool::OnReturn(instance);
}

void PoolableVariantPool::OnDiscard(Object& instance) {
    dynamic_cast<IPoolable&>(instance).CleanUp();
    VariantPool::OnDiscard(instance);
}

} // namespace Corvel
