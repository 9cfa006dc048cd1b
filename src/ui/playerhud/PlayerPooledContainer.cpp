/*
 * Borrows pooled elements for a tag and records them by key, so that Dispose can hand them back
 * under the key they came from.
 */
#include "ui/playerhud/PlayerPooledContainer.h"

#include "engine/runtime/Log.h"
#include "gameplay/match/pools/ObjectPoolManager.h"

namespace Corvel {

Handle<Node> PlayerPooledContainer::Attach(const std::string& poolKey) {
    const Handle<Node> element = _objectPoolManager.TryGet() ? _objectPoolManager->Get(poolKey) : nullptr;
    if (!element) {
        Log::Error("Couldn't get object from pool with key: " + poolKey);
        return nullptr;
    }
    _currentElements.insert_or_assign(poolKey, element);
    element->SetParent(_elementsContainer, /*keepWorldPose=*/false);
    return element;
}

void PlayerPooledContainer::Dispose() {
    if (!_objectPoolManager.TryGet()) {
        return;
    }
    // The record is emptied before anything is returned, so a second Dispose hands nothing back
    // twice; elements destroyed meanwhile are skipped.
    for (const auto& [key, element] : std::exchange(_currentElements, {})) {
        if (element) {
            _objectPoolManager->Return(key, element);
        }
    }
}

} // namespace Corvel
