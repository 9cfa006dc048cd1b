#pragma once

#include "server/core/Standing.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>

namespace Corvel::Server::Http2 {

/// The TLS handshakes that wait for a loop's turn, and which of them takes the next step: the highest standing that the
/// door lent it first (`WhoGivesWay::Listing::Lent`, a household's few of its network's, since no session has been
/// shown yet), and among those of one standing the sites (`Standing::SiteOf`) in turn, the sources of a site in turn, a
/// source's own oldest first. A flood of handshakes, however many, then waits behind itself: a player returning from a
/// network of standing goes before it, and a newcomer from any other site or source waits for one step of each of its
/// sites, not for all of them. One turn in `LeastStandingTurn` goes to the least standing that waits, so that no crowd
/// from a network of standing shuts newcomers out. On its loop's thread alone.
class HandshakeTurns {
public:
    using Id = std::uint64_t;

    static constexpr unsigned LeastStandingTurn = Standing::LeastStandingTurn;

    /// The connection's handshake waits for its turn; one that waits already keeps its place.
    void Wait(Id id, Standing::Level level, const std::string& source);
    /// The connection is gone: it takes no turn, and what it held in the turns goes with it, its source's once that
    /// has none left, so that a crowd that comes and goes leaves nothing behind.
    void Forget(Id id);
    /// The handshake whose turn it is, taken out; none while none waits.
    std::optional<Id> Next();

    bool Empty() const { return _waiting.empty(); }
    std::size_t Size() const { return _waiting.size(); }
    /// The ids that its turns hold, those forgotten and not yet passed over among them: never many more than wait.
    std::size_t Kept() const;

private:
    static constexpr std::size_t Levels = 3;

    /// Keys that wait, each once, in their turn, with what each holds.
    template <class Part>
    struct Ring {
        std::deque<std::string> Turns;
        std::unordered_map<std::string, Part> Parts;

        bool Empty() const { return Turns.empty(); }
        Part& Join(const std::string& key) {
            const auto [found, added] = Parts.try_emplace(key);
            if (added) {
                Turns.push_back(key);
            }
            return found->second;
        }
        /// Gives the first in turn its turn with `take`, then puts it last, or lets it go once it holds nothing.
        template <class Take>
        auto Turn(Take take) {
            auto key = std::move(Turns.front());
            Turns.pop_front();
            auto& part = Parts.at(key);
            auto taken = take(part);
            if (part.Empty()) {
                Parts.erase(key);
            } else {
                Turns.push_back(std::move(key));
            }
            return taken;
        }
        /// Lets the key go, wherever it is in turn.
        void Leave(const std::string& key) {
            Parts.erase(key);
            std::erase(Turns, key);
        }
    };
    struct Source {
        std::deque<Id> Waiting;
        /// Of those, the ones not forgotten.
        std::size_t Live = 0;
        bool Empty() const { return Waiting.empty(); }
    };
    using Site = Ring<Source>;
    /// Where a connection that waits is in the turns.
    struct Place {
        std::size_t Level;
        std::string Site;
        std::string Source;
    };

    std::array<Ring<Site>, Levels> _levels;
    /// Those that wait and are still there; a forgotten one is passed over when its turn comes, unless its source went
    /// with it.
    std::unordered_map<Id, Place> _waiting;
    unsigned _turnsTaken = 0;
};

} // namespace Corvel::Server::Http2
