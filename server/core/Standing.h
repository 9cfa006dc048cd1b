#pragma once

#include "server/core/Attempts.h"
#include "server/core/Prefixes.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvel::Server {

class Call;

/// What the server itself has seen of whoever asks, which a stranger cannot make in a hurry: the days an account has
/// played, its saves and how long it has stood at its level, and the history of a network that such accounts have
/// called from. Every bound that a crowd can fill asks it, serves a higher level first and strangers by their networks
/// after, so that a flood of new things, however many, meets only other new things.
///
/// Standing is earned only through a session that the server issued and checked: the router tells it of each call
/// that showed one (`Verified`), and the rooms of each sign-in, never of a header's shape. An account is one asker
/// however many connections it holds, and lends its standing to a few networks at most, its latest; a fresh account or
/// network has none until it has played. Accounts' levels come from the database and are read again now and then;
/// networks' live in memory alone, and a server that starts again learns them anew from its players' first calls.
///
/// How a bound asks it:
/// - where a call showed a verified session: the level that `Verified` answered, which the call carries
///   (`Call::Level`), and a room connection from its sign-in, since an account that the memory had no room for is
///   not kept; elsewhere `OfAccount`;
/// - before any session, at the door, the SDK's pages or a sign-in: `BeforeSession` of the source, what a household's
///   few borrow of `OfNetwork` at a time, the rest standing as strangers;
/// - among askers of one level, by their prefixes at every width (`Prefixes`, `GivesWayBefore`), so that the many
///   addresses of one stretch of address space count as one, and an account's connections as one.
///
/// | Who asks                                                             | Level              |
/// |----------------------------------------------------------------------|--------------------|
/// | no session, a made-up or expired token, a server key alone           | `None`             |
/// | a verified account that has not saved, or not played on any day      | `None`             |
/// | a verified account that saved and played, once its prefixes let it   | `Played`           |
/// | one that has played on fewer than `RegularDays` days                 | `Played`           |
/// | a player for a day or more, played on two days, once its prefixes let | `Regular`          |
/// | one that earned more, whose prefixes have no rise left (`Rise`)       | where it stood     |
/// | a network that no account of standing called from lately            | `None`             |
/// | a network that such accounts called from in the last 30 days         | the best of theirs |
/// | a network beyond the latest `LinesPerAccount` of each account        | not lent           |
/// | one more of a network's things before a session, past `Household`    | `None`             |
/// | a network's new account or mailed code, past `Household` an hour     | `None`             |
/// | holders of one prefix past its share of a full bound (`StandsAs`)    | `None`             |
///
/// A level is earned by time that a crowd cannot run in parallel: each prefix of the address space, at every width,
/// lifts a few accounts to a level at once and a few more each hour (`Rise`), so that what one stretch of address space
/// earns grows with the hours it waits, not with the accounts it runs. And what a crowd holds of a bound is weighed
/// against that space too: past a prefix's share of a bound (a provider's /32 or /16 a quarter, a /40 an
/// eighth, a site's /48 or /24 a sixteenth, a line or a subscriber a thirty-second, a household's eight at least),
/// its holders stand as strangers do.
///
/// What a bound that a crowd can fill asks of it, the same for every such bound:
/// - `HasRoom`, may one more take a place? While there is room in all, askers of a level and below hold `ShareOf` it
///   together at most (strangers half, those who played three quarters, regulars all), and strangers of one site a
///   quarter of the strangers' half (`SiteShareOf`).
/// - `GivesWayBefore`, who goes at a full bound?
///
/// | Of two holders of a full bound, the first row that tells them apart        | Gives way first                |
/// |-----------------------------------------------------------------------------|--------------------------------|
/// | one of a prefix past its share (`StandsAs`), one of none such               | the crowd's                    |
/// | of two levels                                                               | the lower                      |
/// | of one level, at the widest width whose prefixes hold differently           | the prefix that holds more     |
/// | of one level, prefixes alike, where the bound counts its network            | the network that holds more    |
/// | otherwise                                                                   | the bound's order: least done, |
/// |                                                                             | the oldest, idle longest       |
///
///   So a lone player, in play or quiet at the title screen, never gives way to a crowd of her own level, whatever
///   its level: a farm's many accounts are one stretch of address space, and it holds more.
/// - `MayTakePlaceOf`, whose place may a newcomer take? Only that of one who stands no higher than itself; and where
///   the bound weighs the newcomer with those that it would join (the door), the one that gives way may be the
///   newcomer itself, which is then refused: a returning connection of a prefix that holds more never takes the place
///   of a lone player still in her handshake.
/// - `OrderOf` and `LeastStandingTurn`, where askers wait for turns: those who proved who they are first, then the
///   higher level, one turn in four to the least that waits.
///
/// Safe on any thread. It keeps a bounded number of accounts and networks: past the bound, those of no standing are
/// forgotten first, and one of standing only for another of as much; of one level, the least lately seen of the
/// provider's space that holds most (the least lately seen of all where none holds more than one), so that a farm
/// of one stretch of address space forgets its own.
class Standing {
public:
    using Clock = std::chrono::steady_clock;

