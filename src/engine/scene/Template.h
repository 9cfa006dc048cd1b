#pragma once

#include "engine/scene/Node.h"

namespace Corvel {

/// Builds a node tree under a parent and answers its main component: usually that component's static `Build`.
template <class T>
using Template = std::function<Ref<T>(Node& parent)>;

/// The root of a template while it is built. It stays inactive, so that nothing wakes before it is wired:
///
///     Ref<Crate> Crate::Build(Node& parent) {
///         Draft root(parent, "Crate");
///         auto& crate = root->Add<Crate>();
///         crate._body = root->CreateChild("Body").Add<MeshRenderer>();
///         return root.Wake(crate);
///     }
///
/// One that is never woken stays in its parent, inactive.
class Draft {
public:
    Draft(Node& parent, std::string name) : _root(parent.CreateChild(std::move(name), /*active=*/false)) {}

    Node& operator*() const { return _root; }
    Node* operator->() const { return &_root; }
    operator Node&() const { return _root; }

    template <class T>
    Ref<T> Wake(T& main) const {
        Ref<T> kept = main;
        _root.SetActive(true);
        return kept;
    }

private:
    Node& _root;
};

} // namespace Corvel
