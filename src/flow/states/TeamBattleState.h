#pragma once

#include "flow/fsm/FSMState.h"

namespace Corvel {

struct TeamBattleStateProperties final : IStateProperties {
    Action OnTransitionInCompleted;
};

/// The offline battle of red against blue.
// TODO(meta/events/teambattle): load its scene and start its match
class TeamBattleState final : public FSMState<TeamBattleStateProperties> {};

} // namespace Corvel
