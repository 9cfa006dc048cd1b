#include "server/rooms/RoomRelay.h"

#include "online/lockstep/core/Diagnostics.h"
#include "online/lockstep/session/Protocol.h"
#include "online/simulation/model/RuntimeConfig.h"
#include "server/core/Names.h"

#include <fmt/ranges.h>

#include <deque>

namespace Corvel::Server {
namespace {

/// What one member's packets may hold between two updates of the relay, which reads many of them each time: a member
/// past it sends faster than any client does.
constexpr std::size_t MaxInboxPackets = 256;
constexpr std::size_t MaxInboxBytes = 1u << 20;

bool Clean(std::string& name) {
    auto clean = Names::Clean(name);
    const bool changed = clean != name;
    name = std::move(clean);
    return changed;
}

/// A member's packet with the names that it gives its player, or the match's bots, cleaned as every name that the
/// server passes on is: the packet as it came when it names nobody, or nothing in it changes.
Lockstep::Bytes WithCleanNames(Lockstep::Bytes packet) {
    namespace Protocol = Lockstep::Protocol;
    auto decoded = Protocol::DecodeClientPacket(packet);
    bool changed = false;
    if (auto* hello = decoded ? std::get_if<Protocol::Hello>(&*decoded) : nullptr) {
        if (auto config = Simulation::RuntimeConfig::Decode(hello->RuntimeConfig)) {
            for (auto& bot : config->Bots) {
                changed = Clean(bot.PlayerNickname) || changed;
            }
            if (changed) {
                hello->RuntimeConfig = config->Encode();
            }
        }
    } else if (auto* update = decoded ? std::get_if<Protocol::ClientUpdate>(&*decoded) : nullptr) {
        for (auto& request : update->Requests) {
            auto* added = std::get_if<Protocol::AddPlayerRequest>(&request);
            auto player = added ? Simulation::RuntimePlayer::Decode(added->PlayerData) : std::nullopt;
            if (player && Clean(player->PlayerNickname)) {
                added->PlayerData = player->Encode();
                changed = true;
            }
        }
    }
    return changed ? Protocol::Encode(*decoded) : packet;
}

} // namespace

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
        _inboxBytes -= packet.size();
        return packet;
    }
    bool IsConnected() const override { return _connected; }

    /// False when the inbox is full.
    bool Push(Lockstep::Bytes packet) {
        if (_inbox.size() >= MaxInboxPackets || _inboxBytes + packet.size() > MaxInboxBytes) {
            return false;
        }
        _inboxBytes += packet.size();
        _inbox.push_back(std::move(packet));
        return true;
    }
    /// The member has left: what it sent before stays for the relay to read, its goodbye among it, and nothing more
    /// comes.
    void Close() { _connected = false; }
    void Cut() {
        Close();
        _inbox.clear();
        _inboxBytes = 0;
    }

private:
    RoomRelay::Send _send;
    std::deque<Lockstep::Bytes> _inbox;
    std::size_t _inboxBytes = 0;
    bool _connected = true;
};

RoomRelay::RoomRelay(const std::string& room, const std::vector<std::string>& activeMembers,
                     const std::vector<std::string>& awayMembers)
    : _relay(Lockstep::RelaySettings{.ExpectedUsers = activeMembers, .Name = fmt::format("Room {}'s match", room)}) {
    Lockstep::SimulationLog::Info("Room {}'s match opens its relay for the room's {} active members: {}{}", room,
                                  activeMembers.size(), fmt::join(activeMembers, ", "),
                                  awayMembers.empty() ? "" : fmt::format("; away: {}", fmt::join(awayMembers, ", ")));
}

RoomRelay::~RoomRelay() = default;

bool RoomRelay::Received(int peerId, const std::string& userId, Lockstep::Bytes packet, Send send) {
    if (packet.size() > Lockstep::Protocol::MaxPacketBytes) {
        return false;
    }
    auto& link = _links[peerId];
    if (!link) {
        link = std::make_shared<Link>(std::move(send));
        _relay.Attach(userId, link);
    }
    // The relay holds a link for as long as it reads it; one that it has let go would only pile up packets.
    if (link.use_count() == 1) {
        link->Cut();
        return true;
    }
    return link->Push(WithCleanNames(std::move(packet)));
}

void RoomRelay::Disconnected(int peerId, const std::string& userId) {
    if (const auto found = _links.find(peerId); found != _links.end()) {
        found->second->Close();
        _links.erase(found);
    }
    _relay.StopWaitingFor(userId);
}

void RoomRelay::Update(Lockstep::Microseconds elapsed) {
    _relay.Update(elapsed);
}

} // namespace Corvel::Server
