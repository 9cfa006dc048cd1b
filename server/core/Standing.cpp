/*
 * Ranks accounts and networks as strangers, players or regulars, and from that decides who gets a
 * place in a limited bound and who loses one. The pure functions do the arithmetic of shares and
 * precedence; the static ones that take a call read and raise the level stored in the database.
 * Verified links the two: it caches an account's level in memory and lends it to the network the
 * call came from, where OfNetwork finds it for askers without a session. When a stored level or
 * day count changes, Recheck must follow, or the cached level serves for up to ten minutes more.
 * The private helpers expect _mutex to be held already and never take it themselves, since it is
 * not recursive.
 */
#include "server/core/Standing.h"

#include "server/core/Attempts.h"
#include "server/core/Call.h"

#include <algorithm>

namespace Corvel::Server {
namespace {

constexpr std::int64_t SecondsADay = 24 * 60 * 60;
/// A line shared by many players, a provider's address or a campus, keeps this many of them: its level is their best.
constexpr std::size_t LendersPerLine = 8;

} // namespace

// Checks from the widest limit to the narrowest: the whole bound, then the share of the asker's
// level and those below, then for strangers their site. With a capacity of 100, a stranger taking
// 1 is refused once 100 are held in all, 50 by strangers, or 12 by strangers of its site.
bool Standing::HasRoom(const Share& share, std::int64_t capacity) {
    if (share.InAll + share.Taking > capacity) {
        return false;
    }
    // Regulars may fill the bound to its end, so the count of their level is not consulted.
    if (share.Of == Level::Regular) {
        return true;
    }
    if (share.UpToItsLevel + share.Taking > ShareOf(share.Of, capacity)) {
        return false;
    }
    return share.Of != Level::None || share.OfItsSite + share.Taking <= SiteShareOf(capacity);
}

// Integer division rounds the strangers' half down and the players' three quarters up: a capacity
// of 3 gives 1, 3 and 3. A capacity of 1 leaves strangers nothing at all.
std::int64_t Standing::ShareOf(Level level, std::int64_t capacity) {
    switch (level) {
    case Level::None:
        return capacity / 2;
    case Level::Played:
        return capacity - capacity / 4;
    case Level::Regular:
        break;
    }
    return capacity;
}

std::int64_t Standing::SiteShareOf(std::int64_t capacity) {
    const auto strangers = ShareOf(Level::None, capacity);
    // The floor of one keeps a small bound usable: a capacity of 6 gives strangers 3, whose
    // quarter would round to 0 and refuse every site. Where strangers have no share, a site has
    // none either.
    return strangers > 0 ? std::max<std::int64_t>(1, strangers / 4) : 0;
}

// A strict order, so it can serve as a sort comparison: two holders alike in all three respects
// give false both ways, and the caller's own order decides between them.
bool Standing::GivesWayBefore(const Holder& a, const Holder& b) {
    if (a.Of != b.Of) {
        return a.Of < b.Of;
    }
    if (a.OfItsPrefixes != b.OfItsPrefixes) {
        // Arrays compare element by element from the front. As the widest prefix comes first, the
        // first width that differs decides, and narrower ones no longer matter: {9, 1} gives way
        // before {8, 8}.
        return a.OfItsPrefixes > b.OfItsPrefixes;
    }
    return a.OfItsNetwork > b.OfItsNetwork;
}

bool Standing::MayTakePlaceOf(Level newcomer, Level held) {
    return held <= newcomer;
}

// One width over its share is enough to lose the level, while holding exactly the share is still
// allowed. The result is for this bound only; the account's recorded level is untouched.
Standing::Level Standing::StandsAs(Level level, const Weights& held, std::int64_t capacity) {
    for (std::size_t width = 0; width < Widths; ++width) {
        if (held[width] > PrefixShareOf(static_cast<Width>(width), capacity)) {
            return Level::None;
        }
    }
    return level;
}

int Standing::OrderOf(Level level, bool proved) {
    // Adding the number of levels puts the lowest proved asker (0 + 3 = 3) above the highest
    // unproved one (2), so the two groups never interleave.
    return (proved ? static_cast<int>(Levels) : 0) + static_cast<int>(level);
}

// The lock is released while the database sums both tables, so that other users of this object do
// not wait for it. Two calls that find the figure stale at once may both measure, and the one that
// finishes last sets it.
std::int64_t Standing::KeptBelowRegular(Call& call) {
    {
        const std::lock_guard lock(_mutex);
        if (_keptMeasured && Clock::now() - *_keptMeasured < MeasureKeptEvery) {
            return _keptBelowRegular;
        }
    }
    // An account that keeps anything has saved: it is below a regular until it rose to one.
    const auto kept = call.Db.Number(
        R"(SELECT coalesce((SELECT sum(length(value)) FROM documents JOIN users ON users.id = documents.user
                             WHERE users.regular_since = 0), 0)
                + coalesce((SELECT sum(length(data)) FROM synced_objects JOIN users ON users.id = synced_objects.user
                             WHERE users.regular_since = 0), 0))");
    const std::lock_guard lock(_mutex);
    _keptBelowRegular = kept;
    _keptMeasured = Clock::now();
    return kept;
}

