#pragma once

#include "server/core/Standing.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace Corvel::Server {

/// The connections of a port, by the source that they come from (an IPv4 address, or an IPv6 network of 64 bits), and
/// which of them gives way when a bound of the port is reached.
///
/// To a newcomer, connections give way by the standing's rule (`Standing::GivesWayBefore`): the least level first,
/// in play or quiet alike; of one level, by their prefixes. A connection stands at:
///
/// | Standing  | The connection                                                                                |
/// |-----------|-----------------------------------------------------------------------------------------------|
/// | its level | signed in, among its account's latest `SharePerAccount`: its account's level                  |
/// | `None`    | signed in, past its account's `SharePerAccount`                                               |
/// | lent      | not signed in yet: what it borrowed of its network's standing, a household's few at a time     |
///
/// Signed in means a session that the server checked (`SignedIn`); an account's connections weigh as one, so that a
/// crowd that shares one account's token buys no more than that account's own connections.
///
/// Of one standing, sources are weighed together by their prefixes, widest first (`Prefixes`: an IPv6 source by its
/// /32, /40, /48, /56 and /64, an IPv4 one by its /16, /24 and address): the prefix that holds most gives way first,
/// then, within it, the narrower one and the source that hold most; of that source's connections, the one that has done
/// least (silent, then not secured, then secured without a checked session, then idle longest) goes. Where two hold as
/// many, the one whose least connection has done less, or has been idle longer, gives way: never the one whose
/// address sorts last. Before all that, a crowd: a prefix that holds more than its share of what is held
/// (`PrefixShareOf`) stands as strangers do, whatever its level, and its least goes first. A lone player then never
/// gives way to a farm of her own level, and a newcomer that the door lists before it asks who gives way may be the
/// one that goes, as a crowd's returning connection is before a lone player's handshake.
///
/// A source that was made to give way lately and came back gives way again before one that gave way less often,
/// whatever its connection has done. A crowd that fills a bound and comes straight back each time it gives way then
/// only turns over its own connections, and never outlasts a newcomer whose first bytes are slow to come or to be
/// read, who would otherwise be the one silent the longest once the crowd had come back.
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
    /// of its handshake, where a silent one has not. `SignedIn` is reached only through `SignedIn`.
    enum class Progress { Connected, Spoke, Secured, SignedIn };

    /// How many of an account's connections stand as the account does, its latest to call: a game's, and the one that
    /// it opens when it starts again while the old one lingers.
    static constexpr int SharePerAccount = 2;
    /// How finely the time since a connection's last call is told apart: of many calls within a second, as a flood
    /// makes them, the first moves it on.
    static constexpr auto IdleGrain = std::chrono::seconds(1);
    /// How many standings there are, 0 the least: the standing's levels.
    static constexpr int Standings = 3;
    /// How long a source is remembered for having given way, and how many give-ways are remembered at most.
    static constexpr auto RemembersGivingWayFor = std::chrono::minutes(1);
    static constexpr std::size_t MostGivingWaysRemembered = std::size_t{1} << 14;

    /// What a connection holds before it may give way for memory: several times what a secured connection with no
    /// call costs, and more than a player's answers hold while they are sent.
    static constexpr std::size_t HoldsMuch = 256u << 10;
    /// How much a connection holds, told coarsely: none below `HoldsMuch`, then one more for each doubling.
    static int HeftOf(std::size_t bytes);

    /// With the server's standing, its connections from networks of standing outrank strangers' before they sign in.
    explicit WhoGivesWay(const Standing* standing = nullptr) : _standing(standing) {}

    /// Keeps the others out over several calls, as a loop tells all it has to tell of a turn at once: each call then
    /// takes no lock of its own. It holds nothing (the lock tests false) while another has it; `lock()` waits.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> TryHold();

    void Add(Id id, std::string source, Clock::time_point now = Clock::now());
    /// As `Add`, for a connection from a source that may hold `perSource` at most, without waiting for the lock that
    /// the loops share while the source holds fewer: the connection is listed as soon as anyone holds the lock, before
    /// anything else is asked of them, and `Total` and the source's count hold it at once. A source that would hold
    /// more first takes out the one of its own that gives way, under the lock, and says which. The door asks this for
    /// each connection that it takes, and hands the connection what it borrowed, which its loop then need not ask for
    /// under the lock.
    struct Listing {
        std::optional<Id> GivesWay;
        Standing::Level Lent = Standing::Level::None;
    };
    Listing AddWithin(Id id, std::string source, int perSource, Clock::time_point now = Clock::now());
    void Remove(Id id);
    /// As `Remove`, without waiting for the lock, which a loop that closes a connection should not wait for: the
    /// connection is taken out as soon as anyone holds the lock, before anything else is asked of them. `Total` counts
    /// it until then.
    void RemoveSoon(Id id);
    /// Whether some that `RemoveSoon` was told of are still to be taken out: whoever told it holds the lock soon, if
    /// nobody else does, so that an idle port keeps nothing of the connections that closed.
    bool AnyRemoved() const { return _anyRemoved.load(std::memory_order_acquire); }
    /// It is ended for a bound of its own, such as the time that it had to finish its handshake: as `Remove`, and its
    /// source is remembered as one that gave way.
    void GaveWay(Id id, Clock::time_point now = Clock::now());
    /// Up to `Secured`.
    void Reached(Id id, Progress progress);
    /// A call on it showed a session of this account that the server checked, whose standing is `level`.
    void SignedIn(Id id, const std::string& account, Standing::Level level);
    /// It did something just now: it counts as idle from now on.
    void Active(Id id, Clock::time_point now = Clock::now());
    /// It holds this much memory now, in `HeftOf`'s steps.
    void Holds(Id id, int heft);

    /// Without waiting for the lock, which the loops' connections share: the door asks for each that it takes.
    int Total() const;
    int HeldBy(std::string_view source);
    /// What one more connection from the source borrows of its network's standing before it signs in: a household's
    /// few stand as the network does, the rest as strangers (`Standing::Borrowed`).
    Standing::Level LentTo(const std::string& source);
    int HeldByAccount(const std::string& account);
    /// The standing that the connection has now, 0 to `Standings - 1`; -1 for one not held.
    int StandingOf(Id id);

    /// Takes out the one that gives way to a newcomer and says which, of all or of one source; none when there is none
    /// to take. Of all, the bound is what is held, which it is once full: a prefix past its share of that is a crowd.
    std::optional<Id> TakeOutForNewcomer(Clock::time_point now = Clock::now());
    std::optional<Id> TakeOutOf(std::string_view source, Clock::time_point now = Clock::now());
    /// Of one account's connections, the one of least standing, then done least, then idle longest.
    std::optional<Id> TakeOutOfAccount(const std::string& account, Clock::time_point now = Clock::now());
    /// Takes out the one that gives way when the connections hold too much memory: of those that hold much, in play or
    /// not, the one that holds most; none while none holds much.
    std::optional<Id> TakeOut();
    /// Takes out the one that gives way when connections that each hold little are too many together for the memory:
    /// weighed as for a newcomer, but with those in play among the rest.
    std::optional<Id> TakeOutOfMany();

