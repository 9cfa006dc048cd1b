#pragma once

#include "engine/assets/AssetReference.h"
#include "engine/scene/Component.h"
#include "skins/view/SkinVfxType.h"

namespace Corvel {

class SkinView;

/// Where a character's own effect comes from, and where it goes.
struct UniqueCharacterVfxSlot {
    AssetReference Vfx;
    Handle<Node> MoveAnchor;
    Handle<Node> IdleAnchor;
};

/// Requests, installs and drops a character's own effect.
// TODO(gameplay/vfx): everything but what a skin's view calls; "UniqueVfx" in assets/config/skins.json names the effect
class UniqueCharacterVfxSource final : public Component {
public:
    UniqueCharacterVfxSource(Handle<SkinView>, UniqueCharacterVfxSlot) {}

    bool IsInstalled() const { return false; }
    bool ShouldHide() const { return false; }
    void Request(int /*sortingOrder*/, bool /*isContextForced*/, SkinVfxType) {}
    void CancelRequest() {}
    void SetLowLod(bool) {}
    void Despawn() {}
};

} // namespace Corvel
