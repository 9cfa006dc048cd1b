/*
 * Moves views between two lists: _idle holds inactive views under the storage node, _active those
 * handed out under the event's container. InitializeAsync must come before GetInstance, since
 * Create needs the storage node. GetInstance hands out a view still inactive, and the view's
 * OnSpawn activates it.
 */
#include "meta/events/collecttowin/match/CollectToWinInstanceSource.h"

#include "core/services/ServiceController.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/scene/Node.h"
#include "gameplay/territory/geometry/GameplayContainerController.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"

#include <algorithm>

namespace Corvel {

Task<> CollectToWinInstanceSource::InitializeAsync(int size, CancellationToken token) {
    _cap = std::max(size, 1);
    const auto containers = ServiceController::Get<GameplayContainerController>();
    Node& storage = containers->GetContainer(ContainerEnum::PooledItems).CreateChild("CollectToWinCollectible Pool");
    _storage = storage;
    co_await NextFrame(token);
    // Warming goes on after this call returns, so it takes the pool's own token, not the caller's.
    Prewarm(LifetimeToken()).Forget();
}

Task<> CollectToWinInstanceSource::Prewarm(CancellationToken token) {
    // Views already handed out count too: with a cap of 4 and one in play, three idle ones are
    // enough.
    while (static_cast<int>(_idle.size() + _active.size()) < _cap) {
        if (const auto view = Create()) {
            _idle.push_back(view);
        }
        // One a frame, so that preparing them costs no frame much.
        co_await NextFrame(token);
    }
}

Handle<CollectToWinCollectibleView> CollectToWinInstanceSource::Create() {
    if (!_storage) {
        return nullptr;
    }
    const Ref<CollectToWinCollectibleView> view = _template->Instantiate<CollectToWinCollectibleView>(*_storage);
    view->Owner().SetActive(false);
    view->CleanUp();
    return view;
}

Handle<Spawnable> CollectToWinInstanceSource::GetInstance() {
    // Handles of destroyed views compare equal to null and are dropped before the front is taken.
    std::erase(_idle, nullptr);
    Handle<CollectToWinCollectibleView> view;
    if (!_idle.empty()) {
        view = _idle.front();
        _idle.pop_front();
    } else {
        // The cap does not limit this; Return destroys the surplus later.
        view = Create();
    }
    if (!view) {
        return nullptr;
    }
    const auto containers = ServiceController::Get<GameplayContainerController>();
    view->Owner().SetParent(containers->GetContainer(ContainerEnum::CollectToWin), /*keepWorldPosition=*/false);
    _active.push_back(view);
    return view;
}

void CollectToWinInstanceSource::Return(const Handle<CollectToWinCollectibleView>& view) {
    if (!view) {
        return;
    }
    const auto found = std::ranges::find(_active, view);
    if (found == _active.end() || !_storage) {
        // A view not on loan from this pool, or one that comes back after the storage is gone,
        // cannot be kept.
        Destroy(&view->Owner());
        return;
    }
    _active.erase(found);
    view->CleanUp();
    view->Owner().SetActive(false);
    if (static_cast<int>(_idle.size()) < _cap) {
        view->Owner().SetParent(*_storage, /*keepWorldPosition=*/false);
        _idle.push_back(view);
    } else {
        Destroy(&view->Owner());
    }
}

void CollectToWinInstanceSource::OnDispose() {
    // Active views hang under another container, so destroying the storage would not reach them;
    // idle ones go with it.
    for (const auto& view : _active) {
        if (view) {
            Destroy(&view->Owner());
        }
    }
    _active.clear();
    _idle.clear();
    if (_storage) {
        Destroy(_storage);
    }
}

} // namespace Corvel
