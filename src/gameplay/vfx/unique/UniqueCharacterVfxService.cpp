/*
 * Spawn loads a template, instantiates it under the move anchor and records its asset handle
 * against the new root. Despawn and Release both take that record out, and the handle is kept for
 * one more frame before it goes.
 */
#include "gameplay/vfx/unique/UniqueCharacterVfxService.h"

#include "core/assets/AssetLoadExtensions.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/scene/Node.h"
#include "gameplay/match/GameManager.h"
#include "gameplay/vfx/unique/UniqueCharacterVfxRoot.h"

namespace Corvel {

bool UniqueCharacterVfxService::IsAllowed() const {
    return GameManager::IsInDefaultMode();
}

Task<Handle<UniqueCharacterVfxRoot>> UniqueCharacterVfxService::Spawn(UniqueCharacterVfxSlot slot,
                                                                      CancellationToken token) {
    auto handle = co_await AssetLoadExtensions::SafeLoadAsync<TemplateAsset>(slot.Vfx, std::move(token));
    const Handle<UniqueCharacterVfxRoot> root = handle.Result()->Instantiate<UniqueCharacterVfxRoot>(*slot.MoveAnchor);
    root->AttachIdle(slot.IdleAnchor);
    _spawned.emplace(root, std::move(handle));
    co_return root;
}

void UniqueCharacterVfxService::Despawn(const Handle<UniqueCharacterVfxRoot>& root) {
    // The record goes even if the root no longer exists. Otherwise the idle part is put back
    // first, so that destroying the root's node takes it along.
    if (Release(root) && root) {
        root->ReattachIdle();
        Destroy(root->Owner());
    }
}

bool UniqueCharacterVfxService::Release(const Handle<UniqueCharacterVfxRoot>& root) {
    auto entry = _spawned.extract(root);
    if (entry) {
        HoldForAFrame(std::move(entry.mapped())).Forget();
    }
    // Moving the mapped handle out doesn't empty the map node, so this still tells whether the
    // root was found.
    return !entry.empty();
}

Task<> UniqueCharacterVfxService::HoldForAFrame([[maybe_unused]] AssetHandle<TemplateAsset> handle) {
    // A character that is replaced by its like then finds the template still loaded.
    co_await NextFrame(LifetimeToken());
}

} // namespace Corvel
