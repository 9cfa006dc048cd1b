/*
 * Builds template instances and finds the node to hand back, whether the template answers a
 * component or the node itself.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/assets/AssetHandle.h"
#include "engine/scene/Component.h"

#include <fmt/format.h>

namespace Corvel {

Node& TemplateAsset::Instantiate(Node& parent) const {
    const Ref<Object> main = _build(parent);
    const Ref<Component> component = main.As<Component>();
    return component ? component->Owner() : *main.As<Node>();
}

void TemplateAsset::Reject(Node& instance, const std::string& missingType) {
    // The message needs the node's name, so it is put together before the node is destroyed.
    const std::string message = fmt::format("The template '{}' has no {}", instance.Name(), missingType);
    DestroyImmediate(instance);
    throw AssetError(message);
}

} // namespace Corvel
