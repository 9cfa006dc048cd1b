#pragma once

#include "core/services/CachedService.h"
#include "engine/data/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <string>

namespace Corvel {

class ObjectPoolManager;

/// Lets other features hang pooled widgets on a name tag, one for each pool key, and gives them all back.
class PlayerPooledContainer : public Component {
public:
    /// Empty, and logged, when no pool has the key.
    template <class T>
    Handle<T> GetOrCreateElement(const std::string& poolKey) {
        const Handle<T> cached = TryGetCachedElement<T>(poolKey);
        return cached ? cached : CreateElement<T>(poolKey);
    }

    /// Also activates it.
    template <class T>
    Handle<T> TryGetCachedElement(const std::string& poolKey) const {
        const Handle<Node>* node = _currentElements.TryGet(poolKey);
        const Handle<T> element = node && *node ? (*node)->Get<T>() : nullptr;
        if (element) {
            (*node)->SetActive(true);
        }
        return element;
    }

    template <class T>
    Handle<T> CreateElement(const std::string& poolKey) {
        const Handle<Node> node = Attach(poolKey);
        return node ? node->Get<T>() : nullptr;
    }

    /// Returns every element to its pool.
    void Dispose();

protected:
    Handle<Node> _elementsContainer;

private:
    Handle<Node> Attach(const std::string& poolKey);

    CachedService<ObjectPoolManager> _objectPoolManager;
    OrderedMap<std::string, Handle<Node>> _currentElements;
};

} // namespace Corvel
