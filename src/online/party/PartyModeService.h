#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// Playing with friends in one room.
// TODO(online/party): everything but what the home screen and the push handlers call
class PartyModeService final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    bool IsInPartyRoom() const { return false; }
    /// The room the player is in; empty when none.
    const std::string& PartyRoom() const { return _partyRoom; }
    /// While a lobby is being opened or left, nothing else may start one.
    bool InteractionsBlocked() const { return false; }
    /// Opens a new lobby with the player as its host. Party play is off, so there is none to open.
    void OpenLobby(bool /*openInvitePanel*/) {}

private:
    std::string _partyRoom;
};

} // namespace Corvel