// Keeps the total current between two measurements, so that several saves within the same second
// are all seen. The next measurement replaces the figure rather than adding to it.
void Standing::AddKeptBelowRegular(std::int64_t bytes) {
    const std::lock_guard lock(_mutex);
    _keptBelowRegular += bytes;
}

Standing::Level Standing::LevelOf(const Account& account) {
    if (account.RegularSince > 0) {
        return Level::Regular;
    }
    return account.PlayedSince > 0 ? Level::Played : Level::None;
}

// Played is the most an account can earn while PlayedSince is 0, however many days it has, so
// nobody skips a level. With PlayedSince at 1,000,000 and two days played, it is still Played at
// 1,086,399 and Regular from 1,086,400.
Standing::Level Standing::EarnedOf(const Account& account, std::int64_t now) {
    if (!account.Saved || account.DaysPlayed < 1) {
        return Level::None;
    }
    if (account.PlayedSince == 0 || now - account.PlayedSince < RegularAgeSeconds || account.DaysPlayed < RegularDays) {
        return Level::Played;
    }
    return Level::Regular;
}

Standing::Account Standing::AccountOf(Call& call, std::string_view userId) {
    const auto row = call.Db.First(
        R"(SELECT created, days_played, played_since, regular_since,
                  EXISTS (SELECT 1 FROM documents WHERE user = ?1) OR EXISTS (SELECT 1 FROM synced_objects WHERE user = ?1)
           FROM users WHERE id = ?1)",
        {userId});
    if (!row) {
        return {};
    }
    // The fields are filled in the order of the struct, not of the columns: Saved comes from the
    // last column, 4. A change to the query must keep these indexes in step.
    return {.Created = row->Number(0),
            .DaysPlayed = row->Number(1),
            .Saved = row->Number(4) != 0,
            .PlayedSince = row->Number(2),
            .RegularSince = row->Number(3)};
}

Standing::Level Standing::LevelOfUser(Call& call, std::string_view userId) {
    const auto row = call.Db.First("SELECT played_since, regular_since FROM users WHERE id = ?1", {userId});
    return row ? LevelOf({.PlayedSince = row->Number(0), .RegularSince = row->Number(1)}) : Level::None;
}

void Standing::Played(Call& call) {
    // Whole days since the Unix epoch, so a day changes at midnight UTC: 172,799 is day 1 and
    // 172,800 is day 2.
    const auto day = call.Now / SecondsADay;
    if (call.Db.Number("SELECT count(*) FROM users WHERE id = ?1 AND played_day < ?2", {call.UserId, day}) > 0) {
        // The condition on played_day is repeated here because another call may have counted the
        // day since the read above; the second update then matches no row, and the day counts
        // once.
        call.Db.Run("UPDATE users SET days_played = days_played + 1, played_day = ?2 WHERE id = ?1 AND played_day < ?2",
                    {call.UserId, day});
        call.Standings.Recheck(call.UserId);
    }
    // Tried even on a day already counted, since an account may have become a regular by age
    // alone, or a prefix may have regained a rise since the last call.
    Rise(call);
}

void Standing::Saved(Call& call) {
    Rise(call);
}

