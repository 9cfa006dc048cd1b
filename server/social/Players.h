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

/// Drops what the profile holds as an id and is none; true when it dropped any. The ids travel to every player who
/// sees the profile and are never text to read: an avatar's is the game's JSON of a skin and an outfit, and an avatar's
/// picture is the address of one.
bool DropWhatIsNoId(Wire::PlayerData& profile);

/// A player as the caller may see it: the profile; for the caller, friends and those whom the player asked to be
/// friends, when the player was last active and whether now; and for friends alone the presence, which names the
/// player's room.
std::optional<Wire::PlayerData> Describe(Call& call, const std::string& userId);

} // namespace Players
} // namespace Corvel::Server
