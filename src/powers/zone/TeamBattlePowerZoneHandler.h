#pragma once

#include "powers/zone/PowerZoneHandler.h"

namespace Corvel {

class TeamBattlePlayer;
enum class ZoneInfo;

/// The zone handler of a power whose owner plays the team battle: it watches the players of the team that opposes the
/// local player, and reports them as they enter or leave a zone of the other team.
class TeamBattlePowerZoneHandler final : public PowerZoneHandler {
public:
    using PowerZoneHandler::PowerZoneHandler;

    void OnPowerActivated(bool isActive) override;
    void OnPowerDestroyed() override;

private:
    /// Follows an enemy's zone changes, and reports it at once when it is already in a zone of the other team.
    void Watch(const Handle<TeamBattlePlayer>& enemy);
    /// Lets an enemy go, and reports it as leaving when it is still in a zone of the other team.
    void StopWatching(const Handle<TeamBattlePlayer>& enemy);
    void Unwatch(TeamBattlePlayer& enemy);
    void OnEnteredZone(const Handle<IPlayer>& player, ZoneInfo info);
    void OnExitedZone(const Handle<IPlayer>& player, ZoneInfo info);

    bool _subscribed = false;
};

} // namespace Corvel
