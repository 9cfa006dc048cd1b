#include "server/rooms/RoomRelay.h"

#include <deque>

namespace Corvel::Server {

class RoomRelay::Link final : public Lockstep::Transport {
public:
    explicit Link(RoomRelay::Send send) : _send(std::move(send)) {}

    void Send(Lockstep::ByteView packet) override {
        if (_connected) {
            _send(Lockstep::Bytes(packet.begin(), packet.end()));
        }
    }
    std::optional<Lockstep::Bytes> Receive() override {
        if (_inbox.empty()) {
            return std::nullopt;
        }
        auto packet = std::move(_inbox.front());
        _inbox.pop_front();
        return packet;
    }
    bool IsConnected() const override { return _connected; }

    void Push(Lockstep::Bytes packet) { _inbox.push_back(std::move(packet)); }
    void Cut() { _connected = false; }

private:
    RoomRelay::Send _send;
    std::deque<Lockstep::Bytes> _inbox;
    bool _connected = true;
};

RoomRelay::RoomRelay(int expectedClients) : _relay(Lockstep::RelaySettings{.ExpectedClients = expectedClients}) {}

RoomRelay::~RoomRelay() = default;

void RoomRelay::Received(int peerId, const std::string& userId, Lockstep::Bytes packet, Send send) {
    auto& link = _links[peerId];
    if (!link) {
        link = std::make_shared<Link>(std::move(send));
        _relay.Attach(userId, link);
    }
    link->Push(std::move(packet));
}

void RoomRelay::Disconnected(int peerId) {
    if (const auto found = _links.find(peerId); found != _links.end()) {
        found->second->Cut();
        _links.erase(found);
    }
}

void RoomRelay::Update(Lockstep::Microseconds elapsed) {
    _relay.Update(elapsed);
}

} // namespace Corvel::Server
