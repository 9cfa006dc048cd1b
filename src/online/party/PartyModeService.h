#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// Playing with friends in one room.
// TODO(online/party): everything but what the home screen and the party leaderboard call
class PartyModeService final : public Object, public IService {
public:
    /// With the user id of the player who came in. Never raised while party play is off.
    Event<std::string> OnPlayerJoinedParty;

    void OnServiceInitialize() override {}

    bool IsInPartyRoom() const { return false; }
};

} // namespace Corvel
