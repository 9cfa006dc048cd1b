#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class IPlayer;
class PlayerVfxInstanceView;

/// The particles on a player whose territory power speeds it up, in the colours of the ground it runs on.
class TerritorySpeedEffectView final : public Component {
public:
    /// Streaks that the owner leaves behind.
    static Ref<TerritorySpeedEffectView> Build(Node& parent);

    void Setup(IPlayer& owner, bool scaleWithOwner);
    void Show(bool isVisible);
    void SetColor(const IPlayer& zoneOwner) const;

private:
    Handle<PlayerVfxInstanceView> _particle;
    Handle<IPlayer> _owner;
};

using FasterInPaintedTerritoryEffectView = TerritorySpeedEffectView;
using FasterInNeutralTerritoryEffectView = TerritorySpeedEffectView;

} // namespace Corvel