private:
    /// A source's prefixes, widest first, and the source itself in place of the narrowest.
    static constexpr std::size_t Levels = Widths;
    using Path = std::array<std::string, Levels>;
    /// Holds most first, among those weighed by what they hold, then came back after giving way most often, then
    /// least done, then idle longest. What a connection weighs in its networks follows from its rank: one, or two to
    /// the power of its heft.
    using Rank = std::tuple<int, int, Progress, Clock::time_point, Id>;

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
        /// The one that gives way of those within the prefix, at that width.
        std::optional<Rank> FirstWithin(std::size_t width, const std::string& prefix) const;
        /// The prefix, its width and itself, that holds most beyond its share (`PrefixShareOf`) of a bound of
        /// `capacity`; none where none does.
        std::optional<std::pair<std::size_t, std::string>> Crowd(std::int64_t capacity) const;
        int HeldBy(const std::string& source) const;

    private:
        struct Network;
        /// A network's parts, the one that gives way first: the one that weighs most, then whose first connection
        /// ranks first. Two parts never have the same first connection.
        using Order = std::tuple<std::int64_t, Rank, const Network*>;
        struct Network {
            std::string Key;
            /// Not the wider network's prefix standing again, as IPv4's do where it has no width of its own.
            bool IsOwn = true;
            std::set<Rank> Held;
            std::int64_t Weight = 0;
            /// None for a source.
            std::set<Order> Parts;
        };
        /// Puts the connection `after` where `before` was; either may be none.
        void Change(const Path& path, const std::optional<Rank>& before, const std::optional<Rank>& after);

        Network _root;
        std::array<std::unordered_map<std::string, Network>, Levels> _byLevel;
        /// Of each width, its own networks by what they weigh, the heaviest first.
        std::array<std::set<std::pair<std::int64_t, const Network*>, std::greater<>>, Levels> _heaviest;
    };

    struct Entry {
        Path Networks;
        Progress Done = Progress::Connected;
        Clock::time_point ActiveAt;
        int Heft = 0;
        /// How often its source had given way lately when it came.
        int Returns = 0;
        /// What it borrowed of its network's standing, among a household's few.
        Standing::Level Lent = Standing::Level::None;
        /// Once signed in.
        std::string Account;
        Standing::Level Level = Standing::Level::None;
        /// Among its account's latest `SharePerAccount`.
        bool Counted = false;
        /// Its account holds more connections than this one.
        bool Shared = false;
        /// Where it is weighed now.
        int StandsAt = 0;
    };
    /// An account's connections, by their last call, and those of them that stand as it does.
    struct Account {
        std::set<std::pair<Clock::time_point, Id>> Members;
        std::vector<Id> Counted;
    };

    /// A connection that came back after giving way goes before it signs in; then one of an account that holds
    /// several connections, whatever its source's returns.
    Rank RankOf(Id id, const Entry& entry) const {
        const int first = entry.Done != Progress::SignedIn && entry.Returns > 0 ? -2 : entry.Shared ? -1 : 0;
        return {first, -entry.Returns, entry.Done, entry.ActiveAt, id};
    }
    Rank HeftRankOf(Id id, const Entry& entry) const {
        return {-entry.Heft, -entry.Returns, entry.Done, entry.ActiveAt, id};
    }
    /// Takes the entry out of the networks, lets `change` change it, and puts it back where it now belongs; then its
    /// account's other connections that the change moved into or out of the account's share.
    template <class Change>
    void Update(Id id, Entry& entry, Change change);
    void Unplace(Id id, const Entry& entry);
    void Place(Id id, Entry& entry);
    /// The latest `SharePerAccount` of the account's connections.
    std::vector<Id> ShareOf(const Account& account) const;
    /// Puts the account's connections that its share now holds, and only those, where its standing puts them.
    void Recount(const std::string& account);
    void Join(const std::string& account, Id id, Clock::time_point active);
    void Leave(const std::string& account, Id id, Clock::time_point active);
    /// Gives back what `Lend` counted of one of the source's (the last of the path).
    void Uncount(const Path& path, Standing::Level lent);
    /// Under the lock: lists one that `Lend` counted.
    void List(Id id, std::string source, Standing::Level lent, Clock::time_point now);
    /// Under the lock of the counts (`_soonMutex`): counts one more connection of the source, and what it borrows of
    /// `ofNetwork`, the standing of its network, asked before.
    Standing::Level Lend(const std::string& source, Standing::Level ofNetwork);
    Standing::Level LentLocked(const std::string& source, Standing::Level ofNetwork) const;
    std::optional<Id> TakeOutOfLocked(const std::string& source, Clock::time_point now);
    void Forget(std::unordered_map<Id, Entry>::iterator entry);
    /// `bound`: a bound of the port made it give way, rather than its own account's share.
    std::optional<Id> Take(const std::optional<Rank>& rank, Clock::time_point now, bool bound = true);
    /// Its source gave way just now.
    void RememberGivingWay(const std::string& source, Clock::time_point now);
    void ForgetGivingWays(Clock::time_point now);
    /// How often the source gave way in the last `RemembersGivingWayFor`.
    int ReturnsOf(const std::string& source, Clock::time_point now);

    /// The lock, with what `AddWithin` and `RemoveSoon` were told of meanwhile put in and taken out.
    std::unique_lock<std::recursive_mutex> Lock();
    /// Under the lock.
    /// What waits in `soon` under the lock of the counts, taken whole, its flag lowered.
    template <typename T>
    std::vector<T> TakeSoon(std::vector<T>& soon, std::atomic<bool>& any);
    void TakeInAdded();
    void TakeOutRemoved();

    const Standing* _standing;
    /// Recursive, for `TryHold`.
    mutable std::recursive_mutex _mutex;
    /// Those that `AddWithin` and `RemoveSoon` were told of, and what the door counts by, under a lock of their own
    /// that is held for moments alone; taken after `_mutex` where both are.
    struct Added {
        Id Of;
        std::string Source;
        Standing::Level Lent;
        Clock::time_point At;
    };
    std::mutex _soonMutex;
    std::vector<Added> _added;
    std::atomic<bool> _anyAdded = false;
    std::vector<Id> _removed;
    std::atomic<bool> _anyRemoved = false;
    /// By network (`Standing::LineOf`), how many of its connections hold a borrowed standing; by source, how many
    /// are listed or about to be.
    std::unordered_map<std::string, int> _borrowing;
    std::unordered_map<std::string, int> _ofSource;
    std::unordered_map<Id, Entry> _entries;
    /// How many entries there are, with those about to be.
    std::atomic<int> _total = 0;
    Networks _all;
    /// Each standing's connections, the least first, which give way to a newcomer before any of the next.
    std::array<Networks, Standings> _byStanding;
    std::unordered_map<std::string, Account> _accounts;
    /// Those that hold much, weighed by what they hold, which alone give way for memory.
    Networks _holding;
    /// Sources that gave way lately, with how many times, and each time in its order, the key of its source kept by the
    /// map, so that each is forgotten in turn.
    std::unordered_map<std::string, int> _gaveWay;
    std::deque<std::pair<Clock::time_point, const std::string*>> _gaveWayAt;
};

} // namespace Corvel::Server
