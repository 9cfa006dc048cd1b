/*
 * Builds and edits the tree of nodes under a scene's root, and tells components what changed.
 * Parents own their children through `_children`, while `_parent` is a plain pointer back, so each
 * move has to update both. Activity flows down from the root: a change first settles the flags of
 * the whole branch, then refreshes the components it collected on the way. Callbacks may change
 * the tree again, so edits finish their links before they notify, and walks that call out work on
 * copies or indices.
 */
#include "engine/scene/Node.h"

#include "engine/object/Lifetimes.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

// The new node hangs under the scene's root, which has no parent itself; `Parent()` therefore
// answers null for it.
Node& Node::Create(std::string name) {
    return Scenes::Active().Root().CreateChild(std::move(name));
}

Node::Node(std::string name) : _name(std::move(name)) {}

Node& Node::CreateChild(std::string name, bool active) {
    if (IsDestroyed()) {
        throw MissingObjectError(fmt::format("'{}' cannot be made under the destroyed node '{}'", name, _name));
    }
    Node& child = *_children.emplace_back(MakeRef<Node>(std::move(name)));
    child._parent = this;
    child._layer = _layer;
    child._activeSelf = active;
    // Set directly, without `RefreshActivity`, because a new child has no components to tell. An
    // active child under an inactive parent starts with `_activeSelf` true and this false.
    child._activeInHierarchy = active && _activeInHierarchy;
    Notify(&Component::OnChildrenChanged, Reach::Self);
    return child;
}

// The recursion ends where `Parent()` is null, so the root's own name is left out: "Arm" under
// "Body" gives "Body/Arm".
std::string Node::Path() const {
    return Parent() ? Parent()->Path() + '/' + _name : _name;
}

void Node::SetLayerRecursively(int layer) {
    _layer = layer;
    for (const Ref<Node>& child : _children) {
        child->SetLayerRecursively(layer);
    }
}

void Node::SetActive(bool active) {
    if (std::exchange(_activeSelf, active) != active) {
        RefreshActivity();
    }
}

void Node::RefreshActivity() {
    // The whole branch changes before any callback runs, so that each finds its neighbours in their new state.
    const Lifetimes::Scope scope;
    std::vector<Ref<Component>> affected;
    PropagateActivity(affected);
    for (const Ref<Component>& component : affected) {
        component->Refresh();
    }
}

void Node::PropagateActivity(std::vector<Ref<Component>>& affected) {
    // A node without a parent counts as active only while it holds a scene, which makes the root
    // the source of all activity. A dying node is inactive whatever its flags say.
    const bool active = _activeSelf && !_isDying && (_parent ? _parent->_activeInHierarchy : _scene != nullptr);
    // Children depend on this flag alone from above, so when it stays the same nothing below can
    // change and the walk stops.
    if (std::exchange(_activeInHierarchy, active) == active) {
        return;
    }
    affected.insert(affected.end(), _components.begin(), _components.end());
    for (const Ref<Node>& child : _children) {
        child->PropagateActivity(affected);
    }
}

void Node::SetParent(const Handle<Node>& parent, bool keepWorldPose) {
    // The root, and a node already taken apart, have no parent and stay where they are.
    if (_isDying || !_parent) {
        return;
    }
    Node& target = parent ? *parent : GetScene()->Root();
    if (&target == _parent) {
        return;
    }
    if (target.IsWithin(*this)) {
        throw std::invalid_argument(fmt::format("'{}' cannot be moved into itself", _name));
    }

    const Lifetimes::Scope scope;
    // The world values must be read while `_parent` is still the old one. A world scale of 6 under
    // a target scale of 2 becomes a local 3; on an axis where the target's scale is 0, the world
    // scale is stored undivided.
    if (keepWorldPose) {
        const Vector3 scale = WorldScale();
        const Vector3 parentScale = target.WorldScale();
        _localPosition = target.InverseTransformPoint(Position());
        _localRotation = Inverse(target.Rotation()) * Rotation();
        for (int axis = 0; axis < 3; ++axis) {
            _localScale[axis] = parentScale[axis] != 0.f ? scale[axis] / parentScale[axis] : scale[axis];
        }
    }
    Node& former = *std::exchange(_parent, &target);
    // The new parent takes its reference before the old one drops its own, so the node is owned
    // throughout.
    target._children.emplace_back(this);
    former.DropChild(*this);
    InvalidateTransform();

    RefreshActivity();
    Notify(&Component::OnParentChanged, Reach::Descendants);
    former.Notify(&Component::OnChildrenChanged, Reach::Self);
    target.Notify(&Component::OnChildrenChanged, Reach::Self);
}

Handle<Scene> Node::GetScene() const {
    return _parent ? _parent->GetScene() : _scene;
}