// With 64 rises, the IPv6 widths from /32 to /64 get 64, 32, 16, 8 and 4, while an IPv4 /16, /24
// and address get 128, 64 and 32. The interval is the refill time divided by the burst: 7,200 / 64
// gives one more every 112 seconds. Both are held to at least 1, so a small setting never shuts a
// narrow prefix out.
AttemptRate Standing::RiseRateOf(Level level, Width width, bool isIpv4, int rises) {
    static constexpr std::array<std::string_view, Levels> Kinds{"", "rise-to-played", "rise-to-regular"};
    // Halved at each narrower width, widest first. IPv4's /16 lifts twice a /32's, its /24 as many and an address as
    // many as a /40: the few addresses that a school or a carrier has each stand for many players.
    const auto index = static_cast<int>(width);
    // IPv4 is shifted two widths so that its /24, at index 2, is halved 0 times. The floor of -1
    // stands for doubling, as a shift by a negative count is undefined.
    const int halvings = isIpv4 ? std::max(-1, index - 2) : index;
    const std::int64_t burst =
        std::max<std::int64_t>(1, halvings < 0 ? std::int64_t{rises} * 2 : std::int64_t{rises} >> halvings);
    return {Kinds[static_cast<std::size_t>(level)], burst, std::max<std::int64_t>(1, RisesRefillSeconds / burst)};
}

Standing::Level Standing::Rise(Call& call) {
    // A regular has nothing to rise to: its calls read nothing more.
    if (call.UserId.empty() || call.Level == Level::Regular) {
        return call.Level;
    }
    // Read afresh rather than taken from the call, whose level may come from the cache and lag
    // behind the database.
    const auto account = AccountOf(call, call.UserId);
    const auto level = LevelOf(account);
    if (EarnedOf(account, call.Now) <= level) {
        return level;
    }
    // One step at a time, even if more were earned; the cast is in range because a regular has
    // already returned above.
    const auto next = static_cast<Level>(static_cast<int>(level) + 1);
    const auto prefixes = Prefixes::Of(call.Peer);
    const bool isIpv4 = prefixes[Width::Provider].find('.') != std::string::npos;
    const auto rateAt = [&](std::size_t width) {
        return RiseRateOf(next, static_cast<Width>(width), isIpv4, call.Config.PrefixRises);
    };
    // All widths are asked before any is charged. If the provider has a rise left but the site has
    // none, the account stays where it is and the provider's rise is not spent. Both loops must
    // skip the same widths.
    for (std::size_t width = 0; width < Widths; ++width) {
        if (prefixes.IsOwn(static_cast<Width>(width)) &&
            Attempts::WaitOf(call, rateAt(width), prefixes.At[width]) > 0) {
            return level;
        }
    }
    for (std::size_t width = 0; width < Widths; ++width) {
        if (prefixes.IsOwn(static_cast<Width>(width))) {
            Attempts::Add(call, rateAt(width), prefixes.At[width]);
        }
    }
    if (next == Level::Played) {
        // This time also starts the day that EarnedOf requires before the account can become a
        // regular.
        call.Db.Run("UPDATE users SET played_since = ?2 WHERE id = ?1", {call.UserId, call.Now});
    } else {
        call.Db.Run("UPDATE users SET regular_since = ?2 WHERE id = ?1", {call.UserId, call.Now});
    }
    call.Standings.Recheck(call.UserId);
    return next;
}

std::string Standing::LineOf(std::string_view source) {
    return PrefixOf(source, Width::Line);
}

std::string Standing::SiteOf(std::string_view source) {
    // The qualifier picks the namespace's function; without it the name would find this member,
    // which would call itself without end.
    return Server::SiteOf(source);
}

