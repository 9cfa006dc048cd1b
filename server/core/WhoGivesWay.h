#pragma once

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

/// The connections of a port, by the source that they come from, and which of them gives way when a bound of the port
/// is reached: the one that has done least (not even secured, then secured without a signed-in call, then idle
/// longest) from the source that holds most. A stranger who fills the port then only makes his own connections give way
/// to each other, and a newcomer who finishes its handshake at once always gets in. Safe on any thread.
class WhoGivesWay {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    /// How far a connection has come, least first; it never goes back.
    enum class Progress { Connected, Secured, SignedIn };

    void Add(Id id, std::string source, Clock::time_point now = Clock::now());
    void Remove(Id id);
    void Reached(Id id, Progress progress);
    /// It did something just now: it counts as idle from now on.
    void Active(Id id, Clock::time_point now = Clock::now());

    int Total() const;
    int HeldBy(std::string_view source) const;

    /// Takes out the one that gives way and says which, of all or of one source; none when there is none to take.
    std::optional<Id> TakeOut();
    std::optional<Id> TakeOutOf(std::string_view source);

private:
    using Rank = std::tuple<Progress, Clock::time_point, Id>;
    struct Entry {
        std::string Source;
        Progress Done = Progress::Connected;
        Clock::time_point ActiveAt;
    };
    struct Source {
        std::set<Rank> Connections;
    };

    void Forget(std::unordered_map<Id, Entry>::iterator entry);
    void Recount(const std::string& source, int before, int after);
    std::optional<Id> TakeOutOfLocked(const std::string& source);

    mutable std::mutex _mutex;
    std::unordered_map<Id, Entry> _entries;
    std::unordered_map<std::string, Source> _sources;
    /// Each source with connections, by how many it holds.
    std::set<std::pair<int, std::string>> _bySize;
};

} // namespace Corvel::Server
