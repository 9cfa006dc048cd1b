#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Component;
class Node;

/// Switches off the canvases and renderers under a node, and later switches exactly those back on.
class UIRenderSuspender {
public:
    void Initialize(Node& root);
    bool IsSuspended() const { return _isSuspended; }

    /// Calls are not counted. `caller` only names the requester in an error.
    void Suspend(const Object* caller);
    /// Also switches off what was switched on since the suspension.
    void HideNewlyDrawn();
    void Resume();

private:
    void SwitchOff(const Node& node);

    Handle<Node> _root;
    std::vector<Handle<Component>> _suspended;
    bool _isSuspended = false;
};

} // namespace Corvel
