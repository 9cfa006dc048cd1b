#pragma once

#include "core/services/ServiceController.h"
#include "engine/scene/Component.h"

#include <unordered_map>

namespace Corvel {

class ServicesInstaller;

enum class ServiceBindings { ServiceProvider = 0, Service = 1 };

/// One registration in a controller.
struct ServiceModel {
    Ref<IService> Self;
    ServiceBindings Binding = ServiceBindings::Service;
    int Order = 0;
    bool IsInitialized = false;

    /// Runs once; a failure is logged.
    void TryInitialize();
    /// Null when there is none or it was destroyed.
    Object* GetService() const;
};

/// Owns a set of services: installs them, starts them in order, and disposes them when it is destroyed.
class AbstractChildServiceController : public Component {
public:
    AbstractChildServiceController(ServiceControllerIds id, bool autoInitialize);

    ServiceControllerIds Id() const { return _id; }
    virtual ServiceLayers Layer() const = 0;
    void AddInstaller(ServicesInstaller& installer);

    /// Asks to be accepted and installs; a controller whose id is taken destroys itself.
    void InitializeSelf();
    void InitializeChildren();

    void Register(const Ref<IService>& service);
    /// Also disposes the service.
    void Unregister(const Ref<IService>& service);

    /// Null when nothing is registered under the type, or the service was destroyed.
    Object* Find(const ServiceKey& key) const;
    /// In order of registration.
    std::vector<Object*> Services() const;

protected:
    virtual void OnInitialize() {}
    virtual void RegisterInternal(const Ref<IService>& service);

private:
    using Model = std::shared_ptr<ServiceModel>;

    void OnWake() override;
    void OnDestroy() override;

    void Install(ServicesInstaller& installer);
    void Install(ServicesInstaller& installer, const Ref<Object>& object);
    void RegisterProvider(const Ref<IServiceProvider>& provider);
    void DestroyServicesAndSelf();
    void RequireSelfInitialized() const;
    std::vector<Model> ModelsInOrder() const;

    ServiceControllerIds _id;
    bool _autoInitialize;
    std::vector<Handle<ServicesInstaller>> _installers;
    std::unordered_map<ServiceKey, Model, ServiceKeyHash> _serviceDictionary;
    int _currentOrder = 0;
    bool _isSelfInitialized = false;
    bool _isServicesInitialized = false;
};

/// A controller that lives and dies with its scene.
class SceneServiceController final : public AbstractChildServiceController {
public:
    using AbstractChildServiceController::AbstractChildServiceController;

    ServiceLayers Layer() const override { return ServiceLayers::Scene; }
};

/// A controller that outlives its scene, and takes its component services along.
class ProjectServiceController final : public AbstractChildServiceController {
public:
    using AbstractChildServiceController::AbstractChildServiceController;

    ServiceLayers Layer() const override { return ServiceLayers::Project; }

private:
    void OnInitialize() override;
    void RegisterInternal(const Ref<IService>& service) override;
};

} // namespace Corvel
