/*
 * Ranks the server's connections and picks which gives way when room runs short. An arrival is
 * counted under _soonMutex and listed in _entries under _mutex, at once or from a queue that the
 * next holder of _mutex takes in. A listed connection is placed in trees of networks: one for all,
 * one for its standing, and one for those with heft. A changed rank means leaving the trees under
 * the old rank and entering them under the new. The TakeOut methods find a connection there,
 * forget it and return its id. Where both mutexes are held, _mutex is locked first.
 */
#include "server/core/WhoGivesWay.h"

#include "server/core/Prefixes.h"

#include <algorithm>
#include <bit>

namespace Corvel::Server {
namespace {

/// Past this, a connection weighs no more: its bound of memory ends it well before.
constexpr int MostHeft = 30;

// The rank's first element must be zero or negative: 0 weighs 1 and -3 weighs 8. One heavy
// connection thus counts in its networks as several light ones.
std::int64_t WeightOf(const auto& rank) {
    return std::int64_t{1} << -std::get<0>(rank);
}

} // namespace

// One step for each doubling: below HoldsMuch the heft is 0, from one times it 1, from twice 2,
// from four times 3. Five times HoldsMuch therefore gives 3.
int WhoGivesWay::HeftOf(std::size_t bytes) {
    return bytes < HoldsMuch ? 0 : std::min(MostHeft, static_cast<int>(std::bit_width(bytes / HoldsMuch)));
}

void WhoGivesWay::Networks::Insert(const Path& path, const Rank& rank) {
    Change(path, std::nullopt, rank);
}

// The rank must be exactly the one inserted: its weight is subtracted whether or not it was found.
void WhoGivesWay::Networks::Erase(const Path& path, const Rank& rank) {
    Change(path, rank, std::nullopt);
}

void WhoGivesWay::Networks::Move(const Path& path, const Rank& before, const Rank& after) {
    if (before != after) {
        Change(path, before, after);
    }
}

// Carries one rank's change through the source and the wider networks around it. Without `before`
// it inserts, without `after` it erases, and with both it replaces in one pass.
void WhoGivesWay::Networks::Change(const Path& path, const std::optional<Rank>& before,
                                   const std::optional<Rank>& after) {
    std::array<Network*, Levels + 1> networks{&_root};
    for (std::size_t level = 0; level < Levels; ++level) {
        auto& network = _byLevel[level][path[level]];
        // An empty key marks a network just made. Where neighbouring widths give the same prefix,
        // only the widest is its own, so _heaviest lists that prefix once: a path of A, A, B marks
        // the first and the third.
        if (network.Key.empty()) {
            network.Key = path[level];
            network.IsOwn = level == 0 || path[level] != path[level - 1];
        }
        networks[level + 1] = &network;
    }
    // With the weight negated, the heaviest part sorts first, and equal weights fall to the lower
    // first rank. An empty network has no place at all.
    const auto orderOf = [&](std::size_t level) -> std::optional<Order> {
        auto* network = networks[level];
        if (network->Held.empty()) {
            return std::nullopt;
        }
        return Order{-network->Weight, *network->Held.begin(), network};
    };
    // From the source out to the widest network: each one's place among its parent's parts moves only when how many
    // it holds, or its first connection, does.
    for (std::size_t level = Levels; level > 0; --level) {
        // Read before the change, since Parts and _heaviest can find the old element only by its
        // old value.
        const auto was = orderOf(level);
        auto& held = networks[level]->Held;
        if (before) {
            held.erase(*before);
            networks[level]->Weight -= WeightOf(*before);
        }
        if (after) {
            held.insert(*after);
            networks[level]->Weight += WeightOf(*after);
        }
        if (const auto is = orderOf(level); is != was) {
            if (networks[level]->IsOwn) {
                auto& heaviest = _heaviest[level - 1];
                if (was) {
                    heaviest.erase({-std::get<0>(*was), networks[level]});
                }
                if (is) {
                    heaviest.insert({-std::get<0>(*is), networks[level]});
                }
            }
            auto& parts = networks[level - 1]->Parts;
            if (was) {
                parts.erase(*was);
            }
            if (is) {
                parts.insert(*is);
            }
        }
        // By now neither the parent nor _heaviest points to this network. The parent still exists,
        // because the loop reaches it only afterwards.
        if (held.empty()) {
            _byLevel[level - 1].erase(path[level - 1]);
        }
    }
    // The root is nobody's part, so only its own set and weight change.
    if (before) {
        _root.Held.erase(*before);
        _root.Weight -= WeightOf(*before);
    }
    if (after) {
        _root.Held.insert(*after);
        _root.Weight += WeightOf(*after);
    }
}

// Follows the heaviest part at each width down to a source and takes the lowest rank there. Of two
// networks weighing 5 and 2, the one of 5 gives up a connection even if the other holds a lower
// rank.
std::optional<WhoGivesWay::Rank> WhoGivesWay::Networks::First() const {
    const Network* network = &_root;
    while (!network->Parts.empty()) {
        network = std::get<const Network*>(*network->Parts.begin());
    }
    return network == &_root || network->Held.empty() ? std::nullopt : std::optional(*network->Held.begin());
}

// Change erases a network as it empties, so a source that is found holds at least one connection
// and begin() is valid.
std::optional<WhoGivesWay::Rank> WhoGivesWay::Networks::FirstOf(const std::string& source) const {
    const auto found = _byLevel[Levels - 1].find(source);
    return found == _byLevel[Levels - 1].end() ? std::nullopt : std::optional(*found->second.Held.begin());
}

// The walk of First, begun at one prefix instead of the root. Width 0 is the widest level.
std::optional<WhoGivesWay::Rank> WhoGivesWay::Networks::FirstWithin(std::size_t width,
                                                                    const std::string& prefix) const {
    const auto found = _byLevel[width].find(prefix);
    if (found == _byLevel[width].end()) {
        return std::nullopt;
    }
    const Network* network = &found->second;
    while (!network->Parts.empty()) {
        network = std::get<const Network*>(*network->Parts.begin());
    }
    return network->Held.empty() ? std::nullopt : std::optional(*network->Held.begin());
}

// Networks of one width have the same allowance, so only the heaviest of each width is looked at.
// The greatest excess wins: 12 beyond the share at one width beats 5 at another, and a tie stays
// with the wider. With nobody beyond, there is no crowd.
std::optional<std::pair<std::size_t, std::string>> WhoGivesWay::Networks::Crowd(std::int64_t capacity) const {
    std::optional<std::pair<std::size_t, std::string>> crowd;
    std::int64_t most = 0;
    for (std::size_t width = 0; width < Levels; ++width) {
        if (_heaviest[width].empty()) {
            continue;
        }
        const auto& [weight, network] = *_heaviest[width].begin();
        const auto beyond = weight - PrefixShareOf(static_cast<Width>(width), capacity);
        if (beyond > most) {
            most = beyond;
            crowd.emplace(width, network->Key);
        }
    }
    return crowd;
}

int WhoGivesWay::Networks::HeldBy(const std::string& source) const {
    const auto found = _byLevel[Levels - 1].find(source);
    return found == _byLevel[Levels - 1].end() ? 0 : static_cast<int>(found->second.Held.size());
}

// Never waits: if another thread holds the mutex, the lock comes back unowned and nothing is taken
// in, so the caller must test it.
std::unique_lock<std::recursive_mutex> WhoGivesWay::TryHold() {
    std::unique_lock lock(_mutex, std::try_to_lock);
    if (lock) {
        // Arrivals go before removals: an id that was both queued and removed since the last lock
        // must be listed before its removal can find it.
        TakeInAdded();
        TakeOutRemoved();
    }
    return lock;
}

// The mutex is recursive, so a thread that holds this lock may still call the methods that take it
// themselves.
std::unique_lock<std::recursive_mutex> WhoGivesWay::Lock() {
    std::unique_lock lock(_mutex);
    TakeInAdded();
    TakeOutRemoved();
    return lock;
}

// Empties the list and lowers its flag under one lock. The caller then works through the items
// without _soonMutex, which List and Forget may lock again through Uncount.
template <typename T>
std::vector<T> WhoGivesWay::TakeSoon(std::vector<T>& soon, std::atomic<bool>& any) {
    std::vector<T> taken;
    const std::lock_guard lock(_soonMutex);
    taken.swap(soon);
    any.store(false, std::memory_order_relaxed);
    return taken;
}

void WhoGivesWay::TakeInAdded() {
    // The flag spares each holder of _mutex a second lock when nothing is queued.
    if (!_anyAdded.load(std::memory_order_acquire)) {
        return;
    }
    for (auto& each : TakeSoon(_added, _anyAdded)) {
        List(each.Of, std::move(each.Source), each.Lent, each.At);
    }
}

void WhoGivesWay::TakeOutRemoved() {
    if (!_anyRemoved.load(std::memory_order_acquire)) {
        return;
    }
    const std::vector<Id> removed = TakeSoon(_removed, _anyRemoved);
    for (const auto id : removed) {
        // The connection may have given way before its removal was taken in; then there is nothing
        // left to forget.
        if (const auto entry = _entries.find(id); entry != _entries.end()) {
            Forget(entry);
        }
    }
}

// Needs only the short lock, so a closing connection does not wait for whoever holds _mutex. Until
// it is taken out, it still counts.
void WhoGivesWay::RemoveSoon(Id id) {
    {
        const std::lock_guard lock(_soonMutex);
        _removed.push_back(id);
    }
    // Raised after the push. If a taker comes in between, the flag stays up over an empty list,
    // which costs one empty take and loses no id.
    _anyRemoved.store(true, std::memory_order_release);
}

// Tells what a connection from this source would be lent now, without counting it as a borrower.
Standing::Level WhoGivesWay::LentTo(const std::string& source) {
    // Before the lock: the standing has its own.
    const auto ofNetwork = _standing != nullptr ? _standing->OfNetwork(source) : Standing::Level::None;
    if (ofNetwork == Standing::Level::None) {
        return ofNetwork;
    }
    const std::lock_guard lock(_soonMutex);
    return LentLocked(source, ofNetwork);
}

// Needs _soonMutex held. Borrowers are counted by the line that Standing gives for the source, not
// by the source itself as in _ofSource.
Standing::Level WhoGivesWay::LentLocked(const std::string& source, Standing::Level ofNetwork) const {
    if (ofNetwork == Standing::Level::None) {
        return ofNetwork;
    }
    const auto borrowing = _borrowing.find(Standing::LineOf(source));
    return Standing::Borrowed(ofNetwork, borrowing == _borrowing.end() ? 0 : borrowing->second);
}

// Needs _soonMutex held. The level is worked out before this connection joins the borrowers, so
// the first of a line is judged with 0 borrowing. The result must be kept with the connection,
// since Uncount decides by it whether to give a borrowing back.
Standing::Level WhoGivesWay::Lend(const std::string& source, Standing::Level ofNetwork) {
    const auto lent = LentLocked(source, ofNetwork);
    if (lent != Standing::Level::None) {
        ++_borrowing[Standing::LineOf(source)];
    }
    ++_ofSource[source];
    _total.fetch_add(1, std::memory_order_relaxed);
    return lent;
}

void WhoGivesWay::Add(Id id, std::string source, Clock::time_point now) {
    const auto ofNetwork = _standing != nullptr ? _standing->OfNetwork(source) : Standing::Level::None;
    const auto lock = Lock();
    // Tested before anything is counted, so adding a listed id again changes nothing.
    if (_entries.contains(id)) {
        return;
    }
    Standing::Level lent = Standing::Level::None;
    {
        const std::lock_guard counts(_soonMutex);
        lent = Lend(source, ofNetwork);
    }
    List(id, std::move(source), lent, now);
}

// Below perSource, the arrival is counted at once and its listing queued, without waiting for
// _mutex. At the limit one of the same source gives way first: with 4 allowed and 4 held, the
// count goes to 3 and back to 4.
WhoGivesWay::Listing WhoGivesWay::AddWithin(Id id, std::string source, int perSource, Clock::time_point now) {
    const auto ofNetwork = _standing != nullptr ? _standing->OfNetwork(source) : Standing::Level::None;
    {
        const std::lock_guard counts(_soonMutex);
        if (const auto held = _ofSource.find(source); held == _ofSource.end() || held->second < perSource) {
            const auto lent = Lend(source, ofNetwork);
            _added.push_back({id, std::move(source), lent, now});
            _anyAdded.store(true, std::memory_order_release);
            return {.GivesWay = std::nullopt, .Lent = lent};
        }
    }
    const auto lock = Lock();
    // Lock() has listed the queued arrivals, so they can be chosen too. The one that goes is
    // remembered before List reads the source's returns, so the newcomer's count includes it.
    const auto out = TakeOutOfLocked(source, now);
    Standing::Level lent = Standing::Level::None;
    {
        const std::lock_guard counts(_soonMutex);
        lent = Lend(source, ofNetwork);
    }
    List(id, std::move(source), lent, now);
    return {.GivesWay = out, .Lent = lent};
}

void WhoGivesWay::List(Id id, std::string source, Standing::Level lent, Clock::time_point now) {
    Path path = Prefixes::Of(source).At;
    // The innermost key is the source exactly as given, because FirstOf and HeldBy search by that
    // string.
    path[Levels - 1] = std::move(source);
    if (_entries.contains(id)) {
        // Listed already: what this one counted is given back.
        Uncount(path, lent);
        return;
    }
    const int returns = ReturnsOf(path[Levels - 1], now);
    auto& entry = _entries.emplace(id, Entry{std::move(path), Progress::Connected, now}).first->second;
    entry.Lent = lent;
    entry.Returns = returns;
    Place(id, entry);
}

void WhoGivesWay::Remove(Id id) {
    const auto lock = Lock();
    if (const auto entry = _entries.find(id); entry != _entries.end()) {
        Forget(entry);
    }
}

// Unlike Remove, this counts against the source: connections it opens soon afterwards are listed
// with a higher Returns.
void WhoGivesWay::GaveWay(Id id, Clock::time_point now) {
    const auto lock = Lock();
    if (const auto entry = _entries.find(id); entry != _entries.end()) {
        RememberGivingWay(entry->second.Networks[Levels - 1], now);
        Forget(entry);
    }
}

// Must run before a change to anything that decides the rank, standing or heft: the trees find a
// connection only under the values it was placed with.
void WhoGivesWay::Unplace(Id id, const Entry& entry) {
    const auto rank = RankOf(id, entry);
    _all.Erase(entry.Networks, rank);
    _byStanding[static_cast<std::size_t>(entry.StandsAt)].Erase(entry.Networks, rank);
    if (entry.Heft > 0) {
        _holding.Erase(entry.Networks, HeftRankOf(id, entry));
    }
}

// Works out StandsAt and Shared afresh before ranking, so the account's Members must already be up
// to date.
void WhoGivesWay::Place(Id id, Entry& entry) {
    // One scale, the standing's: before a session what it borrowed of its network, after it its account's level for
    // the account's latest few, a stranger's for the rest. In play or quiet, it stands alike.
    if (entry.Done != Progress::SignedIn) {
        entry.StandsAt = static_cast<int>(entry.Lent);
    } else {
        entry.StandsAt = static_cast<int>(entry.Counted ? entry.Level : Standing::Level::None);
    }
    // Of one level and one source, such as the address of a school's NAT, an account that holds several connections
    // gives way before a player who holds one: a crowd's accounts weigh on themselves, not on her.
    const auto account = entry.Account.empty() ? _accounts.end() : _accounts.find(entry.Account);
    entry.Shared = account != _accounts.end() && account->second.Members.size() > 1;
    const auto rank = RankOf(id, entry);
    _all.Insert(entry.Networks, rank);
    _byStanding[static_cast<std::size_t>(entry.StandsAt)].Insert(entry.Networks, rank);
    if (entry.Heft > 0) {
        _holding.Insert(entry.Networks, HeftRankOf(id, entry));
    }
}

// Members are sorted by when they were last active, so the walk runs backwards from the latest.
// With a share of 2 and members active at minutes 1, 5 and 9, those of 9 and 5 count.
std::vector<WhoGivesWay::Id> WhoGivesWay::ShareOf(const Account& account) const {
    std::vector<Id> share;
    for (auto member = account.Members.rbegin();
         member != account.Members.rend() && share.size() < static_cast<std::size_t>(SharePerAccount); ++member) {
        share.push_back(member->second);
    }
    return share;
}

void WhoGivesWay::Join(const std::string& account, Id id, Clock::time_point active) {
    if (!account.empty()) {
        _accounts[account].Members.emplace(active, id);
    }
}

// The time is part of the key, so it must be the one the connection joined under. An emptied
// account stays until Recount erases it.
void WhoGivesWay::Leave(const std::string& account, Id id, Clock::time_point active) {
    if (const auto found = _accounts.find(account); found != _accounts.end()) {
        found->second.Members.erase({active, id});
    }
}

// Gives Counted to the account's latest few and takes it from those that fell out. Placing changes
// entries and trees but not Members, so the walk over Members stays valid.
void WhoGivesWay::Recount(const std::string& account) {
    const auto found = _accounts.find(account);
    if (found == _accounts.end()) {
        return;
    }
    auto share = ShareOf(found->second);
    const auto recount = [&](Id id, bool counted) {
        const auto entry = _entries.find(id);
        if (entry == _entries.end() || entry->second.Counted == counted) {
            return;
        }
        Unplace(id, entry->second);
        entry->second.Counted = counted;
        Place(id, entry->second);
    };
    // Whether it holds several changes only as it comes to two or down to one, when each is placed anew.
    if (const auto held = found->second.Members.size(); held <= 2) {
        for (const auto& [active, id] : found->second.Members) {
            if (const auto entry = _entries.find(id); entry != _entries.end() && entry->second.Shared != (held > 1)) {
                Unplace(id, entry->second);
                Place(id, entry->second);
            }
        }
    }
    // Only those of the last share can lose their count, and only those of the new one can gain
    // it, so the account's other connections are not visited here.
    for (const Id id : found->second.Counted) {
        if (std::ranges::find(share, id) == share.end()) {
            recount(id, false);
        }
    }
    for (const Id id : share) {
        recount(id, true);
    }
    if (share.empty()) {
        _accounts.erase(found);
    } else {
        found->second.Counted = std::move(share);
    }
}

// The order matters: the old account and time are kept to find the old membership, Unplace runs
// before the change, and Join runs before Place, which reads the account's size.
template <class Change>
void WhoGivesWay::Update(Id id, Entry& entry, Change change) {
    const std::string accountBefore = entry.Account;
    const auto activeBefore = entry.ActiveAt;
    Unplace(id, entry);
    change(entry);
    const bool moved = entry.Account != accountBefore || entry.ActiveAt != activeBefore;
    if (moved) {
        Leave(accountBefore, id, activeBefore);
        Join(entry.Account, id, entry.ActiveAt);
    }
    // Placed as it was counted; the recount moves it, and its account's others, where the share now puts them.
    Place(id, entry);
    if (moved) {
        // The old account goes first: its recount takes Counted from a connection that has left,
        // and the new account's may then grant it. The other way round, the grant would be undone.
        Recount(accountBefore);
        if (entry.Account != accountBefore) {
            Recount(entry.Account);
        }
    }
}

// Progress only moves forward here. SignedIn is turned away because it needs an account and a
// level, which the method of that name brings.
void WhoGivesWay::Reached(Id id, Progress progress) {
    const auto lock = Lock();
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || entry->second.Done >= progress || progress == Progress::SignedIn) {
        return;
    }
    Update(id, entry->second, [progress](Entry& changed) { changed.Done = progress; });
}

