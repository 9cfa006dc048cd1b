#pragma once

#include "online/lockstep/session/InputRelay.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvel::Server {

/// The lockstep relay of one party's match, beside its room: the members' packets come in as room messages, and
/// its answers go out the same way.
class RoomRelay {
public:
    using Send = std::function<void(const Lockstep::Bytes& packet)>;

    /// The match's clock starts once the room's active members have sent their players, or soon after the first
    /// hello. The members away from the room are not waited for, and are named in the log only.
    RoomRelay(const std::string& room, const std::vector<std::string>& activeMembers,
              const std::vector<std::string>& awayMembers);
    ~RoomRelay();

    /// False when the member's packets outgrow what may wait for the relay, or one is larger than any a client
    /// sends: the member is to be dropped. Packets of a member whom the relay has let go are not kept.
    bool Received(int peerId, const std::string& userId, Lockstep::Bytes packet, Send send);
    /// The member's connection left the room: what it sent before is still read, a goodbye that came just ahead of the
    /// leave among it, but what it still sends is not taken, and the match's start waits for it no more, whether its
    /// game is gone or it comes back on another connection.
    void Disconnected(int peerId, const std::string& userId);
    void Update(Lockstep::Microseconds elapsed);
    bool IsAbandoned() const { return _relay.IsAbandoned(); }
    /// Whether this member's connection has sent the relay anything yet.
    bool Knows(int peerId) const { return _links.contains(peerId); }

private:
    class Link;

    Lockstep::InputRelay _relay;
    std::map<int, std::shared_ptr<Link>> _links;
};

} // namespace Corvel::Server