// A level read recently is answered from memory under one lock. Otherwise the lock is dropped for
// the read and taken again, and the account is looked up anew, since it may have been added or
// forgotten meanwhile. Either way the account moves to the newest end of its level's list and
// lends to the line it calls from.
Standing::Level Standing::Verified(const std::string& userId, std::string_view source,
                                   const std::function<Level()>& read, Clock::time_point now) {
    {
        const std::lock_guard lock(_mutex);
        const auto known = _accounts.find(userId);
        if (known != _accounts.end() && known->second.Read && now - *known->second.Read < RecheckAfter) {
            Touch(_accountAges[static_cast<std::size_t>(known->second.Current)], known->second.Age);
            Lend(userId, known->second, LineOf(source), now);
            return known->second.Current;
        }
    }
    // Outside the lock: the database may take a while, and another call of the account may read it too.
    const auto level = read ? read() : Level::None;
    const std::lock_guard lock(_mutex);
    auto known = _accounts.find(userId);
    if (known == _accounts.end()) {
        if (_accounts.size() >= MostAccounts && !ForgetAnAccountFor(level)) {
            // Every one kept stands higher: this one is read again at its next call, and lends nothing meanwhile.
            return level;
        }
        known = _accounts.try_emplace(userId).first;
        auto& ages = _accountAges[static_cast<std::size_t>(level)];
        ages.push_back(userId);
        known->second.Age = std::prev(ages.end());
        known->second.Space = PrefixOf(source, Width::Provider);
        _accountSpaces.Add(level, known->second.Space);
    } else {
        auto& from = _accountAges[static_cast<std::size_t>(known->second.Current)];
        auto& to = _accountAges[static_cast<std::size_t>(level)];
        // Splicing moves the node without invalidating the stored Age, and works when both lists
        // are the same one. It must come before Current is overwritten, because the old level
        // names the list and the count that the account leaves.
        to.splice(to.end(), from, known->second.Age);
        _accountSpaces.Remove(known->second.Current, known->second.Space);
        _accountSpaces.Add(level, known->second.Space);
    }
    known->second.Current = level;
    known->second.Read = now;
    Lend(userId, known->second, LineOf(source), now);
    return level;
}

Standing::Level Standing::OfAccount(const std::string& userId) const {
    const std::lock_guard lock(_mutex);
    const auto known = _accounts.find(userId);
    return known == _accounts.end() ? Level::None : known->second.Current;
}

// Lenders not seen for 30 days are passed over but not removed, so a line may be listed at a
// higher level than it is given here.
Standing::Level Standing::OfNetwork(std::string_view source, Clock::time_point now) const {
    const std::lock_guard lock(_mutex);
    const auto known = _lines.find(LineOf(source));
    if (known == _lines.end()) {
        return Level::None;
    }
    auto best = Level::None;
    for (const auto& lender : known->second.Lenders) {
        if (now - lender.Seen < NetworkMemory) {
            best = std::max(best, lender.Lent);
        }
    }
    return best;
}

Standing::Level Standing::BeforeSession(std::string_view source, std::int64_t borrowing, Clock::time_point now) const {
    return Borrowed(OfNetwork(source, now), borrowing);
}

Standing::Level Standing::Borrowed(Level ofNetwork, std::int64_t borrowing) {
    // Counts those that already borrow, not the asker itself: with 0 to 3 borrowing the next one
    // gets the network's level, and with 4 it stands as a stranger.
    return borrowing < Household ? ofNetwork : Level::None;
}

namespace {

AttemptRate HouseholdOfHour(std::string_view kind) {
    return AttemptRate::PerHour(kind, Standing::Household);
}

} // namespace

// Only reads the count. The caller passes the level it got to CountBorrowedOfHour with the same
// kind and source, or the hour's household is never used up.
Standing::Level Standing::BorrowedOfHour(Call& call, std::string_view kind, std::string_view source) {
    const auto ofNetwork = call.Standings.OfNetwork(source);
    if (ofNetwork == Level::None) {
        return Level::None;
    }
    return Borrowed(ofNetwork, Attempts::CountOf(call, HouseholdOfHour(kind), LineOf(source)));
}

void Standing::CountBorrowedOfHour(Call& call, std::string_view kind, std::string_view source, Level borrowed) {
    if (borrowed != Level::None) {
        Attempts::Add(call, HouseholdOfHour(kind), LineOf(source));
    }
}

void Standing::Recheck(const std::string& userId) {
    const std::lock_guard lock(_mutex);
    if (const auto known = _accounts.find(userId); known != _accounts.end()) {
        // Only the time of reading is dropped. The old level still answers OfAccount and stays
        // lent to lines until the next Verified.
        known->second.Read.reset();
    }
}

void Standing::Clear() {
    const std::lock_guard lock(_mutex);
    // Makes the next KeptBelowRegular measure again, so the old total need not be reset.
    _keptMeasured.reset();
    _accounts.clear();
    _lines.clear();
    for (auto& ages : _accountAges) {
        ages.clear();
    }
    for (auto& ages : _lineAges) {
        ages.clear();
    }
    _accountSpaces.Clear();
    _lineSpaces.Clear();
}