void WhoGivesWay::SignedIn(Id id, const std::string& account, Standing::Level level) {
    const auto lock = Lock();
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || account.empty()) {
        return;
    }
    auto& held = entry->second;
    // A repeat with the same values is spared the work of placing; another account moves the
    // connection over to it.
    if (held.Done == Progress::SignedIn && held.Account == account && held.Level == level) {
        return;
    }
    Update(id, held, [&](Entry& changed) {
        changed.Done = Progress::SignedIn;
        changed.Account = account;
        changed.Level = level;
    });
}

// Shifts smaller than IdleGrain are dropped, so steady traffic does not reorder the trees at each
// message. Both directions are tested, as `now` may be earlier than the stored time. With a grain
// of 10 seconds, 4 seconds later changes nothing and 12 does.
void WhoGivesWay::Active(Id id, Clock::time_point now) {
    const auto lock = Lock();
    const auto entry = _entries.find(id);
    if (entry == _entries.end() ||
        (now - entry->second.ActiveAt < IdleGrain && entry->second.ActiveAt - now < IdleGrain)) {
        return;
    }
    Update(id, entry->second, [now](Entry& changed) { changed.ActiveAt = now; });
}

// Heft also decides membership of _holding: going from 0 to 2 enters the connection there, and
// falling back to 0 takes it out.
void WhoGivesWay::Holds(Id id, int heft) {
    const auto lock = Lock();
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || entry->second.Heft == heft) {
        return;
    }
    Update(id, entry->second, [heft](Entry& changed) { changed.Heft = heft; });
}

