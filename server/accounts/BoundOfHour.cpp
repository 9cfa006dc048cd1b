/*
 * Settles the level at which an asker stands inside an hour's bound, then answers whether it has
 * room and counts what it is given. The constructor may lower the level by what the asker's
 * prefixes already hold, and HasRoom and Take both work from the settled one. Take does not ask
 * about room itself, so HasRoom has to pass first. Level and prefix counts live in Attempts by
 * kind and target, not in the object.
 */
#include "server/accounts/BoundOfHour.h"

#include "server/core/Call.h"

#include <fmt/format.h>

namespace Corvel::Server {
namespace {

// Level numbers 0 to 2 index the level kinds, so this must match the levels of Standing.
constexpr int Levels = 3;

int IndexOf(Standing::Level level) {
    return static_cast<int>(level);
}

/// What is kept for a level alone, above the level below.
std::int64_t OwnPartOf(Standing::Level level, std::int64_t capacity) {
    if (level == Standing::Level::None) {
        return Standing::ShareOf(level, capacity);
    }
    // With shares of 50 and 75 out of 100, the middle level's own part is 25.
    return Standing::ShareOf(level, capacity) -
           Standing::ShareOf(static_cast<Standing::Level>(IndexOf(level) - 1), capacity);
}

} // namespace

BoundOfHour::BoundOfHour(Call& call, std::string_view kind, int perHour, Standing::Level level)
    : _call(call),
      _perHour(perHour),
      _kind(kind),
      _prefixes(Prefixes::Of(call.Peer)),
      _level(level),
      _strangers(call, kind, static_cast<int>(Standing::ShareOf(Standing::Level::None, perHour))) {
    for (int each = 0; each < Levels; ++each) {
        _levelKinds.push_back(fmt::format("{}-of-level-{}", kind, each));
    }
    if (level == Standing::Level::None) {
        return;
    }
    // With this one among them.
    Standing::Weights held{};
    // The request is counted before Take adds it, so a prefix that holds 4 is judged as 5.
    for (std::size_t width = 0; width < Widths; ++width) {
        held[width] = CountOf(PrefixKind(level), _prefixes.At[width]) + 1;
    }
    _level = Standing::StandsAs(level, held, OwnPartOf(level, perHour));
}

std::string BoundOfHour::PrefixKind(Standing::Level level) const {
    return fmt::format("{}-of-level-{}-prefix", _kind, IndexOf(level));
}

std::int64_t BoundOfHour::CountOf(const std::string& kind, std::string_view target) {
    return Attempts::CountOf(_call, AttemptRate::PerHour(kind, _perHour), target);
}

bool BoundOfHour::HasRoom(std::string_view meaning) {
    std::int64_t inAll = 0;
    std::int64_t upToItsLevel = 0;
    for (int each = 0; each < Levels; ++each) {
        // With counts of 10, 5 and 2, an asker at level 1 has 17 in all and 15 up to its level.
        const auto count = CountOf(_levelKinds[each], "");
        inAll += count;
        upToItsLevel += each <= IndexOf(_level) ? count : 0;
    }
    // Strangers' own count is kept by their share, by site; it holds at most their half of the bound in all.
    const bool hasRoom =
        _level == Standing::Level::None
            ? inAll + 1 <= _perHour && _strangers.HasRoom(meaning)
            : Standing::HasRoom({.Of = _level, .InAll = inAll, .UpToItsLevel = upToItsLevel}, _perHour);
    if (!hasRoom) {
        Say(meaning);
    }
    return hasRoom;
}

void BoundOfHour::Take() {
    const auto ofAll = [&](const std::string& kind) { return AttemptRate::PerHour(kind, _perHour); };
    Attempts::Add(_call, ofAll(_levelKinds[IndexOf(_level)]), "");
    // An asker lowered to a stranger in the constructor is counted here too, and its prefixes'
    // counts stay as they were.
    if (_level == Standing::Level::None) {
        _strangers.Take();
        return;
    }
    for (std::size_t width = 0; width < Widths; ++width) {
        if (_prefixes.IsOwn(static_cast<Width>(width))) {
            Attempts::Add(_call, ofAll(PrefixKind(_level)), _prefixes.At[width]);
        }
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