std::size_t Standing::AccountsKept() const {
    const std::lock_guard lock(_mutex);
    return _accounts.size();
}

std::size_t Standing::LinesKept() const {
    const std::lock_guard lock(_mutex);
    return _lines.size();
}

// Keeps the account's lines in order of use, the latest last, and at most four. With A, B, C, D
// and a call from E, the loan to A is withdrawn and B, C, D, E remain; a call from B instead only
// moves B to the end. A line stays in this list even if there was no room to keep it in _lines,
// which Withdraw tolerates.
void Standing::Lend(const std::string& userId, KnownAccount& account, const std::string& line, Clock::time_point now) {
    auto& lines = account.Lines;
    if (const auto had = std::ranges::find(lines, line); had != lines.end()) {
        lines.erase(had);
    } else if (lines.size() >= LinesPerAccount) {
        Withdraw(userId, lines.front());
        lines.erase(lines.begin());
    }
    lines.push_back(line);
    if (account.Current == Level::None) {
        // Nothing to lend: a line earns nothing from a fresh account, however many call from it.
        Withdraw(userId, line);
        return;
    }
    auto known = _lines.find(line);
    if (known == _lines.end()) {
        if (_lines.size() >= MostLines && !ForgetALineFor(account.Current, now)) {
            return;
        }
        known = _lines.try_emplace(line).first;
        auto& ages = _lineAges[static_cast<std::size_t>(account.Current)];
        ages.push_back(line);
        // Listed, the list that holds Age and the count in _lineSpaces must name the same level
        // from here on; Relist corrects all three once the lender is in.
        known->second.Listed = account.Current;
        known->second.Age = std::prev(ages.end());
        known->second.Space = PrefixOf(line, Width::Provider);
        _lineSpaces.Add(account.Current, known->second.Space);
    }
    auto& lenders = known->second.Lenders;
    const auto lender = std::ranges::find(lenders, userId, &Lender::UserId);
    if (lender != lenders.end()) {
        lender->Lent = account.Current;
        lender->Seen = now;
    } else {
        if (lenders.size() >= LendersPerLine) {
            // The least, and of those the one seen longest ago, makes room.
            lenders.erase(std::ranges::min_element(lenders, {},
                                                   [](const Lender& each) { return std::pair(each.Lent, each.Seen); }));
        }
        lenders.push_back({userId, account.Current, now});
    }
    Relist(known->second);
}

// Moves the line to the newest end even when its level is unchanged, which is how a call refreshes
// its age. Lenders count here however long ago they were seen.
void Standing::Relist(KnownLine& known) {
    auto best = Level::None;
    for (const auto& lender : known.Lenders) {
        best = std::max(best, lender.Lent);
    }
    auto& from = _lineAges[static_cast<std::size_t>(known.Listed)];
    auto& to = _lineAges[static_cast<std::size_t>(best)];
    to.splice(to.end(), from, known.Age);
    _lineSpaces.Remove(known.Listed, known.Space);
    _lineSpaces.Add(best, known.Space);
    known.Listed = best;
}

// Goes from the lowest level up to the newcomer's own, so a stranger can only displace a stranger.
// The forgotten account's loans are withdrawn first, while its record and its list of lines still
// exist.
bool Standing::ForgetAnAccountFor(Level level) {
    for (std::size_t held = 0; held <= static_cast<std::size_t>(level); ++held) {
        auto& ages = _accountAges[held];
        if (ages.empty()) {
            continue;
        }
        const auto age = OldestOf(ages, _accountSpaces.Most(static_cast<Level>(held)), _accounts);
        const auto oldest = _accounts.find(*age);
        for (const auto& line : oldest->second.Lines) {
            Withdraw(oldest->first, line);
        }
        _accountSpaces.Remove(oldest->second.Current, oldest->second.Space);
        ages.erase(age);
        _accounts.erase(oldest);
        return true;
    }
    return false;
}

