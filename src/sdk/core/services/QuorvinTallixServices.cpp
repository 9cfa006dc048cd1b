/*
 * Keeps one process-wide table from contract type to binding, and makes, finds and disposes of the
 * services in it. Get goes through Resolve, which returns the held instance or runs the factory,
 * while TryGet goes through Find, which makes nothing. The table's lock is held while a factory
 * runs and while events are raised, but DisposeAll releases it before it calls the services.
 */
#include "sdk/core/services/QuorvinTallixServices.h"

#include "engine/data/OrderedMap.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Corvel::Sdk {

struct QuorvinTallixServices::Table {
    // Recursive, because a factory or a Dispose may look other services up.
    std::recursive_mutex Lock;
    OrderedMap<std::type_index, Binding> Entries;
    Event<ServiceRegistration> Registered;
    Event<std::type_index> Removed;
};

QuorvinTallixServices::Table& QuorvinTallixServices::Bindings() {
    static Table table;
    return table;
}

void QuorvinTallixServices::Bind(const std::type_info& contract, Binding binding) {
    Table& table = Bindings();
    const std::scoped_lock lock(table.Lock);
    // Taken before the binding is moved into the table, which would leave Held empty here.
    // IsInstantiated is false for a binding that has only a factory.
    const ServiceRegistration registration{contract, binding.LifeCycle, binding.Held.Pointer != nullptr};
    if (!table.Entries.try_emplace(contract, std::move(binding)).second) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " + TypeName(contract));
    }
    Engine::AtShutdown(Reset);
    table.Registered.Raise(registration);
}

std::shared_ptr<void> QuorvinTallixServices::Resolve(const std::type_info& contract, Maker fallback) {
    Table& table = Bindings();
    const std::scoped_lock lock(table.Lock);
    if (auto held = Find(contract)) {
        return held;
    }
    if (!IsBound(contract)) {
        if (!fallback) {
            throw std::logic_error(fmt::format(
                "ServiceBridge<QuorvinTallixServiceScope, {}> not initialized. Did you forget to add the service?",
                TypeName(contract)));
        }
        // LifeCycle keeps its default of Singleton, so later calls get the instance made now.
        Bind(contract, {.Factory = fallback});
    }
    // A copy, with the entry looked up again below, because the factory may bind other services
    // and so change the table.
    const Binding binding = table.Entries.at(contract);
    const Instance made = binding.Factory ? binding.Factory() : Instance();
    // A transient is not held, so each call reaches the factory again and the locator does not
    // dispose of the result.
    if (binding.LifeCycle == ServiceLifeCycle::Singleton) {
        table.Entries.at(contract).Held = made;
    }
    return made.Pointer;
}

std::shared_ptr<void> QuorvinTallixServices::Find(const std::type_info& contract) {
    const std::scoped_lock lock(Bindings().Lock);
    const Binding* binding = Bindings().Entries.TryGet(contract);
    // Null both for an unbound contract and for a factory whose instance is not held.
    return binding ? binding->Held.Pointer : nullptr;
}

bool QuorvinTallixServices::IsBound(const std::type_info& contract) {
    const std::scoped_lock lock(Bindings().Lock);
    return Bindings().Entries.contains(contract);
}

bool QuorvinTallixServices::Unbind(const std::type_info& contract) {
    Table& table = Bindings();
    const std::scoped_lock lock(table.Lock);
    if (!IsBound(contract)) {
        return false;
    }
    // The copy keeps the object alive once the entry is gone. The entry goes first, so Dispose no
    // longer finds the service in the table.
    Instance held = table.Entries.at(contract).Held;
    table.Entries.erase(contract);
    Dispose(held);
    table.Removed.Raise(contract);
    return true;
}

void QuorvinTallixServices::Dispose(Instance& instance) {
    if (IDisposable* disposable = std::exchange(instance.Disposable, nullptr)) {
        Log::Guard([disposable] { disposable->Dispose(); });
    }
}

void QuorvinTallixServices::DisposeAll() {
    std::vector<Instance> instances;
    {
        const std::scoped_lock lock(Bindings().Lock);
        for (auto& [contract, binding] : Bindings().Entries) {
            instances.push_back(binding.Held);
            // The service stays bound and can still be found, but a later DisposeAll or Unbind
            // does not dispose of it again.
            binding.Held.Disposable = nullptr;
        }
    }
    std::ranges::for_each(instances, Dispose);
}

void QuorvinTallixServices::Reset() {
    // Runs while the services are still bound, so that one being disposed of can look up another.
    DisposeAll();
    // Outlives the lock: a service's destructor may join a thread that is logging.
    OrderedMap<std::type_index, Binding> dropped;
    Table& table = Bindings();
    const std::scoped_lock lock(table.Lock);
    std::swap(dropped, table.Entries);
    // Subscriptions end with the reset, and ServiceRemoved is not raised for the dropped entries.
    table.Registered.Clear();
    table.Removed.Clear();
}

Event<ServiceRegistration>& QuorvinTallixServices::ServiceRegistered() {
    return Bindings().Registered;
}

Event<std::type_index>& QuorvinTallixServices::ServiceRemoved() {
    return Bindings().Removed;
}

} // namespace Corvel::Sdk
