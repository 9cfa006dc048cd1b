#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Node.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

namespace Corvel {

class IPlayer;

struct ZoneTransitionModel {
    Handle<Object> ZoneKey;
    bool IsFriendly = false;
    Ref<IVfxColorProvider> ColorProvider;
    Corvel::Color Color;
};

/// A player's effects.
// TODO(gameplay/vfx): everything but what the player calls
class PlayerNewVfxView final : public Component {
public:
    static Ref<PlayerNewVfxView> Build(Node& parent) {
        Node& node = parent.CreateChild("PlayerNewVfxView");
        PlayerTrailView::Build(node);
        return node.Add<PlayerNewVfxView>();
    }

    /// The feature's switch.
    bool IsVfxEnabled() const { return false; }
    Handle<PlayerTrailView> GetPlayerTrailView() const {
        return Owner().GetInChildren<PlayerTrailView>(Search::IncludeInactive);
    }
    void InitializeVfx(IPlayer&) { GetPlayerTrailView()->Setup(0); }
    void RefreshVfxColors() {}
    void SetStencilRef(int id) { GetPlayerTrailView()->SetStencilRef(id); }
    void SetVfxEnabled(bool /*isEnabled*/, const Object* /*key*/) {}
    void SubscribeToSkinVisibilityChange(IPlayer&) {}
    void OnZoneEnter(const ZoneTransitionModel&) {}
    void OnZoneExit(const Handle<Object>& /*zoneKey*/) {}
    void SetPaused(bool) {}
    void SetMovingThroughZoneFxSuppressed(bool) {}
    void PlayLoopVFX(int /*tier*/) {}
    void PlaySpawn() {}
    void PlayRespawn(Vector3 /*origin*/) {}
    void PlayDeath(Color, Color /*additiveColor*/) {}
    void ResetVfx() {}
    void ResetForReuse(IPlayer&) {}
};

} // namespace Corvel
