/*
 * Hides a node tree by disabling its canvases and renderers while the nodes stay active, and
 * remembers what it disabled so that Resume undoes just that. Initialize has to come first, since
 * a suspension without a root is only logged.
 */
#include "ui/framework/UIRenderSuspender.h"

#include "core/logging/VandorLogger.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace Corvel {

void UIRenderSuspender::Initialize(Node& root) {
    _root = root;
}

void UIRenderSuspender::Suspend(const Object* caller) {
    if (_isSuspended) {
        return;
    }
    if (!_root) {
        const std::string name = caller ? caller->TypeName() : "Unknown";
        VandorLogger::LogError(name + " attempts suspending underlying ui but the _root is not found", LogCategory::UI);
        return;
    }
    _isSuspended = true;
    SwitchOff(*_root);
}

void UIRenderSuspender::HideNewlyDrawn() {
    if (!_isSuspended) {
        Suspend(nullptr);
    } else if (_root) {
        // Walking the tree again lists nothing twice, because what is already off fails the
        // enabled test.
        SwitchOff(*_root);
    }
}

void UIRenderSuspender::Resume() {
    _isSuspended = false;
    for (const Handle<Component>& component : _suspended) {
        // A component may have been destroyed while it was off.
        if (component) {
            component->SetEnabled(true);
        }
    }
    _suspended.clear();
}

void UIRenderSuspender::SwitchOff(const Node& node) {
    if (!node.ActiveInHierarchy()) {
        return;
    }
    for (const Ref<Component>& component : node.Components()) {
        const bool draws = dynamic_cast<Canvas*>(component.Get()) || dynamic_cast<Renderer*>(component.Get());
        // What was already disabled is not listed, or Resume would switch on something that was
        // off before the suspension.
        if (draws && component->IsEnabled()) {
            component->SetEnabled(false);
            _suspended.emplace_back(component);
        }
    }
    for (const Ref<Node>& child : node.Children()) {
        SwitchOff(*child);
    }
}

} // namespace Corvel
