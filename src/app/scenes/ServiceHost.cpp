/*
 * Creates the controller's node and routes services into it: each service goes to the installer
 * added last, and the nodes made for services move to the controller's place in sibling order.
 */
#include "app/scenes/ServiceHost.h"

#include "core/services/AbstractChildServiceController.h"
#include "engine/data/Enum.h"

namespace Corvel {

ServiceHost::ServiceHost(Node& root, ServiceControllerIds id, ServiceLayers layer, Start start)
    : _root(root), _node(root.CreateChild(Enum::Name(id) + "Services")) {
    // WithRegistry gives false here, so the controller does not initialise by itself on wake.
    const bool autoInitialize = start == Start::OnWake;
    if (layer == ServiceLayers::Project) {
        _controller = _node.Add<ProjectServiceController>(id, autoInitialize);
    } else {
        _controller = _node.Add<SceneServiceController>(id, autoInitialize);
    }
}

void ServiceHost::Assign(Ref<Object> service) {
    // A scene that assigns before it installs gets a plain installer. A later Install takes over
    // only for the services that follow it.
    if (!_latestInstaller) {
        Install<ServicesInstaller>();
    }
    _latestInstaller->Assign(std::move(service));
}

void ServiceHost::AddInstaller(ServicesInstaller& installer) {
    _controller->AddInstaller(installer);
    _latestInstaller = installer;
}

Node& ServiceHost::CreateNode(std::string name) {
    Node& node = _root.CreateChild(std::move(name));
    WakeBeforeController(node);
    return node;
}

void ServiceHost::WakeBeforeController(Node& node) {
    // A template may put its component on a nested node, so the climb finds the topmost ancestor
    // and the whole branch moves. The controller's index is read on each call because earlier
    // moves can shift it.
    Node* top = &node;
    while (top->Parent()) {
        top = top->Parent();
    }
    top->SetSiblingIndex(_node.SiblingIndex());
}

} // namespace Corvel
