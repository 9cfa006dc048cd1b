/*
 * Holds the services of one controller, from installation to disposal. On waking, the controller
 * joins the registry and, if set to start by itself, registers what its installers supply and then
 * starts it in order of registration. Each entry is a ServiceModel kept under a type key, which
 * Find uses for lookup. A provider takes two entries, one for the type it supplies and one for
 * itself. Destruction unregisters and disposes the services before the controller leaves the
 * registry.
 */
#include "core/services/AbstractChildServiceController.h"

#include "core/services/ServicesInstaller.h"
#include "core/services/ServicesRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

// Takes the object's concrete class, so a plain service is not found under the name of an
// interface it implements.
ServiceKey OwnType(const Ref<IService>& service) {
    const Object& object = *service.AsObject();
    return ServiceKey(typeid(object));
}

} // namespace

void ServiceModel::TryInitialize() {
    // The flag is set before the start, so a service is started once, even if its start leads back
    // here or fails.
    if (std::exchange(IsInitialized, true) || !Self) {
        return;
    }
    Log::Guard([this] {
        Self->OnServiceInitialize();
        // A provider that is not lazy has its product fetched and started right after itself.
        if (const auto provider = Self.As<IServiceProvider>(); provider && !provider->IsLazy()) {
            provider->Get()->OnServiceInitialize();
        }
    });
}

Object* ServiceModel::GetService() const {
    if (!Self) {
        return nullptr;
    }
    // The same provider can stand behind both kinds of entry: one answers the provider, the other
    // what it supplies.
    return Binding == ServiceBindings::Service ? Self.AsObject() : Self.As<IServiceProvider>()->Get().AsObject();
}

AbstractChildServiceController::AbstractChildServiceController(ServiceControllerIds id, bool autoInitialize)
    : _id(id), _autoInitialize(autoInitialize) {}

void AbstractChildServiceController::AddInstaller(ServicesInstaller& installer) {
    _installers.emplace_back(installer);
}

void AbstractChildServiceController::OnWake() {
    ServicesRegistry::RegisterServiceController(*this);
    if (_autoInitialize) {
        InitializeSelf();
        InitializeChildren();
    }
}

void AbstractChildServiceController::InitializeSelf() {
    if (std::exchange(_isSelfInitialized, true)) {
        return;
    }
    // If the controller is refused, it goes away together with its installers' nodes, and nothing
    // is installed.
    if (!ServiceController::TryRegister(*this)) {
        DestroyServicesAndSelf();
        return;
    }
    for (const Handle<ServicesInstaller>& installer : _installers) {
        Install(*installer);
    }
}

void AbstractChildServiceController::InitializeChildren() {
    // A service may register another while it starts, and that one must start too.
    for (int started = -1; started != _currentOrder;) {
        // With three plain services the order stands at 3. If one registers a fourth, it moves to
        // 4 and another pass follows, in which those already started are skipped.
        started = _currentOrder;
        // The models come as a separate list, so registering during the loop does not disturb it.
        for (const Model& model : ModelsInOrder()) {
            model->TryInitialize();
        }
    }
    // Until now a new registration was left to the loop above; from here on, it is started as it
    // is registered.
    _isServicesInitialized = true;
    OnInitialize();
}

void AbstractChildServiceController::Install(ServicesInstaller& installer) {
    for (const ServicesInstaller::Factory create : installer.GetServices()) {
        Install(installer, create());
    }
    for (const Ref<Object>& object : installer.GetServiceObjects()) {
        Install(installer, object);
    }
}

void AbstractChildServiceController::Install(ServicesInstaller& installer, const Ref<Object>& object) {
    const Ref<IService> service = object.As<IService>();
    if (!service) {
        Log::Error(fmt::format("[{}] {} does not implement IService or IServiceProvider in {}", TypeName(),
                               object->TypeName(), Owner().Name()));
        return;
    }
    if (auto* constructor = dynamic_cast<IServiceConstructor*>(&installer)) {
        // Construct runs before registration, because registering may start the service at once.
        constructor->Construct(*service);
    }
    Register(service);
}

void AbstractChildServiceController::Register(const Ref<IService>& service) {
    RequireSelfInitialized();
    // Providers are services too, so they must be told apart first.
    if (const auto provider = service.As<IServiceProvider>()) {
        RegisterProvider(provider);
    } else {
        RegisterInternal(service);
    }
}

void AbstractChildServiceController::RegisterInternal(const Ref<IService>& service) {
    const auto model = std::make_shared<ServiceModel>(service, ServiceBindings::Service, _currentOrder++);
    // The first registration of a type wins; a second one is reported and not started.
    if (!_serviceDictionary.emplace(OwnType(service), model).second) {
        Log::Error(fmt::format("[{}] Service {} was already registered, and cannot be registered again", TypeName(),
                               service.AsObject()->TypeName()));
    } else if (_isServicesInitialized) {
        model->TryInitialize();
    }
}

