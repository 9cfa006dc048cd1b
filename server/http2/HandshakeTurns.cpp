#include "server/http2/HandshakeTurns.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

void HandshakeTurns::Wait(Id id, Standing::Level level, const std::string& source) {
    if (!_waiting.insert(id).second) {
        return;
    }
    _levels[static_cast<std::size_t>(level)].Join(Standing::SiteOf(source)).Join(source).Waiting.push_back(id);
}

void HandshakeTurns::Forget(Id id) {
    _waiting.erase(id);
    // What the forgotten left in their turns goes with the last of them.
    if (_waiting.empty()) {
        _levels = {};
    }
}

std::optional<HandshakeTurns::Id> HandshakeTurns::Next() {
    while (!_waiting.empty()) {
        const auto highest =
            std::ranges::find_if(_levels.rbegin(), _levels.rend(), [](const auto& level) { return !level.Empty(); });
        if (highest == _levels.rend()) {
            break;
        }
        auto* level = &*highest;
        // A crowd of standing never shuts the others out: a share of the turns goes to the least standing that waits.
        if (++_turnsTaken % LeastStandingTurn == 0) {
            level = &*std::ranges::find_if(_levels, [](const auto& each) { return !each.Empty(); });
        }
        const auto id = level->Turn([](Site& site) {
            return site.Turn([](Source& source) {
                const auto first = source.Waiting.front();
                source.Waiting.pop_front();
                return first;
            });
        });
        if (_waiting.erase(id) > 0) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace Corvel::Server::Http2
