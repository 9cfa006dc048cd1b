#pragma once

#include "powers/zone/damage/DamageZonePower.h"

namespace Corvel {

/// The look of mud: a brown zone that bubbles, and splashes round the feet of those stuck in it.
struct MuddyTerrainViewConfig : DamageZonePowerViewConfig {
    MuddyTerrainViewConfig();
};

/// Turns the owner's territory to mud while it runs: opponents in it lose health, sink as they do, and die of it.
class MuddyTerrainPower final : public DamageZonePower {
public:
    using ViewConfigType = MuddyTerrainViewConfig;

    /// Where the model stands, below its place on dry land, for that much health: full health keeps it where it
    /// stands, an empty bar has it under the ground.
    static float SinkDepth(float health);

    PowerType Type() const override { return PowerType::MuddyTerrain; }
    DeathReason GetDeathReason() const override { return DeathReason::muddy_terrain_power; }

    void OnHealthUpdated(const Handle<IPlayer>& player, float health) override;

protected:
    void OnPlayerEnteredZone(const Handle<IPlayer>& player, bool ownZone) override;
    void OnPlayerExitedZone(const Handle<IPlayer>& player, bool ownZone) override;

private:
    static void SetSkinDepth(const IPlayer& player, float depth);
};

} // namespace Corvel
