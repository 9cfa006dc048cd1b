#pragma once

#include "engine/scene/Component.h"
#include "meta/events/teambattle/arena/TeamBattleTypes.h"

namespace Corvel {

class TeamBattlePlayer;

/// Marks a trail's collider in the team arena with its owner and its team.
class TeamBattleTrail final : public Component {
public:
    Handle<TeamBattlePlayer> Owner;
    Team OwnerTeam = Team::Player;
};

} // namespace Corvel
