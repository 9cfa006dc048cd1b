#pragma once

#include "server/rooms/RoomHub.h"

namespace Corvel::Server {

struct Resources;

/// The homes of the party rooms in the community's database, for servers that share it.
namespace RoomHomes {

/// What the hub asks: this server is at the rooms' address in `resources`, with the certificate of `pin`.
RoomHub::HomeBook Book(const Resources& resources, const std::string& pin);

/// At the start, once the rooms listen: the rooms that this address held before are gone.
void Claim(const Resources& resources);

} // namespace RoomHomes
} // namespace Corvel::Server
