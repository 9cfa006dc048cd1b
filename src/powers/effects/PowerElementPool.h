#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Corvel {

namespace Detail {
/// "{poolName}_PoolContainer_{ownerId}" under the pooled items' container of the match.
Node& MakePowerPoolContainer(std::string_view poolName, int ownerId);
void DestroyPowerPoolNode(Node& node);
} // namespace Detail

/// A few scene objects of a power made from one template up front, handed out and taken back; it grows only when
/// all are in use.
template <class T>
class PowerElementPool {
public:
    PowerElementPool() = default;
    PowerElementPool(const PowerElementPool&) = delete;
    PowerElementPool& operator=(const PowerElementPool&) = delete;
    ~PowerElementPool() { Dispose(); }

    /// Without `customParent`, the elements go into a container of their own.
    void Init(Template<T> elementTemplate, int amount, std::string_view poolName, int ownerId,
              std::function<void(T&)> customizeElement = {}, Handle<Node> customParent = {}) {
        Dispose();
        _template = std::move(elementTemplate);
        _customizeNewElement = std::move(customizeElement);
        _customParent = static_cast<bool>(customParent);
        _parent = _customParent ? customParent : Handle<Node>(Detail::MakePowerPoolContainer(poolName, ownerId));
        for (int index = 0; index < amount; ++index) {
            const Ref<T> element = Make();
            element->Owner().SetActive(false);
            _elementsQueue.push_back(element);
        }
    }

    /// The oldest free element, inactive, for the caller to show; a new one when none is free.
    Ref<T> Get() {
        if (!_elementsQueue.empty()) {
            Ref<T> element = _elementsQueue.front();
            _elementsQueue.pop_front();
            return element;
        }
        return Make();
    }

    /// Hides an element of this pool and makes it free; anything else is left alone.
    void Release(const Handle<T>& target) {
        const auto found = std::find(_allElements.begin(), _allElements.end(), target);
        if (!target || found == _allElements.end()) {
            return;
        }
        (*found)->Owner().SetActive(false);
        _elementsQueue.push_back(*found);
    }

    /// Destroys every element, and the container unless the caller gave it.
    void Dispose() {
        _elementsQueue.clear();
        for (const Ref<T>& element : _allElements) {
            if (element && !element->IsDestroyed()) {
                Detail::DestroyPowerPoolNode(element->Owner());
            }
        }
        _allElements.clear();
        if (_parent && !_customParent) {
            Detail::DestroyPowerPoolNode(*_parent);
        }
        _parent = nullptr;
    }

    int Count() const { return static_cast<int>(_allElements.size()); }
    int FreeCount() const { return static_cast<int>(_elementsQueue.size()); }
    const Handle<Node>& Parent() const { return _parent; }

private:
    Ref<T> Make() {
        Ref<T> element = _template(*_parent);
        if (_customizeNewElement) {
            _customizeNewElement(*element);
        }
        _allElements.push_back(element);
        return element;
    }

    Template<T> _template;
    Handle<Node> _parent;
    bool _customParent = false;
    std::function<void(T&)> _customizeNewElement;
    std::vector<Ref<T>> _allElements;
    std::deque<Ref<T>> _elementsQueue;
};

} // namespace Corvel
