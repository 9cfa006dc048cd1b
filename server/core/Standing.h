#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvel::Server {

class Call;

/// What the server itself has seen of whoever asks, which a stranger cannot make in a hurry: an account's age, the
/// days it has played and its saves, and the history of a network that such accounts have called from. Every bound
/// that a crowd can fill asks it, serves a higher level first and strangers by their networks after, so that a flood of
/// new things, however many, meets only other new things.
///
/// Standing is earned only through a session that the server issued and checked: the router tells it of each call
/// that showed one (`Verified`), never of a header's shape. An account is one asker however many connections it
/// holds, and lends its standing to a few networks at most, its latest; a fresh account or network has none until it
/// has played. Accounts' levels come from the database and are read again now and then; networks' live in memory
/// alone, and a server that starts again learns them anew from its players' first calls.
///
/// How a bound asks it:
/// - where a call or connection showed a verified session: the level that `Verified` answered, or `OfAccount`;
/// - before any session, at the door or at a sign-in: `OfNetwork` of the source (an address, or the /64 that
///   `AddressKey` gives);
/// - among askers of one level, it serves them by `SiteOf` their source in turn, so that the many addresses of one
///   site count as one, and weighs an account's connections as one.
///
/// | Who asks                                                          | Level     |
/// |-------------------------------------------------------------------|-----------|
/// | no session, a made-up or expired token, a server key alone        | `None`    |
/// | a verified account that has not saved, or not played on any day   | `None`    |
/// | a verified account that saved and played, younger than a day      | `Played`  |
/// | one that has played on fewer than `RegularDays` days              | `Played`  |
/// | a verified account a day old or more, saved, played on two days   | `Regular` |
/// | a network that no account of standing called from lately         | `None`    |
/// | a network that such accounts called from in the last 30 days      | the best of theirs |
/// | a network beyond the latest `LinesPerAccount` of each account     | not lent  |
///
/// Safe on any thread. It keeps a bounded number of accounts and networks, the least lately seen going first.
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
    };

    /// How old an account must be to stand as a regular, and on how many days it must have played.
    static constexpr std::int64_t RegularAgeSeconds = 24 * 60 * 60;
    static constexpr std::int64_t RegularDays = 2;
    /// How long a network keeps the standing of an account that called from it, and to how many networks at once an
    /// account lends its own: a home line, a phone's, a workplace's, one more.
    static constexpr auto NetworkMemory = std::chrono::hours(24 * 30);
    static constexpr std::size_t LinesPerAccount = 4;
    /// How long an account's level is taken as known before the database is read again.
    static constexpr auto RecheckAfter = std::chrono::minutes(10);
    /// What it remembers at most, of each.
    static constexpr std::size_t MostAccounts = 100'000;
    static constexpr std::size_t MostLines = 100'000;

    /// The level of an account with this record, at this Unix time.
    static Level LevelOf(const Account& account, std::int64_t now);
    /// What the database records of the user; an unknown user has none.
    static Account AccountOf(Call& call, std::string_view userId);
    /// Counts today among the days that the call's user has played, once a day. Reads first, so that a call on a day
    /// already counted writes nothing.
    static void Played(Call& call);
    /// The call kept a save of its user's: the level is read again at the user's next call.
    static void Saved(Call& call);

    /// The network that standing is kept for: an IPv4 address, or an IPv6 /56, a home line's.
    static std::string LineOf(std::string_view source);
    /// What strangers are weighed together by: an IPv4 /24 or an IPv6 /48, a site's.
    static std::string SiteOf(std::string_view source);

    /// A call of the user showed a session that the server issued and checked, from this source: the account's level,
    /// told by `read` (as `LevelOf` its `AccountOf`) when it is not known or was read more than `RecheckAfter` ago;
    /// the source's network earns that level.
    Level Verified(const std::string& userId, std::string_view source, const std::function<Level()>& read,
                   Clock::time_point now = Clock::now());
    /// The level last verified for the user; `None` for one not seen.
    Level OfAccount(const std::string& userId) const;
    /// The best level of the accounts that lately called from the source's network.
    Level OfNetwork(std::string_view source, Clock::time_point now = Clock::now()) const;

    /// What the database records of the user has changed: its level is read again at its next call.
    void Recheck(const std::string& userId);
    /// Forgets everything, as a server that starts again does.
    void Clear();

private:
    struct Lender {
        std::string UserId;
        Level Lent = Level::None;
        Clock::time_point Seen;
    };
    struct KnownAccount {
        Level Current = Level::None;
        Clock::time_point Read;
        /// Its latest networks, the latest last.
        std::vector<std::string> Lines;
        std::list<std::string>::iterator Age;
    };
    struct KnownLine {
        std::vector<Lender> Lenders;
        std::list<std::string>::iterator Age;
    };

    /// Under the lock.
    void Lend(const std::string& userId, KnownAccount& account, const std::string& line, Clock::time_point now);
    void Withdraw(const std::string& userId, const std::string& line);
    void Touch(std::list<std::string>& ages, std::list<std::string>::iterator& age);

    mutable std::mutex _mutex;
    std::unordered_map<std::string, KnownAccount> _accounts;
    std::unordered_map<std::string, KnownLine> _lines;
    /// Least lately seen first.
    std::list<std::string> _accountAges;
    std::list<std::string> _lineAges;
};

} // namespace Corvel::Server
