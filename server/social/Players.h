#pragma once

#include "wire/Rpc.h"
#include "wire/player.pb.h"

#include <optional>
#include <string>

namespace Corvel::Server {

class Call;

namespace Players {

/// The fields that the caller has set.
Wire::PlayerData Profile(Call& call);
void SaveProfile(Call& call, const Wire::PlayerData& profile);

/// A player as the caller may see it: the profile; for the caller, friends and those whom the player asked to be
/// friends, when the player was last active and whether now; and for friends alone the presence, which names the
/// player's room.
std::optional<Wire::PlayerData> Describe(Call& call, const std::string& userId);

} // namespace Players
} // namespace Corvel::Server
