#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace Corvel::Server {

/// The connections of a port, by the source that they come from (an IPv4 address, or an IPv6 network of 64 bits), and
/// which of them gives way when a bound of the port is reached.
///
/// Sources are weighed together by the networks that hold them, as one home line or one host is delegated a whole
/// network: an IPv6 source by its /48 and then its /56, an IPv4 one by its /24. The network that holds most gives way
/// first, then, within it, the narrower network and the source that hold most; of that source's connections, the one
/// that has done least (silent, then not secured, then secured without a signed-in call, then idle longest) goes. Where
/// two hold as many, the one whose least connection has done less, or has been idle longer, gives way: never the one
/// whose address sorts last. A stranger who fills the port from one network, or from many networks of one site, then
/// only makes his own connections give way to each other, and a newcomer who finishes its handshake at once gets in.
///
/// To a newcomer, a signed-in connection with a call in the last `ActiveFor` never gives way while one that is not is
/// there, wherever that one comes from and whatever its network holds.
///
/// When the connections hold too much memory, only those that hold `HoldsMuch` or more may give way, weighed by what
/// they hold rather than by how many they are: the network, then the source, that holds most goes first, and within
/// it the connection that holds most. A fresh connection, or a player's whose answers are taken as they come, holds
/// little and gives way for memory only where such connections alone are too many for it, weighed then by their
/// numbers. Safe on any thread.
class WhoGivesWay {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    /// How far a connection has come, least first; it never goes back. `Spoke`: it sent something, such as the start
    /// of its handshake, where a silent one has not.
    enum class Progress { Connected, Spoke, Secured, SignedIn };

    /// How long a signed-in connection counts as in play after its last call: a game in play calls every few seconds
    /// to a minute.
    static constexpr auto ActiveFor = std::chrono::minutes(2);
    /// What a connection holds before it may give way for memory: several times what a secured connection with no
    /// call costs, and more than a player's answers hold while they are sent.
    static constexpr std::size_t HoldsMuch = 256u << 10;
    /// How much a connection holds, told coarsely: none below `HoldsMuch`, then one more for each doubling.
    static int HeftOf(std::size_t bytes);

    void Add(Id id, std::string source, Clock::time_point now = Clock::now());
    void Remove(Id id);
    void Reached(Id id, Progress progress, Clock::time_point now = Clock::now());
    /// It did something just now: it counts as idle from now on.
    void Active(Id id, Clock::time_point now = Clock::now());
    /// It holds this much memory now, in `HeftOf`'s steps.
    void Holds(Id id, int heft);

    int Total() const;
    int HeldBy(std::string_view source) const;

    /// Takes out the one that gives way to a newcomer and says which, of all or of one source; none when there is none
    /// to take.
    std::optional<Id> TakeOutForNewcomer(Clock::time_point now = Clock::now());
    std::optional<Id> TakeOutOf(std::string_view source, Clock::time_point now = Clock::now());
    /// Takes out the one that gives way when the connections hold too much memory: of those that hold much, in play or
    /// not, the one that holds most; none while none holds much.
    std::optional<Id> TakeOut();
    /// Takes out the one that gives way when connections that each hold little are too many together for the memory:
    /// weighed as for a newcomer, but with those in play among the rest.
    std::optional<Id> TakeOutOfMany();

private:
    /// A source's own networks, widest first, and the source itself.
    static constexpr std::size_t Levels = 3;
    using Path = std::array<std::string, Levels>;
    /// Holds most first, among those weighed by what they hold, then least done, then idle longest. What a connection
    /// weighs in its networks follows from its rank: one, or two to the power of its heft.
    using Rank = std::tuple<int, Progress, Clock::time_point, Id>;

    /// The connections of one kind, in their networks.
    class Networks {
    public:
        void Insert(const Path& path, const Rank& rank);
        void Erase(const Path& path, const Rank& rank);
        void Move(const Path& path, const Rank& before, const Rank& after);
        bool Empty() const { return _root.Held.empty(); }
        /// The one that gives way, of all or of one source.
        std::optional<Rank> First() const;
        std::optional<Rank> FirstOf(const std::string& source) const;
        int HeldBy(const std::string& source) const;

    private:
        struct Network;
        /// A network's parts, the one that gives way first: the one that weighs most, then whose first connection
        /// ranks first. Two parts never have the same first connection.
        using Order = std::tuple<std::int64_t, Rank, const Network*>;
        struct Network {
            std::set<Rank> Held;
            std::int64_t Weight = 0;
            /// None for a source.
            std::set<Order> Parts;
        };
        /// Puts the connection `after` where `before` was; either may be none.
        void Change(const Path& path, const std::optional<Rank>& before, const std::optional<Rank>& after);

        Network _root;
        std::array<std::unordered_map<std::string, Network>, Levels> _byLevel;
    };

    struct Entry {
        Path Networks;
        Progress Done = Progress::Connected;
        Clock::time_point ActiveAt;
        /// Signed in, with a call in the last `ActiveFor`.
        bool InPlay = false;
        int Heft = 0;
    };

    Rank RankOf(Id id, const Entry& entry) const { return {0, entry.Done, entry.ActiveAt, id}; }
    Rank HeftRankOf(Id id, const Entry& entry) const { return {-entry.Heft, entry.Done, entry.ActiveAt, id}; }
    /// Takes the entry out of the networks, lets `change` change it, and puts it back where it now belongs.
    template <class Change>
    void Update(Id id, Entry& entry, Clock::time_point now, Change change);
    /// Signed-in connections whose last call is past `ActiveFor` are in play no more.
    void Expire(Clock::time_point now);
    void Forget(std::unordered_map<Id, Entry>::iterator entry);
    std::optional<Id> Take(const std::optional<Rank>& rank);

    mutable std::mutex _mutex;
    std::unordered_map<Id, Entry> _entries;
    Networks _all;
    /// Those that are not in play, which give way to a newcomer before any that is.
    Networks _waiting;
    /// Those that hold much, weighed by what they hold, which alone give way for memory.
    Networks _holding;
    /// The connections in play, by their last call.
    std::set<std::pair<Clock::time_point, Id>> _lastCalls;
};

} // namespace Corvel::Server