    /// Least first: every bound serves a higher level before a lower one.
    enum class Level { None, Played, Regular };

    /// What the database records of an account.
    struct Account {
        /// Unix seconds.
        std::int64_t Created = 0;
        /// The days, in UTC, on which its game started a session or told its presence.
        std::int64_t DaysPlayed = 0;
        /// Whether it has kept a save.
        bool Saved = false;
        /// When it rose to each level (`Rise`), Unix seconds; 0 until it did.
        std::int64_t PlayedSince = 0;
        std::int64_t RegularSince = 0;
    };

    /// How long an account must have stood as a player to be a regular, and on how many days it must have played.
    static constexpr std::int64_t RegularAgeSeconds = 24 * 60 * 60;
    static constexpr std::int64_t RegularDays = 2;
    /// Over how long a prefix lifts its share of accounts to a level (`RiseRateOf`) once more.
    static constexpr std::int64_t RisesRefillSeconds = 2 * 60 * 60;
    /// How long a network keeps the standing of an account that called from it, and to how many networks at once an
    /// account lends its own: a home line, a phone's, a workplace's, one more.
    static constexpr auto NetworkMemory = std::chrono::hours(24 * 30);
    static constexpr std::size_t LinesPerAccount = 4;
    /// How many of a network's connections, handshakes or password tries at a time its standing covers before they show
    /// a session: a household's. One free account that played once lends its lines that much, never a crowd.
    static constexpr std::int64_t Household = 4;
    /// How long an account's level is taken as known before the database is read again.
    static constexpr auto RecheckAfter = std::chrono::minutes(10);
    /// What it remembers at most, of each.
    static constexpr std::size_t MostAccounts = 100'000;
    static constexpr std::size_t MostLines = 100'000;

    /// What an asker would take of a bound that a crowd could fill, and what the bound holds already.
    struct Share {
        Level Of = Level::None;
        /// What it would take: a place, or bytes.
        std::int64_t Taking = 1;
        /// What the bound holds: in all; of askers of its level and below; and, where the bound counts it, of the
        /// strangers of its site (0 where it does not).
        std::int64_t InAll = 0;
        std::int64_t UpToItsLevel = 0;
        std::int64_t OfItsSite = 0;
    };
    /// Whether the asker may take that much more of a bound of `capacity`.
    static bool HasRoom(const Share& share, std::int64_t capacity);
    /// What askers of this level and below may hold together of a bound of `capacity`, and strangers of one site.
    static std::int64_t ShareOf(Level level, std::int64_t capacity);
    static std::int64_t SiteShareOf(std::int64_t capacity);

    /// What the prefixes of a holder's source hold of a bound, at each width, widest first, itself among them.
    using Weights = std::array<std::int64_t, Widths>;
    /// One that holds a place in a full bound, as the bound weighs who gives way.
    struct Holder {
        Level Of = Level::None;
        /// The places that its network (or its site, as the bound counts strangers) holds, itself among them.
        std::int64_t OfItsNetwork = 1;
        /// Where the bound counts them: what its prefixes hold (`Prefixes`), all naught where it does not.
        Weights OfItsPrefixes{};
    };
    /// Whether `a` gives way before `b`: the least level first; of one level, at the widest width where what their
    /// prefixes hold differs, the one that holds more, then the one whose network holds more. Between those that
    /// neither does, the bound keeps its own order (the oldest, the least lately seen).
    static bool GivesWayBefore(const Holder& a, const Holder& b);
    /// Whether a newcomer may take the place of one held.
    static bool MayTakePlaceOf(Level newcomer, Level held);
    /// What a holder of `level` stands as in a bound of `capacity` whose places its prefixes hold `held` of, of its
    /// level and above: a stranger, where any of them holds more than its share (`PrefixShareOf`), since a crowd of
    /// one stretch of address space is weighed against that space; its level otherwise.
    static Level StandsAs(Level level, const Weights& held, std::int64_t capacity);

