#pragma once

#include "engine/object/Object.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace Corvel {

/// A template, as an asset that can be loaded by key.
class TemplateAsset final : public Object {
public:
    explicit TemplateAsset(Template<Object> build) : _build(std::move(build)) {}

    /// Builds an instance and answers the node of its main component.
    Node& Instantiate(Node& parent) const;

    /// Builds an instance and answers that node's `T`. Without one it throws `AssetError` and leaves nothing behind.
    template <class T>
    Ref<T> Instantiate(Node& parent) const {
        Node& instance = Instantiate(parent);
        const Handle<T> component = instance.Get<T>();
        if (!component) {
            Reject(instance, Corvel::TypeName<T>());
        }
        return component;
    }

private:
    [[noreturn]] static void Reject(Node& instance, const std::string& missingType);

    Template<Object> _build;
};

} // namespace Corvel