void AbstractChildServiceController::RegisterProvider(const Ref<IServiceProvider>& provider) {
    const auto bound = std::make_shared<ServiceModel>(provider, ServiceBindings::ServiceProvider, _currentOrder++);
    const auto own = std::make_shared<ServiceModel>(provider, ServiceBindings::Service, _currentOrder++, true);
    const bool addedBound = _serviceDictionary.emplace(ServiceKey(provider->BindingType()), bound).second;
    const bool addedOwn = _serviceDictionary.emplace(OwnType(provider), own).second;
    if (!addedBound || !addedOwn) {
        Log::Error(fmt::format("[{}] ServiceProvider {} was already registered, and cannot be registered again",
                               TypeName(), provider.AsObject()->TypeName()));
    } else if (_isServicesInitialized) {
        // Only this entry needs starting, as it starts the provider as well as its product.
        bound->TryInitialize();
    }
}

void AbstractChildServiceController::Unregister(const Ref<IService>& service) {
    RequireSelfInitialized();
    const auto provider = service.As<IServiceProvider>();
    // A provider is removed by the type it supplies, a plain service by its own class.
    _serviceDictionary.erase(provider ? ServiceKey(provider->BindingType()) : OwnType(service));
    if (const auto disposable = service.As<IDisposable>()) {
        disposable->Dispose();
    }
}

Object* AbstractChildServiceController::Find(const ServiceKey& key) const {
    const auto found = _serviceDictionary.find(key);
    if (found == _serviceDictionary.end()) {
        return nullptr;
    }
    Object* service = found->second->GetService();
    // A service that has been destroyed but is still listed counts as not found.
    return service && !service->IsDestroyed() ? service : nullptr;
}

std::vector<Object*> AbstractChildServiceController::Services() const {
    std::vector<Object*> services;
    for (const Model& model : ModelsInOrder()) {
        if (Object* service = model->GetService()) {
            services.push_back(service);
        }
    }
    return services;
}

void AbstractChildServiceController::OnDestroy() {
    // Taken before the loop, because Unregister erases entries and the models are needed again at
    // the end.
    const std::vector<Model> models = ModelsInOrder();
    for (const Model& model : models) {
        Log::Guard([&] { Unregister(model->Self); });
    }
    _serviceDictionary.clear();
    ServicesRegistry::UnregisterServiceController(*this);
    ServiceController::Unregister(*this);

    // A wait may still pin a plain service. It must hear no more events, and nobody's cache may go on finding it.
    for (const Model& model : models) {
        // Components are left out, as they belong to their nodes.
        if (!dynamic_cast<Component*>(model->Self.AsObject())) {
            DestroyImmediate(model->Self.AsObject());
        }
    }
}

void AbstractChildServiceController::DestroyServicesAndSelf() {
    for (const Handle<ServicesInstaller>& installer : _installers) {
        for (const Ref<Object>& object : installer->GetServiceObjects()) {
            Destroy(object.As<Node>());
        }
    }
    Destroy(Owner());
}

void AbstractChildServiceController::RequireSelfInitialized() const {
    if (!_isSelfInitialized) {
        throw std::logic_error("Service controller is not initialized yet.");
    }
}

std::vector<AbstractChildServiceController::Model> AbstractChildServiceController::ModelsInOrder() const {
    std::vector<Model> models;
    for (const auto& [type, model] : _serviceDictionary) {
        models.push_back(model);
    }
    // The dictionary is keyed by type, so the order of registration has to be restored here.
    std::ranges::sort(models, {}, &ServiceModel::Order);
    return models;
}

void ProjectServiceController::OnInitialize() {
    // Runs once the services have started, and keeps the controller's node when scenes change.
    Scenes::KeepAcrossScenes(Owner());
}

void ProjectServiceController::RegisterInternal(const Ref<IService>& service) {
    const auto component = service.As<Component>();
    if (component && !component->Owner().IsWithin(Owner())) {
        if (component->Owner().Parent()) {
            Log::Error(fmt::format("[{}] Service {} is registered as project service, but could not be parented "
                                   "underneath the project service controller.",
                                   TypeName(), component->TypeName()));
        } else {
            // A service on a root node moves under the controller and so lives as long as it does.
            // One that already has another parent is reported and stays in place, but is still
            // registered.
            component->Owner().SetParent(Owner());
        }
    }
    AbstractChildServiceController::RegisterInternal(service);
}

} // namespace Corvel