// Read without a lock. It includes arrivals still queued for listing and removals not yet taken
// out.
int WhoGivesWay::Total() const {
    return _total.load(std::memory_order_relaxed);
}

int WhoGivesWay::HeldBy(std::string_view source) {
    const auto lock = Lock();
    const std::string key(source);
    return _all.HeldBy(key);
}

int WhoGivesWay::HeldByAccount(const std::string& account) {
    const auto lock = Lock();
    const auto found = _accounts.find(account);
    return found == _accounts.end() ? 0 : static_cast<int>(found->second.Members.size());
}

// An unlisted id gives -1, which cannot be mistaken for a standing, as those are indexes from 0
// into _byStanding.
int WhoGivesWay::StandingOf(Id id) {
    const auto lock = Lock();
    const auto entry = _entries.find(id);
    return entry == _entries.end() ? -1 : entry->second.StandsAt;
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutForNewcomer(Clock::time_point now) {
    const auto lock = Lock();
    // A crowd of one stretch of address space, past what its prefix's share of the bound allows (the bound being what
    // is held, which it is once full), stands as strangers do, whatever the level of its own: of it, the least goes.
    if (const auto crowd = _all.Crowd(static_cast<std::int64_t>(_entries.size()))) {
        for (const auto& standing : _byStanding) {
            if (const auto first = standing.FirstWithin(crowd->first, crowd->second)) {
                return Take(first, now);
            }
        }
    }
    // Without a crowd, the first standing that holds anyone gives one up, from its heaviest
    // network.
    for (const auto& standing : _byStanding) {
        if (!standing.Empty()) {
            return Take(standing.First(), now);
        }
    }
    return std::nullopt;
}

// Only connections with heft above 0 are in _holding, so when there are none, nobody is taken out.
std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOut() {
    const auto lock = Lock();
    return Take(_holding.First(), Clock::now());
}

// Searches the one tree of all connections instead of going standing by standing.
std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOfMany() {
    const auto lock = Lock();
    return Take(_all.First(), Clock::now());
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOf(std::string_view source, Clock::time_point now) {
    const auto lock = Lock();
    return TakeOutOfLocked(std::string(source), now);
}

// Needs _mutex held. A later standing is touched only when the source has nobody in the earlier
// ones.
std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOfLocked(const std::string& source, Clock::time_point now) {
    for (const auto& standing : _byStanding) {
        if (const auto first = standing.FirstOf(source)) {
            return Take(first, now);
        }
    }
    return std::nullopt;
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOfAccount(const std::string& account, Clock::time_point now) {
    const auto lock = Lock();
    const auto found = _accounts.find(account);
    if (found == _accounts.end()) {
        return std::nullopt;
    }
    std::optional<std::pair<int, Rank>> least;
    for (const auto& [active, id] : found->second.Members) {
        const auto& entry = _entries.at(id);
        // The standing is compared first and the rank only breaks ties: standing 0 goes before
        // standing 1 whatever their ranks.
        if (const std::pair each(entry.StandsAt, RankOf(id, entry)); !least || each < *least) {
            least = each;
        }
    }
    // Recount erases an account once it has no members, so `least` is set here. With `bound`
    // false, the source's count of giving way stays as it was.
    return Take(least->second, now, /*bound=*/false);
}

std::optional<WhoGivesWay::Id> WhoGivesWay::Take(const std::optional<Rank>& rank, Clock::time_point now, bool bound) {
    if (!rank) {
        return std::nullopt;
    }
    // The id is copied and the source remembered before Forget, which erases the entry that holds
    // the source's text.
    const Id id = std::get<Id>(*rank);
    const auto entry = _entries.find(id);
    if (bound) {
        RememberGivingWay(entry->second.Networks[Levels - 1], now);
    }
    Forget(entry);
    return id;
}

// Adds one to the source's count and one dated record that points at the map's own key, so the map
// must keep its keys in place.
void WhoGivesWay::RememberGivingWay(const std::string& source, Clock::time_point now) {
    const auto remembered = _gaveWay.try_emplace(source, 0).first;
    ++remembered->second;
    _gaveWayAt.emplace_back(now, &remembered->first);
    ForgetGivingWays(now);
}

void WhoGivesWay::ForgetGivingWays(Clock::time_point now) {
    // The oldest are forgotten first; each keeps its source remembered until the last of its own goes.
    while (!_gaveWayAt.empty() &&
           (now - _gaveWayAt.front().first >= RemembersGivingWayFor || _gaveWayAt.size() > MostGivingWaysRemembered)) {
        // The pointer is used before its record is popped. A source with three records counts down
        // 2, 1, 0 and is erased only at 0, so no remaining record points at a lost key.
        const auto remembered = _gaveWay.find(*_gaveWayAt.front().second);
        _gaveWayAt.pop_front();
        if (--remembered->second == 0) {
            _gaveWay.erase(remembered);
        }
    }
}

int WhoGivesWay::ReturnsOf(const std::string& source, Clock::time_point now) {
    ForgetGivingWays(now);
    const auto found = _gaveWay.find(source);
    return found == _gaveWay.end() ? 0 : found->second;
}

// The reverse of Lend. It locks _soonMutex itself, so the caller must not hold it. Counts that
// reach zero are erased, which keeps the maps to sources and lines still in use.
void WhoGivesWay::Uncount(const Path& path, Standing::Level lent) {
    const std::lock_guard lock(_soonMutex);
    const auto& source = path[Levels - 1];
    if (lent != Standing::Level::None) {
        if (const auto borrowing = _borrowing.find(Standing::LineOf(source));
            borrowing != _borrowing.end() && --borrowing->second <= 0) {
            _borrowing.erase(borrowing);
        }
    }
    if (const auto held = _ofSource.find(source); held != _ofSource.end() && --held->second <= 0) {
        _ofSource.erase(held);
    }
    _total.fetch_sub(1, std::memory_order_relaxed);
}

// The entry is erased before the recount, which may still meet its id in the old share and skips
// it. The next latest connection of the account can then take the freed place. The account's name
// is copied first, since it would go with the entry.
void WhoGivesWay::Forget(std::unordered_map<Id, Entry>::iterator entry) {
    const Id id = entry->first;
    const std::string account = entry->second.Account;
    Unplace(id, entry->second);
    Uncount(entry->second.Networks, entry->second.Lent);
    Leave(account, id, entry->second.ActiveAt);
    _entries.erase(entry);
    Recount(account);
}

} // namespace Corvel::Server
