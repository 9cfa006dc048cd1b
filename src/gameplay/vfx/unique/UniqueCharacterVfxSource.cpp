/*
 * Turns requests for an effect into at most one running install. Request stores the latest values
 * and starts InstallAsync unless one is pending; SpawnAsync waits a frame, loads, and returns null
 * if the request has lapsed, so that only a real root reaches the skin view.
 */
#include "gameplay/vfx/unique/UniqueCharacterVfxSource.h"

#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "features/FeatureConfiguration.h"
#include "features/FeatureManager.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxConfig.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"
#include "skins/view/SkinView.h"

namespace Corvel {

void UniqueCharacterVfxSource::Request(int sortingOrder, bool isContextForced, SkinVfxType context) {
    if (_hasFailed || _isLowLod || !FeatureManager::IsFeatureEnabled<UniqueCharacterVfxConfig>()) {
        return;
    }
    _sortingOrder = sortingOrder;
    _isContextForced = isContextForced;
    _context = context;
    _isWanted = true;
    // A pending install reads the values stored above when it finishes.
    if (!_isPending) {
        InstallAsync().Forget();
    }
}

Task<> UniqueCharacterVfxSource::InstallAsync() {
    _isPending = true;
    try {
        _installedRoot = co_await SpawnAsync();
    } catch (const std::exception& failure) {
        _hasFailed = true;
        VandorLogger::LogException(failure, LogCategory::Assets, this);
    }
    _isPending = false;
    if (_installedRoot) {
        _installedRoot->SetLayer(_skinView->Owner().Layer());
        _skinView->InstallUniqueVfx(_installedRoot);
        _skinView->UpdateSkinVfx(_sortingOrder, _isContextForced, _context);
    }
}

Task<Handle<UniqueCharacterVfxRoot>> UniqueCharacterVfxSource::SpawnAsync() {
    co_await NextFrame(LifetimeToken());
    // The service is looked up first because IsRequestValid calls it.
    _hasFailed = !_service.TryGet();
    if (_hasFailed || !IsRequestValid()) {
        co_return nullptr;
    }
    const Handle<UniqueCharacterVfxRoot> root = co_await _service->Spawn(_slot, LifetimeToken());
    // The request may have been cancelled, or low detail switched on, during the load; the new
    // effect is then destroyed instead of installed.
    if (IsDisposed() || !IsRequestValid()) {
        _service->Despawn(root);
        co_return nullptr;
    }
    co_return root;
}

void UniqueCharacterVfxSource::SetLowLod(bool isLowLod) {
    _isLowLod = isLowLod;
    if (isLowLod) {
        CancelRequest();
    }
}

void UniqueCharacterVfxSource::Despawn() {
    _service->Despawn(std::exchange(_installedRoot, nullptr));
}

void UniqueCharacterVfxSource::OnDispose() {
    if (_service.TryGet()) {
        // Release, unlike Despawn, leaves the node alone and only lets go of the asset handle. A
        // null root, as before any install, matches no record.
        _service->Release(std::exchange(_installedRoot, nullptr));
    }
}

} // namespace Corvel