    /// The one order of turns, highest first, that a bound whose askers wait asks: those who proved who they are (a
    /// session, a device known to the account) before those who did not, and of each the higher level first.
    static int OrderOf(Level level, bool proved);
    /// Where askers wait for turns, one turn in this many goes to the least standing that waits, so that no crowd of
    /// standing shuts newcomers out.
    static constexpr unsigned LeastStandingTurn = 4;

    /// What the accounts below `Regular` keep in both stores together: read from the database at most once a
    /// `MeasureKeptEvery`, with what `AddKeptBelowRegular` was told since.
    std::int64_t KeptBelowRegular(Call& call);
    void AddKeptBelowRegular(std::int64_t bytes);
    static constexpr auto MeasureKeptEvery = std::chrono::seconds(1);

    /// The level that an account with this record stands at: the one that it rose to.
    static Level LevelOf(const Account& account);
    /// The level that its play has earned by this Unix time, which it rises to when its prefixes let it (`Rise`): a
    /// player once it saved and played, a regular once it has stood as a player for a day and played on two days.
    static Level EarnedOf(const Account& account, std::int64_t now);
    /// What the database records of the user; an unknown user has none.
    static Account AccountOf(Call& call, std::string_view userId);
    /// The level that the database records for the user, as `LevelOf` its `AccountOf`, read alone.
    static Level LevelOfUser(Call& call, std::string_view userId);
    /// Counts today among the days that the call's user has played, once a day, and lets it `Rise`. Reads first, so
    /// that a call on a day already counted, of an account that has nothing to rise to, writes nothing. A game
    /// calls so at each session start and each presence ping while it plays.
    static void Played(Call& call);
    /// The call kept a save of its user's: it may `Rise`.
    static void Saved(Call& call);
    /// Lifts the call's user one level towards what its play has earned, where every prefix of the call's source has
    /// a rise of that level left: so that a level is earned by time that a crowd cannot run in parallel, each prefix
    /// at every width lifts its share of accounts at once (`RiseRateOf`) and as many again over
    /// `RisesRefillSeconds`, however many accounts it runs. One that has no rise left stands where it stood and asks
    /// again at its next session start, ping or save. Its level is read again at its next call. The level it stands
    /// at now.
    static Level Rise(Call& call);
    /// How many accounts one prefix of that width lifts to a level at once, and how often one more after: `rises` (the
    /// setting `prefix_rises`) for an IPv6 /32, half as many at each narrower width, down to a /64's sixteenth; an
    /// IPv4 /16 twice a /32's, a /24 as many, an address half, since a school or a carrier's many players stand behind
    /// one. Never fewer than one.
    static AttemptRate RiseRateOf(Level level, Width width, bool isIpv4, int rises);

    /// The network that standing is kept for: the source's `Line`, an IPv4 address or an IPv6 /56.
    static std::string LineOf(std::string_view source);
    /// What strangers are weighed together by: the source's `Site`, an IPv4 /24 or an IPv6 /48.
    static std::string SiteOf(std::string_view source);

