#include "server/core/WhoGivesWay.h"

#include "server/core/Addresses.h"

#include <algorithm>
#include <bit>

namespace Corvel::Server {
namespace {

/// An IPv6 site, the network that a home line or a host is delegated at most.
constexpr int SiteBits = 48;
/// The least that a home line is delegated beyond its /64.
constexpr int LineBits = 56;
/// IPv4 addresses are few and dear, and a host or a provider's customers hold them by networks of 256.
constexpr int Ipv4NetworkBits = 24;
/// How finely the time since a connection's last call is told apart: of many calls within a second, as a flood makes
/// them, the first moves it on.
constexpr auto IdleGrain = std::chrono::seconds(1);
/// Past this, a connection weighs no more: its bound of memory ends it well before.
constexpr int MostHeft = 30;

std::int64_t WeightOf(const auto& rank) {
    return std::int64_t{1} << -std::get<int>(rank);
}

} // namespace

int WhoGivesWay::HeftOf(std::size_t bytes) {
    return bytes < HoldsMuch ? 0 : std::min(MostHeft, static_cast<int>(std::bit_width(bytes / HoldsMuch)));
}

void WhoGivesWay::Networks::Insert(const Path& path, const Rank& rank) {
    Change(path, std::nullopt, rank);
}

void WhoGivesWay::Networks::Erase(const Path& path, const Rank& rank) {
    Change(path, rank, std::nullopt);
}

void WhoGivesWay::Networks::Move(const Path& path, const Rank& before, const Rank& after) {
    if (before != after) {
        Change(path, before, after);
    }
}

void WhoGivesWay::Networks::Change(const Path& path, const std::optional<Rank>& before,
                                   const std::optional<Rank>& after) {
    std::array<Network*, Levels + 1> networks{&_root};
    for (std::size_t level = 0; level < Levels; ++level) {
        networks[level + 1] = &_byLevel[level][path[level]];
    }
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
            auto& parts = networks[level - 1]->Parts;
            if (was) {
                parts.erase(*was);
            }
            if (is) {
                parts.insert(*is);
            }
        }
        if (held.empty()) {
            _byLevel[level - 1].erase(path[level - 1]);
        }
    }
    if (before) {
        _root.Held.erase(*before);
        _root.Weight -= WeightOf(*before);
    }
    if (after) {
        _root.Held.insert(*after);
        _root.Weight += WeightOf(*after);
    }
}

std::optional<WhoGivesWay::Rank> WhoGivesWay::Networks::First() const {
    const Network* network = &_root;
    while (!network->Parts.empty()) {
        network = std::get<const Network*>(*network->Parts.begin());
    }
    return network == &_root || network->Held.empty() ? std::nullopt : std::optional(*network->Held.begin());
}

std::optional<WhoGivesWay::Rank> WhoGivesWay::Networks::FirstOf(const std::string& source) const {
    const auto found = _byLevel[Levels - 1].find(source);
    return found == _byLevel[Levels - 1].end() ? std::nullopt : std::optional(*found->second.Held.begin());
}

int WhoGivesWay::Networks::HeldBy(const std::string& source) const {
    const auto found = _byLevel[Levels - 1].find(source);
    return found == _byLevel[Levels - 1].end() ? 0 : static_cast<int>(found->second.Held.size());
}

void WhoGivesWay::Add(Id id, std::string source, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    if (_entries.contains(id)) {
        return;
    }
    Path path{NetworkOf(source, Ipv4NetworkBits, SiteBits), NetworkOf(source, Ipv4NetworkBits, LineBits),
              std::move(source)};
    const auto& entry = _entries.emplace(id, Entry{std::move(path), Progress::Connected, now}).first->second;
    _all.Insert(entry.Networks, RankOf(id, entry));
    _waiting.Insert(entry.Networks, RankOf(id, entry));
}

void WhoGivesWay::Remove(Id id) {
    const std::lock_guard lock(_mutex);
    if (const auto entry = _entries.find(id); entry != _entries.end()) {
        Forget(entry);
    }
}

