/*
 * Hands each call straight to the room client, keeping no packets or state here.
 */
#include "online/rooms/RoomRelayTransport.h"

#include "online/rooms/RoomClient.h"

namespace Corvel {

void RoomRelayTransport::Send(Lockstep::ByteView packet) {
    _client->SendRelay(packet);
}

std::optional<Lockstep::Bytes> RoomRelayTransport::Receive() {
    return _client->TakeRelayPacket();
}

bool RoomRelayTransport::IsConnected() const {
    // Asks about the room, not the bare connection, since the relay runs beside a room.
    return _client->InRoom();
}

} // namespace Corvel
