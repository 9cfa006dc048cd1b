#include "server/accounts/BoundOfHour.h"

#include "server/core/Addresses.h"
#include "server/core/Call.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel::Server {
namespace {

constexpr int Levels = 3;

int IndexOf(Standing::Level level) {
    return static_cast<int>(level);
}

/// What a prefix may hold of what is kept for its level alone, above the level below, as a site of strangers does of
/// theirs.
std::int64_t PrefixShareOf(Standing::Level level, std::int64_t capacity) {
    const auto below = static_cast<Standing::Level>(IndexOf(level) - 1);
    const auto own = Standing::ShareOf(level, capacity) - Standing::ShareOf(below, capacity);
    return std::max<std::int64_t>(1, own / 4);
}

} // namespace

BoundOfHour::BoundOfHour(Call& call, std::string_view kind, int perHour, Standing::Level level)
    : _call(call),
      _level(level),
      _perHour(perHour),
      _kind(kind),
      _prefixKind(fmt::format("{}-of-level-{}-prefix", kind, IndexOf(level))),
      // TODO(core): every width of the source's prefixes, once the standing says them in one place.
      _prefixes{Standing::LineOf(Attempts::NetworkOfPeer(call.Peer)),
                Standing::SiteOf(Attempts::NetworkOfPeer(call.Peer)),
                NetworkOf(Attempts::NetworkOfPeer(call.Peer), 16, 32)},
      _strangers(call, kind, static_cast<int>(Standing::ShareOf(Standing::Level::None, perHour))) {
    for (int each = 0; each < Levels; ++each) {
        _levelKinds.push_back(fmt::format("{}-of-level-{}", kind, each));
    }
}

std::int64_t BoundOfHour::CountOf(const std::string& kind, std::string_view target) {
    return Attempts::CountOf(_call, AttemptRate::PerHour(kind, _perHour), target);
}

bool BoundOfHour::HasRoom(std::string_view meaning) {
    std::int64_t inAll = 0;
    std::int64_t upToItsLevel = 0;
    for (int each = 0; each < Levels; ++each) {
        const auto count = CountOf(_levelKinds[each], "");
        inAll += count;
        upToItsLevel += each <= IndexOf(_level) ? count : 0;
    }
    if (_level == Standing::Level::None) {
        // Strangers' own count is kept by their share, by site; it holds at most their half of the bound in all.
        if (inAll + 1 > _perHour || !_strangers.HasRoom(meaning)) {
            Say(meaning);
            return false;
        }
        return true;
    }
    if (!Standing::HasRoom({.Of = _level, .InAll = inAll, .UpToItsLevel = upToItsLevel}, _perHour)) {
        Say(meaning);
        return false;
    }
    const auto prefixShare = PrefixShareOf(_level, _perHour);
    const bool isPrefixFull = std::ranges::any_of(
        _prefixes, [&](const std::string& prefix) { return CountOf(_prefixKind, prefix) + 1 > prefixShare; });
    if (isPrefixFull) {
        Say(meaning);
        return false;
    }
    return true;
}

void BoundOfHour::Take() {
    const auto ofAll = [&](const std::string& kind) { return AttemptRate::PerHour(kind, _perHour); };
    Attempts::Add(_call, ofAll(_levelKinds[IndexOf(_level)]), "");
    if (_level == Standing::Level::None) {
        _strangers.Take();
        return;
    }
    for (const auto& prefix : _prefixes) {
        Attempts::Add(_call, ofAll(_prefixKind), prefix);
    }
}

void BoundOfHour::Say(std::string_view meaning) {
    // Kept in the database with the refusal, so that the servers of a community say it once between them.
    if (const auto said = fmt::format("{}-said", _kind); !Attempts::IsRemembered(_call, said, "")) {
        Attempts::Remember(_call, said, "", 60 * 60);
        fmt::print(stderr, "corvel-server: {}\n", meaning);
    }
}

} // namespace Corvel::Server
