#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class IPlayer;
class PlayerVfxInstanceView;

/// The syrup that clings to an opponent slowed in a viscous zone.
class TerrainViscosityEffectView final : public Component {
public:
    static Ref<TerrainViscosityEffectView> Build(Node& parent);

    /// Hidden, in the owner's colours.
    void Setup(const Handle<IPlayer>& owner);
    void Show(bool isVisible);
    /// In the colours of whoever owns the zone.
    void SetColor(const Handle<IPlayer>& zoneOwner);

private:
    Handle<PlayerVfxInstanceView> _particle;
};

} // namespace Corvel
