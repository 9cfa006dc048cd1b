#pragma once

#include "server/core/Standing.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvel::Server {

/// One connection to the room service, as the hub writes to it. Any thread may call it.
class RoomPeer {
public:
    virtual ~RoomPeer() = default;
    virtual void Deliver(const std::string& message) = 0;
    /// Ends the connection; the hub hears of it through `Disconnected`.
    virtual void Close() = 0;
    /// Where it comes from: an IPv4 address or an IPv6 /64; empty where the hub's host does not tell.
    virtual std::string Source() const { return {}; }
    /// The connection has signed in with a session of this user's that the backend checked, which showed the account's
    /// standing: it may now send messages as large as a member's.
    virtual void SignedIn(const std::string& userId, Standing::Level level) {
        static_cast<void>(userId);
        static_cast<void>(level);
    }
};

/// The realtime rooms of party play: named rooms of players who share custom properties, with a master client, an
/// open flag, reserved seats and the seats of dropped players kept for a while. Only the master changes the room; each
/// member changes its own player. It knows messages only, not sockets, and answers each member's change to every
/// member, the writer too. Every call is safe on any thread.
class RoomHub {
public:
    using Clock = std::chrono::steady_clock;
    /// What kept seats, empty rooms and the matches' relays are timed by; the steady clock unless a host that keeps
    /// time of its own gives another. Connections are always timed by the steady clock, as their clients time them.
    using TimeSource = std::function<Clock::time_point()>;
    /// Whether the backend session token belongs to that user, shown from that source: the account's standing, as the
    /// check of a session verifies it; nothing when the token is not the user's.
    using Authenticator = std::function<std::optional<Standing::Level>(
        const std::string& userId, const std::string& token, const std::string& source)>;

    static constexpr auto SilenceTimeout = std::chrono::seconds(10);
    /// A connection that has not signed in by then is ended.
    static constexpr auto SignInTimeout = std::chrono::seconds(10);
    /// What a connection may send before it has signed in, and after.
    static constexpr std::uint32_t MaxSignInMessageBytes = 4 * 1024;
    static constexpr std::uint32_t MaxMessageBytes = 256 * 1024;
    static constexpr const char* PluginName = "CorvelLockstep";

    /// Where rooms live when several servers share one community: each server keeps the homes of its own rooms in
    /// the community's database, and sends the players who ask it for another server's room there.
    struct Home {
        std::string Address;
        std::string Pin;
    };
    struct HomeBook {
        /// The home of a room that another server holds, if one does. It may wait on the database.
        std::function<std::optional<Home>(const std::string& room)> FindElsewhere;
        /// This server now holds the room, or no longer does.
        std::function<void(const std::string& room)> Record;
        std::function<void(const std::string& room)> Forget;
        /// Says that this server still holds its rooms; called at every sweep.
        std::function<void()> KeepAlive;
    };

    /// The rooms in all give way by their creators' standing, as their sign-ins showed it.
    RoomHub(std::string region, Authenticator authenticate, TimeSource now = {}, HomeBook homes = {},
            std::size_t mostRooms = MostRooms);
    ~RoomHub();

    /// A new connection; answers its id.
    int Connected(std::shared_ptr<RoomPeer> peer);
    void Received(int peerId, const std::string& message);
    void Disconnected(int peerId);
    Clock::time_point Now() const { return _now ? _now() : Clock::now(); }
    /// The server's own rooms address is known, which every home names: from now on the homes are kept. Until then
    /// the hub keeps none, for the sweeper and the first connections may come before it.
    void OpenHomes() { _homesOpen.store(true, std::memory_order_release); }
    /// Ends silent connections and expires dropped seats and empty rooms.
    void Sweep();
    /// Moves the clocks of the matches' relays; called many times a second.
    void UpdateRelays(std::chrono::microseconds elapsed);

    const std::string& Region() const { return _region; }
    /// Whether the message may wait on the database, and so must not be handled on the thread that serves every
    /// connection: a join, while rooms may live on other servers.
    bool MayWait(const std::string& message) const;

