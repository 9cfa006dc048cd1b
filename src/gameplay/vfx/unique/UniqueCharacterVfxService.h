#pragma once

#include "core/async/AsyncService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"

#include <unordered_map>

namespace Corvel {

class Node;
class TemplateAsset;
class UniqueCharacterVfxRoot;

/// Where a character's own effect comes from, and where it goes.
struct UniqueCharacterVfxSlot {
    AssetReference Vfx;
    Handle<Node> MoveAnchor;
    Handle<Node> IdleAnchor;
};

/// Loads and makes the characters' own effects, and holds each one's template for as long as it is out.
class UniqueCharacterVfxService final : public AsyncService {
public:
    void OnServiceInitialize() override {}

    bool IsAllowed() const;

    Task<Handle<UniqueCharacterVfxRoot>> Spawn(UniqueCharacterVfxSlot slot, CancellationToken token);
    /// Destroys an effect that this service made.
    void Despawn(const Handle<UniqueCharacterVfxRoot>& root);
    /// Forgets one that goes with its character. False when it is none of this service's.
    bool Release(const Handle<UniqueCharacterVfxRoot>& root);

private:
    Task<> HoldForAFrame(AssetHandle<TemplateAsset> handle);

    std::unordered_map<Handle<UniqueCharacterVfxRoot>, AssetHandle<TemplateAsset>> _spawned;
};

} // namespace Corvel