    /// A call of the user showed a session that the server issued and checked, from this source: the account's level,
    /// told by `read` (as `LevelOfUser`) when it is not known or was read more than `RecheckAfter` ago;
    /// the source's network earns that level.
    Level Verified(const std::string& userId, std::string_view source, const std::function<Level()>& read,
                   Clock::time_point now = Clock::now());
    /// The level last verified for the user; `None` for one not seen.
    Level OfAccount(const std::string& userId) const;
    /// The best level of the accounts that lately called from the source's network.
    Level OfNetwork(std::string_view source, Clock::time_point now = Clock::now()) const;
    /// What one more of the source's things stands at before it shows a session, while `borrowing` of its line's hold
    /// a place by it already: what it `Borrowed` of `OfNetwork`. Every bound that weighs askers before a session asks
    /// this.
    Level BeforeSession(std::string_view source, std::int64_t borrowing, Clock::time_point now = Clock::now()) const;
    /// What one more of a network's things, before it shows a session, borrows of `ofNetwork` while `borrowing` of
    /// that network's already hold a place of a bound by it: the network's level within a `Household`, a stranger's
    /// beyond, sharing by network and site with every other stranger.
    static Level Borrowed(Level ofNetwork, std::int64_t borrowing);
    /// What one more of a network's new accounts, or of the codes that it asks to be mailed, borrows of its standing,
    /// counted by `kind` (a name that lives as long as the program) over an hour: a `Household` an hour have the
    /// network's level, more are strangers'. Only the bounds of the network itself count them apart; the rest share the
    /// bound in all with every other stranger's.
    static Level BorrowedOfHour(Call& call, std::string_view kind, std::string_view source);
    /// Counts one that borrowed `borrowed`; one that borrowed a stranger's level counts nothing.
    static void CountBorrowedOfHour(Call& call, std::string_view kind, std::string_view source, Level borrowed);

    /// What the database records of the user has changed: its level is read again at its next call.
    void Recheck(const std::string& userId);
    /// Forgets everything, as a server that starts again does.
    void Clear();
    /// How many accounts and networks it remembers now.
    std::size_t AccountsKept() const;
    std::size_t LinesKept() const;

private:
    static constexpr std::size_t Levels = 3;
    using Ages = std::array<std::list<std::string>, Levels>;

    struct Lender {
        std::string UserId;
        Level Lent = Level::None;
        Clock::time_point Seen;
    };
    struct KnownAccount {
        Level Current = Level::None;
        /// When it was read from the database; none once its record changed, so that its next call reads it again.
        std::optional<Clock::time_point> Read;
        /// Its latest networks, the latest last.
        std::vector<std::string> Lines;
        /// Where it stands among those of its level, by when it was last seen.
        std::list<std::string>::iterator Age;
        /// The provider's space (`Width::Provider`) that it first called from.
        std::string Space;
    };
    struct KnownLine {
        std::vector<Lender> Lenders;
        /// The best that its lenders lent, which its place among the networks is kept by.
        Level Listed = Level::None;
        std::list<std::string>::iterator Age;
        std::string Space;
    };
    /// Of each level, how many of those kept come from each provider's space, so that past the bound the one forgotten
    /// is the least lately seen of the space that holds most: a farm of one stretch of address space forgets its own
    /// before it pushes out anyone else of its level.
    struct Crowding {
        std::array<std::unordered_map<std::string, std::size_t>, Levels> Of;
        std::array<std::set<std::pair<std::size_t, std::string>, std::greater<>>, Levels> Heaviest;
        void Add(Level level, const std::string& space);
        void Remove(Level level, const std::string& space);
        /// The space that holds most of the level, where it holds more than one; none otherwise.
        const std::string* Most(Level level) const;
        void Clear();
    };
    /// The least lately seen of `ages` whose space is `space`, looked for among the first few; the least lately seen
    /// of all otherwise.
    template <class Known>
    static std::list<std::string>::iterator OldestOf(std::list<std::string>& ages, const std::string* space,
                                                     const std::unordered_map<std::string, Known>& known);

    /// Under the lock.
    void Lend(const std::string& userId, KnownAccount& account, const std::string& line, Clock::time_point now);
    void Withdraw(const std::string& userId, const std::string& line);
    /// Moves the line to the end of the ages of its lenders' best level.
    void Relist(KnownLine& known);
    /// Forgets an account, or a line, so that one of this level may be kept; false where every one kept stands higher.
    bool ForgetAnAccountFor(Level level);
    bool ForgetALineFor(Level level, Clock::time_point now);
    static void Touch(std::list<std::string>& ages, std::list<std::string>::iterator& age);

    mutable std::mutex _mutex;
    std::int64_t _keptBelowRegular = 0;
    /// None until it is first measured.
    std::optional<Clock::time_point> _keptMeasured;
    std::unordered_map<std::string, KnownAccount> _accounts;
    std::unordered_map<std::string, KnownLine> _lines;
    /// By level, the least lately seen first.
    Ages _accountAges;
    Ages _lineAges;
    Crowding _accountSpaces;
    Crowding _lineSpaces;
};

} // namespace Corvel::Server
