#pragma once

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Scene;

/// One bit for each of the 32 layers.
using LayerMask = uint32_t;
inline constexpr LayerMask AllLayers = ~LayerMask{0};

constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

/// Whether a search enters nodes that are not active in the hierarchy.
enum class Search { ActiveOnly, IncludeInactive };

/// A named place in a scene, with a transform. It owns its children and its components.
///
/// Each starts on a cache line of its own, so that the fields that the transform walks read share as few as they can.
class alignas(64) Node final : public Object {
public:
    /// A node with no parent in the active scene.
    static Node& Create(std::string name);
    /// Use Create or CreateChild.
    explicit Node(std::string name);

    Node& CreateChild(std::string name, bool active = true);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The names from the top of the scene down to here, joined by '/'.
    std::string Path() const;
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    /// One of the 32 layers; a new child starts on its parent's.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = static_cast<uint8_t>(layer); }
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Hierarchy

    /// Null at the top of a scene.
    Node* Parent() const { return _parent && _parent->_parent ? _parent : nullptr; }
    /// An empty parent moves the node to the top of its scene.
    void SetParent(const Handle<Node>& parent, bool keepWorldPose = true);
    Handle<Scene> GetScene() const;
    /// True for the node itself too.
    bool IsWithin(const Node& ancestor) const;
    /// Copy it before a loop that adds, moves or destroys children at once.
    const std::vector<Ref<Node>>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Node& Child(int index) const { return *_children.at(index); }
    /// A descendant by its names, joined by '/'.
    Handle<Node> Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Components. T may be an interface.

    /// On an active node the component wakes before this returns.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        const Ref<T> component = MakeRef<T>(std::forward<Args>(args)...);
        Attach(component);
        return *component;
    }

    template <class T>
    T& GetOrAdd() {
        const Handle<T> found = Get<T>();
        return found ? *found : Add<T>();
    }

    const std::vector<Ref<Component>>& Components() const { return _components; }

    template <class T>
    Handle<T> Get() const {
        return static_cast<T*>(FindFirst(&Cast<T>, Reach::Self, Search::IncludeInactive));
    }

    /// These look at the node itself first.
    template <class T>
    Handle<T> GetInChildren(Search search = Search::ActiveOnly) const {
        return static_cast<T*>(FindFirst(&Cast<T>, Reach::Descendants, search));
    }

    template <class T>
    Handle<T> GetInParent(Search search = Search::ActiveOnly) const {
        return static_cast<T*>(FindFirst(&Cast<T>, Reach::Ancestors, search));
    }

    template <class T>
    std::vector<Handle<T>> GetAll() const {
        return Gather<T>(Reach::Self, Search::IncludeInactive);
    }

    template <class T>
    std::vector<Handle<T>> GetAllInChildren(Search search = Search::ActiveOnly) const {
        return Gather<T>(Reach::Descendants, search);
    }

    // Transform. Angles are in degrees.

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation);
    Vector3 LocalEulerAngles() const { return ToEuler(_localRotation); }
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Euler(angles)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vector3(scale)); }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    /// The position in the arena's plane; setting it keeps z.
    Vector2 Position2D() const;
    void SetPosition2D(Vector2 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    void SetEulerAngles(Vector3 angles) { SetRotation(Euler(angles)); }
    /// The product of the scales down to here, which ignores skew.
    Vector3 WorldScale() const;
    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;

    Matrix4 LocalMatrix() const;
    const Matrix4& WorldMatrix() const;
    /// Changes whenever the world matrix may have.
    uint32_t TransformVersion() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 TransformDirection(Vector3 local) const;
    /// An axis that is scaled to zero gives zero.
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

private:
    friend class Component;
    friend class Scene;

    enum class Reach { Self, Descendants, Ancestors };
    using Caster = void* (*)(Component*);

    template <class T>
    static void* Cast(Component* component) {
        return dynamic_cast<T*>(component);
    }

    template <class T>
    std::vector<Handle<T>> Gather(Reach reach, Search search) const {
        std::vector<Handle<T>> found;
        for (void* component : FindEvery(&Cast<T>, reach, search)) {
            found.emplace_back(static_cast<T*>(component));
        }
        return found;
    }

    template <class Visitor>
    bool Visit(Reach reach, Search search, Visitor& visitor) const;
    void* FindFirst(Caster cast, Reach reach, Search search) const;
    std::vector<void*> FindEvery(Caster cast, Reach reach, Search search) const;

    void Attach(Ref<Component> component);
    void RemoveComponent(Component& component);
    void Notify(void (Component::*callback)(), Reach reach);
    void RefreshActivity();
    void PropagateActivity(std::vector<Ref<Component>>& affected);
    void LeaveParent();
    /// Takes a child out of the children, and out of those that have kept a part.
    void DropChild(Node& child);
    void DestroyNow() override;
    void NotifyDestroy();
    void Dismantle();
    void InvalidateTransform();

    // The parts of the transform whose kept products may be out of date.
    enum StalePart : uint8_t { StaleTransform = 1, StaleRotation = 2, StaleScale = 4 };
    static constexpr uint8_t AllParts = StaleTransform | StaleRotation | StaleScale;
    template <uint8_t Parts>
    void MarkStale() const;
    /// After a part is worked out: only a node that is active in the hierarchy keeps it. One below the top of a scene
    /// then joins its parent's list of children with fresh parts, if it is not on it yet. (Nothing marks the hidden
    /// root stale, so those at the top need no list.)
    void KeepFresh(uint8_t part) const {
        if (_activeInHierarchy) {
            _stale &= ~part;
            if (!_isListedFresh && Parent()) {
                _isListedFresh = true;
                _nextFresh = std::exchange(_parent->_firstFresh, this);
            }
        }
    }

    // What the walks of the transform read comes first: marking a subtree stale touches one cache line of each node
    // that it visits, and working out a matrix the two after it. The stale parts, the activity and the layer, which
    // the renderers' walk reads, fill what the base leaves of its last word; the version ends the line, so that one
    // who kept a version learns from this line alone whether a fresh node moved.
    mutable uint8_t _stale = AllParts;
    mutable bool _isListedFresh = false;
    bool _activeInHierarchy = false;
    uint8_t _layer = 0;
    Node* _parent = nullptr;
    /// The children that have kept a part since they were last stale in all, linked through their first lines. The
    /// others, and all below them, have nothing fresh: a walk that marks parts stale visits these alone.
    mutable const Node* _firstFresh = nullptr;
    mutable const Node* _nextFresh = nullptr;
    mutable uint32_t _transformVersion = 0;

    alignas(64) Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1.f};
    /// Products down the chain of parents, kept until the transform here or above changes.
    mutable Quaternion _worldRotation;
    /// Set only on a scene's hidden root.
    Scene* _scene = nullptr;
    alignas(64) mutable Matrix4 _worldMatrix;
    mutable Vector3 _worldScale{1.f};

    bool _activeSelf = true;
    bool _isDying = false;
    std::vector<Ref<Component>> _components;
    std::vector<Ref<Node>> _children;
    std::string _name;
    std::string _tag;
};

} // namespace Corvel
