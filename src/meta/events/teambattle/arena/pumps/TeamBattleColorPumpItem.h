#pragma once

#include "gameplay/arena/pump/GenericColorPumpItem.h"

namespace Corvel {

class Material;
class TeamBattleColorPumpManager;

/// A pump tower of the team arena: whoever uses it paints growing circles into its own zone, in its team's colour.
class TeamBattleColorPumpItem final : public GenericColorPumpItem {
public:
    static constexpr float ZoneTextureLocalScale = 0.5f;

    static Ref<TeamBattleColorPumpItem> Build(Node& parent);

    Ref<Material> GetZoneMaterial(const PlayerBase& player) const;
    Color GetZoneColor(const PlayerBase& player) const;
    float GetZoneTextureLocalScale() const { return ZoneTextureLocalScale; }
    void ReleaseInstance() override;

private:
    void OnWake() override;
    void OnDestroy() override;

    Color GetPumpColor(const PlayerBase& player) const override;
    Color GetSplashColor(const PlayerBase& player) const override;
    void FollowingPumpHook(PlayerBase& player, float radius) override;
    /// A tower that the local team's loop took in goes.
    void OnLocalLoopClosed(float gain);

    CachedService<TeamBattleColorPumpManager> _manager;
};

} // namespace Corvel
