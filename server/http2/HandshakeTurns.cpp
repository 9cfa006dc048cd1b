/*
 * Picks the next handshake through rings nested by level, site and source. `_waiting` decides who
 * still waits, while a source's queue may also hold forgotten ids: forgetting then seldom has to
 * search a queue, and drawing a turn skips what `_waiting` no longer has.
 */
#include "server/http2/HandshakeTurns.h"

#include <algorithm>

namespace Corvel::Server::Http2 {

void HandshakeTurns::Wait(Id id, Standing::Level level, const std::string& source) {
    const auto at = static_cast<std::size_t>(level);
    const auto [place, added] = _waiting.try_emplace(id, Place{at, Standing::SiteOf(source), source});
    if (!added) {
        return;
    }
    auto& waiting = _levels[at].Join(place->second.Site).Join(source);
    waiting.Waiting.push_back(id);
    ++waiting.Live;
}

void HandshakeTurns::Forget(Id id) {
    const auto found = _waiting.find(id);
    if (found == _waiting.end()) {
        return;
    }
    // Moved out before the erase destroys it, since the lookups below need its keys.
    const auto place = std::move(found->second);
    _waiting.erase(found);
    auto& level = _levels[place.Level];
    auto& site = level.Parts.at(place.Site);
    auto& source = site.Parts.at(place.Source);
    if (--source.Live == 0) {
        // This drops the source's leftover forgotten ids too; a site left without sources then
        // goes as well, so that no turn falls to an empty ring.
        site.Leave(place.Source);
        if (site.Empty()) {
            level.Leave(place.Site);
        }
    } else if (source.Waiting.size() > 2 * source.Live + 16) {
        // A source whose forgotten outnumber those that wait keeps only the latter.
        std::erase_if(source.Waiting, [&](Id each) { return !_waiting.contains(each); });
    }
}

std::size_t HandshakeTurns::Kept() const {
    std::size_t kept = 0;
    for (const auto& level : _levels) {
        for (const auto& [key, site] : level.Parts) {
            for (const auto& [name, source] : site.Parts) {
                kept += source.Waiting.size();
            }
        }
    }
    return kept;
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
            // This finds one, since the search above did. A pass that draws a forgotten id counts
            // as a turn too.
            level = &*std::ranges::find_if(_levels, [](const auto& each) { return !each.Empty(); });
        }
        // Both rings move on together: with sources a1 and a2 at one site and b1 at another, the
        // order is a1, b1, a2.
        const auto id = level->Turn([this](Site& site) {
            return site.Turn([this](Source& source) {
                const auto first = source.Waiting.front();
                source.Waiting.pop_front();
                source.Live -= _waiting.contains(first) ? 1 : 0;
                // An emptied source leaves its ring, so no further passes are spent on its
                // forgotten ids.
                if (source.Live == 0) {
                    // What is left is forgotten.
                    source.Waiting.clear();
                }
                return first;
            });
        });
        // Nothing erased means that the id was forgotten, and the loop draws again.
        if (_waiting.erase(id) > 0) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace Corvel::Server::Http2