bool Standing::ForgetALineFor(Level level, Clock::time_point now) {
    // A line whose lenders were all last seen a month ago or more lends nothing, whatever it once stood at.
    for (auto& ages : _lineAges) {
        if (ages.empty()) {
            continue;
        }
        // Only the front of each list is looked at, which keeps this cheap. Such a line goes
        // whatever its level, even one above the newcomer's.
        const auto oldest = _lines.find(ages.front());
        const bool isForgotten = std::ranges::all_of(
            oldest->second.Lenders, [now](const Lender& lender) { return now - lender.Seen >= NetworkMemory; });
        if (isForgotten) {
            _lineSpaces.Remove(oldest->second.Listed, oldest->second.Space);
            ages.pop_front();
            _lines.erase(oldest);
            return true;
        }
    }
    for (std::size_t held = 0; held <= static_cast<std::size_t>(level); ++held) {
        auto& ages = _lineAges[held];
        if (!ages.empty()) {
            const auto age = OldestOf(ages, _lineSpaces.Most(static_cast<Level>(held)), _lines);
            const auto oldest = _lines.find(*age);
            _lineSpaces.Remove(oldest->second.Listed, oldest->second.Space);
            // The record goes before its list node; the stored iterator is no longer needed, as
            // age still points to the node. Accounts may go on naming this line, which does no
            // harm: Withdraw finds nothing and returns.
            _lines.erase(oldest);
            ages.erase(age);
            return true;
        }
    }
    return false;
}

void Standing::Withdraw(const std::string& userId, const std::string& line) {
    const auto known = _lines.find(line);
    if (known == _lines.end()) {
        return;
    }
    std::erase_if(known->second.Lenders, [&](const Lender& each) { return each.UserId == userId; });
    // A line is never kept without a lender, so it leaves the map, the age list and the counts
    // together.
    if (known->second.Lenders.empty()) {
        _lineAges[static_cast<std::size_t>(known->second.Listed)].erase(known->second.Age);
        _lineSpaces.Remove(known->second.Listed, known->second.Space);
        _lines.erase(known);
        return;
    }
    Relist(known->second);
}

// Of holds the count of each space, and Heaviest the same counts sorted, largest first. A set's
// elements cannot be changed in place, so the old pair is taken out and a new one put in: {2,
// space} becomes {3, space}. For a new space the erase finds nothing.
void Standing::Crowding::Add(Level level, const std::string& space) {
    const auto at = static_cast<std::size_t>(level);
    auto& count = Of[at][space];
    Heaviest[at].erase({count, space});
    Heaviest[at].insert({++count, space});
}

void Standing::Crowding::Remove(Level level, const std::string& space) {
    const auto at = static_cast<std::size_t>(level);
    const auto found = Of[at].find(space);
    if (found == Of[at].end()) {
        return;
    }
    Heaviest[at].erase({found->second, space});
    // A space that falls to 0 leaves both containers, so spaces no longer present take no memory.
    if (--found->second == 0) {
        Of[at].erase(found);
    } else {
        Heaviest[at].insert({found->second, space});
    }
}

const std::string* Standing::Crowding::Most(Level level) const {
    const auto& heaviest = Heaviest[static_cast<std::size_t>(level)];
    // The pointer leads into the set and holds only until that space's count changes, so callers
    // must be done with it before they call Add or Remove.
    return heaviest.empty() || heaviest.begin()->first < 2 ? nullptr : &heaviest.begin()->second;
}

void Standing::Crowding::Clear() {
    for (auto& each : Of) {
        each.clear();
    }
    for (auto& each : Heaviest) {
        each.clear();
    }
}

template <class Known>
std::list<std::string>::iterator Standing::OldestOf(std::list<std::string>& ages, const std::string* space,
                                                    const std::unordered_map<std::string, Known>& known) {
    // The space that holds most is most of what is kept where a farm fills it, and its oldest is soon found.
    constexpr int MostLooked = 4096;
    if (space != nullptr) {
        int looked = 0;
        for (auto age = ages.begin(); age != ages.end() && looked < MostLooked; ++age, ++looked) {
            if (known.at(*age).Space == *space) {
                return age;
            }
        }
    }
    return ages.begin();
}

void Standing::Touch(std::list<std::string>& ages, std::list<std::string>::iterator& age) {
    ages.splice(ages.end(), ages, age);
}

} // namespace Corvel::Server
