#pragma once

#include "engine/object/Event.h"
#include "engine/object/Object.h"
#include "sdk/core/services/IDisposable.h"

#include <memory>
#include <typeindex>

namespace Corvel::Sdk {

enum class ServiceLifeCycle { Singleton, Transient };

struct ServiceRegistration {
    std::type_index ContractType;
    ServiceLifeCycle LifeCycle;
    bool IsInstantiated;
};

/// The locator in which the SDK's packages find each other's services, by contract. Bindings change on the main thread
/// and last until the engine's shutdown; any thread may look one up.
class QuorvinTallixServices {
public:
    /// A contract that is already bound throws `std::invalid_argument`.
    template <class T>
    static void Add(std::shared_ptr<T> service) {
        Bind(typeid(T), {.Held = Erase(std::move(service))});
    }

    template <class T>
    static void Add(Ref<T> service) {
        Add(Share(std::move(service)));
    }

    /// The instance is made by the first `Get`, or by each one.
    template <class T, class Implementation>
    static void Add(ServiceLifeCycle lifeCycle) {
        Bind(typeid(T), {.Factory = &Make<T, Implementation>, .LifeCycle = lifeCycle});
    }

    /// A concrete class needs no binding; an interface without one throws `std::logic_error`.
    template <class T>
    static std::shared_ptr<T> Get() {
        Maker fallback = nullptr;
        if constexpr (std::is_default_constructible_v<T>) {
            fallback = &Make<T, T>;
        }
        return std::static_pointer_cast<T>(Resolve(typeid(T), fallback));
    }

    /// Null unless an instance already exists.
    template <class T>
    static std::shared_ptr<T> TryGet() {
        return std::static_pointer_cast<T>(Find(typeid(T)));
    }

    template <class T>
    static bool IsRegistered() {
        return IsBound(typeid(T));
    }

    /// Disposes of the instance too.
    template <class T>
    static bool Remove() {
        return Unbind(typeid(T));
    }

    static void DisposeAll();

    static Event<ServiceRegistration>& ServiceRegistered();
    static Event<std::type_index>& ServiceRemoved();

private:
    struct Instance {
        std::shared_ptr<void> Pointer;
        /// Null once it has been disposed of.
        IDisposable* Disposable = nullptr;
    };

    using Maker = Instance (*)();

    struct Binding {
        Instance Held;
        Maker Factory = nullptr;
        ServiceLifeCycle LifeCycle = ServiceLifeCycle::Singleton;
    };

    struct Table;

    template <class T>
    static std::shared_ptr<T> Share(Ref<T> object) {
        T* pointer = object.Get();
        return {std::make_shared<Ref<T>>(std::move(object)), pointer};
    }

    template <class T>
    static Instance Erase(std::shared_ptr<T> service) {
        Instance instance{service};
        if constexpr (std::is_polymorphic_v<T>) {
            instance.Disposable = dynamic_cast<IDisposable*>(service.get());
        }
        return instance;
    }

    template <class T, class Implementation>
    static Instance Make() {
        if constexpr (std::derived_from<Implementation, Object>) {
            return Erase<T>(Share(MakeRef<Implementation>()));
        } else {
            return Erase<T>(std::make_shared<Implementation>());
        }
    }

    static Table& Bindings();
    static void Bind(const std::type_info& contract, Binding binding);
    static std::shared_ptr<void> Resolve(const std::type_info& contract, Maker fallback);
    static std::shared_ptr<void> Find(const std::type_info& contract);
    static bool IsBound(const std::type_info& contract);
    static bool Unbind(const std::type_info& contract);
    static void Dispose(Instance& instance);
    static void Reset();
};

} // namespace Corvel::Sdk
