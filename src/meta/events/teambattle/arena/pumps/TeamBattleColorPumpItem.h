#pragma once

#include "gameplay/arena/pump/GenericColorPumpItem.h"

namespace Corvel {

class TeamBattleColorPumpManager;

/// A pump tower of the team arena: whoever uses it paints growing circles into its own zone, in its team's colour.
class TeamBattleColorPumpItem final : public GenericColorPumpItem {
public:
    static Ref<TeamBattleColorPumpItem> Build(Node& parent);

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
