#include "server/core/WhoGivesWay.h"

namespace Corvel::Server {

void WhoGivesWay::Add(Id id, std::string source, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    if (_entries.contains(id)) {
        return;
    }
    auto& held = _sources[source].Connections;
    const int before = static_cast<int>(held.size());
    held.emplace(Progress::Connected, now, id);
    Recount(source, before, before + 1);
    _entries.emplace(id, Entry{std::move(source), Progress::Connected, now});
}

void WhoGivesWay::Remove(Id id) {
    const std::lock_guard lock(_mutex);
    if (const auto entry = _entries.find(id); entry != _entries.end()) {
        Forget(entry);
    }
}

void WhoGivesWay::Reached(Id id, Progress progress) {
    const std::lock_guard lock(_mutex);
    const auto entry = _entries.find(id);
    if (entry == _entries.end() || entry->second.Done >= progress) {
        return;
    }
    auto& held = _sources[entry->second.Source].Connections;
    held.erase({entry->second.Done, entry->second.ActiveAt, id});
    entry->second.Done = progress;
    held.emplace(progress, entry->second.ActiveAt, id);
}

void WhoGivesWay::Active(Id id, Clock::time_point now) {
    const std::lock_guard lock(_mutex);
    const auto entry = _entries.find(id);
    if (entry == _entries.end()) {
        return;
    }
    auto& held = _sources[entry->second.Source].Connections;
    held.erase({entry->second.Done, entry->second.ActiveAt, id});
    entry->second.ActiveAt = now;
    held.emplace(entry->second.Done, now, id);
}

int WhoGivesWay::Total() const {
    const std::lock_guard lock(_mutex);
    return static_cast<int>(_entries.size());
}

int WhoGivesWay::HeldBy(std::string_view source) const {
    const std::lock_guard lock(_mutex);
    const auto found = _sources.find(std::string(source));
    return found == _sources.end() ? 0 : static_cast<int>(found->second.Connections.size());
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOut() {
    const std::lock_guard lock(_mutex);
    if (_bySize.empty()) {
        return std::nullopt;
    }
    return TakeOutOfLocked(_bySize.rbegin()->second);
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOf(std::string_view source) {
    const std::lock_guard lock(_mutex);
    return TakeOutOfLocked(std::string(source));
}

std::optional<WhoGivesWay::Id> WhoGivesWay::TakeOutOfLocked(const std::string& source) {
    const auto found = _sources.find(source);
    if (found == _sources.end() || found->second.Connections.empty()) {
        return std::nullopt;
    }
    const Id id = std::get<Id>(*found->second.Connections.begin());
    Forget(_entries.find(id));
    return id;
}

void WhoGivesWay::Forget(std::unordered_map<Id, Entry>::iterator entry) {
    const auto source = _sources.find(entry->second.Source);
    auto& held = source->second.Connections;
    const int before = static_cast<int>(held.size());
    held.erase({entry->second.Done, entry->second.ActiveAt, entry->first});
    Recount(entry->second.Source, before, before - 1);
    if (held.empty()) {
        _sources.erase(source);
    }
    _entries.erase(entry);
}

void WhoGivesWay::Recount(const std::string& source, int before, int after) {
    if (before > 0) {
        _bySize.erase({before, source});
    }
    if (after > 0) {
        _bySize.emplace(after, source);
    }
}

} // namespace Corvel::Server