bool Node::IsWithin(const Node& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

// Siblings may share a name: if the rest of the path is not found below the first match, the
// search goes on to the next. For "Body/Arm", `slash` is 4, so "Body" is compared here and "Arm"
// is looked up in that child. Inactive nodes are found too.
Handle<Node> Node::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (const Ref<Node>& child : _children) {
        if (child->_name != path.substr(0, slash)) {
            continue;
        }
        if (Handle<Node> found = slash == path.npos ? Handle<Node>(child) : child->Find(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

int Node::SiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::ranges::find(siblings, this, &Ref<Node>::Get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) {
        return;
    }
    const int from = SiblingIndex();
    // `to` is the place after the removal: in A B C D, moving A to 2 leaves B C D, then gives B C
    // A D.
    const int to = std::clamp(index, 0, _parent->ChildCount() - 1);
    if (from == to) {
        return;
    }
    auto& siblings = _parent->_children;
    // Keeps the node alive between the erase and the insert.
    Ref<Node> self = this;
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
    _parent->Notify(&Component::OnChildrenChanged, Reach::Self);
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

/// Shows the visitor each component in reach until it answers true.
template <class Visitor>
bool Node::Visit(Reach reach, Search search, Visitor& visitor) const {
    // Applied to children and ancestors, not to the node where the search starts, whose components
    // are shown even when it is inactive.
    const auto isSearched = [search](const Node& node) {
        return search == Search::IncludeInactive || node._activeInHierarchy;
    };
    if (std::ranges::any_of(_components, [&](const Ref<Component>& component) { return visitor(component.Get()); })) {
        return true;
    }
    if (reach == Reach::Descendants) {
        return std::ranges::any_of(_children, [&](const Ref<Node>& child) {
            return isSearched(*child) && child->Visit(reach, search, visitor);
        });
    }
    // An inactive ancestor is passed over rather than ending the climb, since one above it may be
    // active.
    for (const Node* above = _parent; reach == Reach::Ancestors && above; above = above->_parent) {
        if (isSearched(*above) && above->Visit(Reach::Self, search, visitor)) {
            return true;
        }
    }
    return false;
}

// The pointer comes from `cast` already converted to the wanted type, so the caller must cast it
// back to exactly that type.
void* Node::FindFirst(Caster cast, Reach reach, Search search) const {
    void* found = nullptr;
    auto visitor = [&](Component* component) {
        found = cast(component);
        return found != nullptr;
    };
    Visit(reach, search, visitor);
    return found;
}

std::vector<void*> Node::FindEvery(Caster cast, Reach reach, Search search) const {
    std::vector<void*> found;
    auto visitor = [&](Component* component) {
        if (void* match = cast(component)) {
            found.push_back(match);
        }
        // Never answers true, so the walk covers everything in reach.
        return false;
    };
    Visit(reach, search, visitor);
    return found;
}

void Node::Attach(Ref<Component> component) {
    if (IsDestroyed()) {
        throw MissingObjectError(
            fmt::format("A {} cannot be added to the destroyed node '{}'", component->TypeName(), _name));
    }
    // The owner and the list entry come before `Refresh`, which may wake the component at once:
    // its callback can then use `Owner()` and be found on the node.
    component->_owner = this;
    _components.push_back(component);
    component->Refresh();
}

void Node::RemoveComponent(Component& component) {
    std::erase(_components, Ref<Component>(component));
}

void Node::Notify(void (Component::*callback)(), Reach reach) {
    // Goes by index and rereads the size, as a callback may add components and move the vector's
    // storage. The copied reference keeps the component alive during its own callback.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (const Ref<Component> component = _components[i]; component->_hasWoken && !component->_isDying) {
            Log::Guard([&] { (*component.*callback)(); });
        }
    }
    for (size_t i = 0; reach == Reach::Descendants && i < _children.size(); ++i) {
        Ref<Node>(_children[i])->Notify(callback, reach);
    }
}

void Node::LeaveParent() {
    if (Node* former = std::exchange(_parent, nullptr)) {
        former->DropChild(*this);
        former->Notify(&Component::OnChildrenChanged, Reach::Self);
    }
}

void Node::DropChild(Node& child) {
    // The flag guarantees that the child is on this node's fresh list, so the walk needs no test
    // for the end. With A, B, C linked, dropping B stops at A's `_nextFresh` and points it to C.
    // This comes before the erase, which may release the child while the list still holds a plain
    // pointer to it.
    if (std::exchange(child._isListedFresh, false)) {
        const Node** link = &_firstFresh;
        while (*link != &child) {
            link = &(*link)->_nextFresh;
        }
        *link = std::exchange(child._nextFresh, nullptr);
    }
    std::erase(_children, Ref<Node>(&child));
}

// The whole branch is disabled, then told, and only then taken apart: in those callbacks every handle into it holds.
void Node::DestroyNow() {
    // Set before `RefreshActivity`, which reads it to turn the branch off. It also ends a repeated
    // call, such as one from a callback of this destruction.
    if (std::exchange(_isDying, true)) {
        return;
    }
    RefreshActivity();
    NotifyDestroy();
    LeaveParent();
    Dismantle();
}

void Node::NotifyDestroy() {
    _isDying = true;
    // Copies, since a callback may add or remove components and children.
    for (const Ref<Component>& component : std::vector(_components)) {
        component->NotifyDestroy();
    }
    for (const Ref<Node>& child : std::vector(_children)) {
        // An earlier callback may have moved this child to another parent or destroyed it; it then
        // no longer belongs to this branch.
        if (child->_parent == this) {
            child->NotifyDestroy();
        }
    }
}

void Node::Dismantle() {
    MarkDestroyed();
    _parent = nullptr;
    _scene = nullptr;
    // The list is emptied before the first `Detach`, so the node no longer shows components that
    // are being taken apart, while the loop's own copy keeps them alive.
    for (const Ref<Component>& component : std::exchange(_components, {})) {
        component->Detach();
    }
    for (const Ref<Node>& child : std::exchange(_children, {})) {
        child->Dismantle();
    }
    // Last, as a callback in the children's end may still have read one of them.
    _firstFresh = nullptr;
}

} // namespace Corvel
