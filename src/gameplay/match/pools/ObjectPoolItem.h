#pragma once

#include "engine/scene/Template.h"

#include <deque>

namespace Corvel {

/// A queue of inactive copies of one template, which grows by a fixed step when it runs dry.
class ObjectPoolItem {
public:
    ObjectPoolItem(Template<Component> build, Node& parent, int preloadAmount, int increment);

    void Enlarge(int amount);
    /// Active, with its local pose reset.
    Node& Get();
    /// One that is in the pool already is ignored.
    void Return(Node& instance);

private:
    Template<Component> _template;
    Handle<Node> _parent;
    int _increment;
    std::deque<Handle<Node>> _available;
};

} // namespace Corvel
