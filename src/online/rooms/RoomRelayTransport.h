#pragma once

#include "engine/object/Object.h"
#include "online/lockstep/session/Transport.h"

namespace Corvel {

class RoomClient;

/// Carries a lockstep session's packets to the relay that runs beside the party's room, over that room's connection.
class RoomRelayTransport final : public Lockstep::Transport {
public:
    explicit RoomRelayTransport(Ref<RoomClient> client) : _client(std::move(client)) {}

    void Send(Lockstep::ByteView packet) override;
    std::optional<Lockstep::Bytes> Receive() override;
    bool IsConnected() const override;

private:
    Ref<RoomClient> _client;
};

} // namespace Corvel
