/*
 * Serializes the packets of both directions and parses them back. Decoding compares the length
 * with MaxPacketBytes first, so a longer packet yields nothing without being parsed, while one of
 * exactly that size still is.
 */
#include "online/lockstep/session/Protocol.h"

#include "online/lockstep/core/Serialization.h"

namespace Corvel::Lockstep::Protocol {

Bytes Encode(const ClientPacket& packet) {
    return ToBytes(packet);
}

Bytes Encode(const RelayPacket& packet) {
    return ToBytes(packet);
}

std::optional<ClientPacket> DecodeClientPacket(ByteView bytes) {
    return bytes.size() <= MaxPacketBytes ? FromBytes<ClientPacket>(bytes) : std::nullopt;
}

std::optional<RelayPacket> DecodeRelayPacket(ByteView bytes) {
    return bytes.size() <= MaxPacketBytes ? FromBytes<RelayPacket>(bytes) : std::nullopt;
}

} // namespace Corvel::Lockstep::Protocol