template <class Change>
void WhoGivesWay::Update(Id id, Entry& entry, Clock::time_point now, Change change) {
    const auto before = RankOf(id, entry);
    const auto heftBefore = HeftRankOf(id, entry);
    const bool wasHolding = entry.Heft > 0;
    const bool wasInPlay = entry.InPlay;
    change(entry);
    entry.InPlay = entry.Done == Progress::SignedIn && now - entry.ActiveAt < ActiveFor;
    const auto after = RankOf(id, entry);
    _all.Move(entry.Networks, before, after);
    if (wasHolding && entry.Heft > 0) {
        _holding.Move(entry.Networks, heftBefore, HeftRankOf(id, entry));
    } else if (wasHolding) {
        _holding.Erase(entry.Networks, heftBefore);
    } else if (entry.Heft > 0) {
        _holding.Insert(entry.Networks, HeftRankOf(id, entry));
    }
    if (!wasInPlay && !entry.InPlay) {
        _waiting.Move(entry.Networks, before, after);
    } else if (!wasInPlay) {
        _waiting.Erase(entry.Networks, before);
    } else if (!entry.InPlay) {
        _waiting.Insert(entry.Networks, after);
    }
    if (wasInPlay) {
        _lastCalls.erase({std::get<Clock::time_point>(before), id});
    }
    if (entry.InPlay) {
        _lastCalls.emplace(entry.ActiveAt, id);
    }
}

void WhoGivesWay::Reached(Id id, Progress progress, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || entry->second.Done >= progress) {
        return;
    }
    Update(id, entry->second, now, [progress](Entry& changed) { changed.Done = progress; });
}

void WhoGivesWay::Active(Id id, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    const auto entry = _entries.find(id);
    if (entry == _entries.end() ||
        (now - entry->second.ActiveAt < IdleGrain && entry->second.ActiveAt - now < IdleGrain)) {
        return;
    }
    Update(id, entry->second, now, [now](Entry& changed) { changed.ActiveAt = now; });
}

void WhoGivesWay::Holds(Id id, int heft) {
    const std::lock_guard lock(_mutex);
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || entry->second.Heft == heft) {
        return;
    }
    Update(id, entry->second, Clock::now(), [heft](Entry& changed) { changed.Heft = heft; });
}

int WhoGivesWay::Total() const {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
}

int WhoGivesWay::HeldBy(std::string_view source) const {
    const std::lock_guard lock(_mutex);
    const std::string key(source);
    return _all.HeldBy(key);
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutForNewcomer(Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    Expire(now);
    return Take(_waiting.Empty() ? _all.First() : _waiting.First());
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOut() {
    const std::lock_guard lock(_mutex);
    return Take(_holding.First());
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOfMany() {
    const std::lock_guard lock(_mutex);
    return Take(_all.First());
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOf(std::string_view source, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    Expire(now);
    const std::string key(source);
    const auto waiting = _waiting.FirstOf(key);
    return Take(waiting ? waiting : _all.FirstOf(key));
}

void WhoGivesWay::Expire(Clock::time_point now) {
    while (!_lastCalls.empty() && now - _lastCalls.begin()->first >= ActiveFor) {
        const Id id = _lastCalls.begin()->second;
        Update(id, _entries.at(id), now, [](Entry&) {});
    }
}

std::optional<WhoGivesWay::Id> WhoGivesWay::Take(const std::optional<Rank>& rank) {
    if (!rank) {
        return std::nullopt;
    }
    const Id id = std::get<Id>(*rank);
    Forget(_entries.find(id));
    return id;
}

void WhoGivesWay::Forget(std::unordered_map<Id, Entry>::iterator entry) {
    const auto& [id, held] = *entry;
    _all.Erase(held.Networks, RankOf(id, held));
    if (held.Heft > 0) {
        _holding.Erase(held.Networks, HeftRankOf(id, held));
    }
    if (!held.InPlay) {
        _waiting.Erase(held.Networks, RankOf(id, held));
    } else {
        _lastCalls.erase({held.ActiveAt, id});
    }
    _entries.erase(entry);
}

} // namespace Corvel::Server
