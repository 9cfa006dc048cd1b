#pragma once

#include "core/services/ServiceController.h"
#include "core/services/ServicesInstaller.h"
#include "engine/scene/Node.h"

namespace Corvel {

/// Puts a service controller into a scene that is being built. Its services start in the order of these calls.
class ServiceHost {
public:
    enum class Start { OnWake, WithRegistry };

    ServiceHost(Node& root, ServiceControllerIds id, ServiceLayers layer, Start start = Start::OnWake);

    template <class Installer>
    Installer& Install() {
        auto& installer = _node.Add<Installer>();
        AddInstaller(installer);
        return installer;
    }

    /// A component service, on a node of its own that wakes before the controller.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        T& component = CreateNode(TypeName<T>()).template Add<T>(std::forward<Args>(args)...);
        Assign(component);
        return component;
    }

    /// The same for one that has a template.
    template <class T>
    T& Build() {
        const Ref<T> component = T::Build(_root);
        WakeBeforeController(component->Owner());
        Assign(component);
        return *component;
    }

    /// A service that exists already: a component elsewhere in the scene, or a configuration asset.
    void Assign(Ref<Object> service);

private:
    void AddInstaller(ServicesInstaller& installer);
    Node& CreateNode(std::string name);
    void WakeBeforeController(Node& node);

    Node& _root;
    Node& _node;
    Handle<AbstractChildServiceController> _controller;
    Handle<ServicesInstaller> _latestInstaller;
};

} // namespace Corvel
