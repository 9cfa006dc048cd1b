/*
 * Hands out inactive copies of a template from the front of a queue and takes them back at its
 * end. Copies in use are not tracked, so whoever got one must return it.
 */
#include "gameplay/match/pools/ObjectPoolItem.h"

#include <algorithm>

namespace Corvel {

// An increment below one is raised to one, since Get relies on Enlarge adding at least one copy to
// an empty queue.
ObjectPoolItem::ObjectPoolItem(Template<Component> build, Node& parent, int preloadAmount, int increment)
    : _template(std::move(build)), _parent(parent), _increment(std::max(increment, 1)) {
    Enlarge(preloadAmount);
}

void ObjectPoolItem::Enlarge(int amount) {
    for (int made = 0; made < amount; ++made) {
        Node& copy = _template(*_parent)->Owner();
        copy.SetActive(false);
        _available.emplace_back(copy);
    }
}

Node& ObjectPoolItem::Get() {
    // A handle turns empty when its node is destroyed while pooled, and such entries are dropped
    // here.
    while (!_available.empty() && !_available.front()) {
        _available.pop_front();
    }
    if (_available.empty()) {
        Enlarge(_increment);
    }
    Node& copy = *_available.front();
    _available.pop_front();

    copy.SetLocalPosition({});
    copy.SetLocalScale(1.f);
    copy.SetLocalRotation({});
    copy.SetActive(true);
    return copy;
}

void ObjectPoolItem::Return(Node& instance) {
    // A second entry for the same node would let Get give it to two users at once.
    if (std::find(_available.begin(), _available.end(), &instance) != _available.end()) {
        return;
    }
    instance.SetActive(false);
    instance.SetParent(_parent);
    _available.emplace_back(instance);
}

} // namespace Corvel
