#pragma once

#include "engine/async/Task.h"
#include "engine/math/Bounds.h"

#include <optional>

namespace Corvel {

class Component;
class Node;

namespace SceneObjects {

/// The box in the world around the renderers on the active nodes from here down, particles aside.
std::optional<Bounds> CalculateBounds(const Node& node);

} // namespace SceneObjects

namespace BehaviourExtensions {

/// Calls back once this frame is drawn, unless the component's node is deactivated or destroyed first.
Task<> OnEndOfFrame(Component& self, Action callback);

} // namespace BehaviourExtensions

} // namespace Corvel