    /// The rooms that one user's creations keep at once: a party needs one, and the one before it for a while. At this
    /// many, a new one ends the oldest that nobody is in, or is refused while someone is in each.
    static constexpr int MostRoomsOfUser = 8;
    /// As many creations at once, then one each this often: more than any party starts its matches.
    static constexpr auto CreationInterval = std::chrono::seconds(15);
    /// Joins of rooms that this server does not hold, each of which asks the community's database: a burst, then one
    /// each this often.
    static constexpr int LookupsAtOnce = 30;
    static constexpr auto LookupInterval = std::chrono::seconds(1);
    /// Rooms in all, whoever made them, so that many accounts together cannot fill the host's memory. At this many, a
    /// new one ends the oldest that nobody is in of the creators of least standing, if theirs is no higher than its
    /// creator's, so that a crowd of new accounts turns over only its own; it is refused while someone is in each.
    static constexpr std::size_t MostRooms = 10'000;
    /// What one user's operations have the hub send on, each message counted once however many members it reaches:
    /// this much at once, then this much a second. A room's changes are some hundred bytes at the pace of a lobby; a
    /// user past it is dropped, as one whose match's packets come too fast is.
    static constexpr double MostSentOnAtOnce = 4 << 20;
    static constexpr double SentOnPerSecond = 64 << 10;

private:
    struct Room;
    struct Peer;
    /// Other servers share the database, and this one's homes are open.
    bool HasHomes() const;
    /// What one user may still ask for at once, refilled with time.
    struct Allowance {
        double Creations = MostRoomsOfUser;
        double Lookups = LookupsAtOnce;
        double SentOn = MostSentOnAtOnce;
        Clock::time_point Since;

        /// What the time since the last refill gives back; true when it is all there, as for a user never seen.
        bool Refill(Clock::time_point now);
    };

    /// The user's allowance, refilled to now.
    Allowance& AllowanceOf(const std::string& userId);
    /// Takes one of the user's creations or lookups, if it has one left.
    bool Allow(const std::string& userId, double Allowance::* kind);
    /// Counts what the user's operation had the hub send on; false when that leaves it none, and it is to be dropped.
    bool SpendSentOn(const std::string& userId, std::size_t bytes);
    /// Makes room for one more room of the user, ending its oldest empty one if it must; false when it cannot.
    bool MakeRoomFor(const std::string& userId);

    void SignIn(int peerId, const void* message);
    /// Answers a join of a room that another server holds with that server's address.
    bool SentElsewhere(int peerId, const std::string& room);
    void Handle(Peer& peer, const std::string& op, const void* message);
    void Join(Peer& peer, const void* message);
    void Relay(Peer& peer, Room& room, const void* message);
    void Leave(Peer& peer, bool becomeInactive);
    void Broadcast(const Room& room, const std::string& message);
    void ChooseMaster(Room& room);
    /// Under the lock; names the rooms that it ended.
    void SweepLocked(std::vector<std::string>& ended);
    Room* RoomOf(const Peer& peer);

    /// The room that nobody is in that gives way to a new one of a creator of this standing: the oldest of the least
    /// standing, none higher than the creator's; `_rooms.end()` when there is none.
    std::map<std::string, std::unique_ptr<Room>>::iterator RoomThatGivesWay(Standing::Level creator);
    /// Forgets the room, and counts it no more among its creator's; answers the room after it.
    std::map<std::string, std::unique_ptr<Room>>::iterator
    Erase(std::map<std::string, std::unique_ptr<Room>>::iterator room);
    /// Ends the room for a creation, to be forgotten by the community outside the lock.
    void End(std::map<std::string, std::unique_ptr<Room>>::iterator room);

    std::string _region;
    Authenticator _authenticate;
    std::size_t _mostRooms;
    TimeSource _now;
    HomeBook _homes;
    std::atomic<bool> _homesOpen = false;
    mutable std::mutex _mutex;
    int _nextPeer = 1;
    std::map<int, std::unique_ptr<Peer>> _peers;
    std::map<std::string, std::unique_ptr<Room>> _rooms;
    /// How many of the rooms each user's creations made.
    std::unordered_map<std::string, int> _roomsOfUser;
    std::map<std::string, Allowance> _allowances;
    /// Rooms that a creation ended, to be forgotten by the community outside the lock.
    std::vector<std::string> _ended;
    /// What the operation in hand has had sent on so far, under the lock.
    std::size_t _sentOn = 0;
};

} // namespace Corvel::Server
