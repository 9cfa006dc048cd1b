#include "server/core/Attempts.h"

#include "server/core/Call.h"
#include "server/core/Crypto.h"
#include "server/core/Prefixes.h"
#include "server/core/Status.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Corvel::Server::Attempts {
namespace {

// A row's `window` is the time by which all of its tries are forgotten: each try moves it on by the rate's interval,
// from now at the latest. A row whose time has passed holds nothing, and goes a day later.
constexpr int64_t KeptSeconds = 24 * 60 * 60;

/// Keyed, since a target may be an address.
std::string DigestOf(const Call& call, std::string_view kind, std::string_view target) {
    return Crypto::KeyedDigest(fmt::format("{}\n{}", kind, target), call.Config.DigestSecret);
}

void DropForgotten(Call& call) {
    call.Db.Run("DELETE FROM attempts WHERE rowid IN (SELECT rowid FROM attempts WHERE window < ? LIMIT 64)",
                {call.Now - KeptSeconds});
}

/// Seconds of tries that are not forgotten yet.
int64_t Backlog(Call& call, std::string_view kind, std::string_view target) {
    const auto until = call.Db.Number("SELECT window FROM attempts WHERE digest = ?", {DigestOf(call, kind, target)});
    return std::max<int64_t>(0, until - call.Now);
}

void Store(Call& call, std::string_view kind, std::string_view target, int64_t until, int64_t count) {
    call.Db.Run(R"(INSERT INTO attempts (digest, window, count) VALUES (?1, ?2, ?3)
                   ON CONFLICT (digest) DO UPDATE SET window = ?2, count = ?3)",
                {DigestOf(call, kind, target), until, count});
}

/// At most the tries that the row counted, and at most a whole burst, so that no flood of counted tries makes anybody
/// wait longer than one interval. A window further off than its count was stored by a clock that has since been set
/// back: its tries stand as they were counted, neither forgotten (a farm would have its rises back at every prefix
/// at once) nor grown by the hours the clock went back.
int64_t BoundedBacklog(Call& call, const AttemptRate& rate, std::string_view target) {
    const auto row =
        call.Db.First("SELECT window, count FROM attempts WHERE digest = ?", {DigestOf(call, rate.Kind, target)});
    if (!row) {
        return 0;
    }
    const auto counted = std::min(row->Number(1), rate.Burst) * rate.EverySeconds;
    return std::clamp<int64_t>(row->Number(0) - call.Now, 0, counted);
}

} // namespace

int64_t WaitOf(Call& call, const AttemptRate& rate, std::string_view target) {
    return std::max<int64_t>(0, BoundedBacklog(call, rate, target) - (rate.Burst - 1) * rate.EverySeconds);
}

int64_t CountOf(Call& call, const AttemptRate& rate, std::string_view target) {
    return (BoundedBacklog(call, rate, target) + rate.EverySeconds - 1) / rate.EverySeconds;
}

bool HasTried(Call& call, const AttemptRate& rate, std::string_view target) {
    return BoundedBacklog(call, rate, target) > 0;
}

void Add(Call& call, const AttemptRate& rate, std::string_view target) {
    DropForgotten(call);
    const auto backlog =
        std::min(BoundedBacklog(call, rate, target) + rate.EverySeconds, rate.Burst * rate.EverySeconds);
    Store(call, rate.Kind, target, call.Now + backlog, (backlog + rate.EverySeconds - 1) / rate.EverySeconds);
}

void Forget(Call& call, const AttemptRate& rate, std::string_view target) {
    Forget(call, rate.Kind, target);
}

void Count(Call& call, const AttemptRate& rate, std::string_view target, std::string_view message) {
    if (WaitOf(call, rate, target) > 0) {
        call.KeepWrites();
        throw Refusal(StatusCode::ResourceExhausted, std::string(message));
    }
    Add(call, rate, target);
}

void Remember(Call& call, std::string_view kind, std::string_view target, int64_t seconds) {
    DropForgotten(call);
    Store(call, kind, target, call.Now + seconds, 0);
}

bool IsRemembered(Call& call, std::string_view kind, std::string_view target) {
    return Backlog(call, kind, target) > 0;
}

bool Claim(Call& call, std::string_view kind, std::string_view target, int64_t seconds) {
    DropForgotten(call);
    return call.Db.Run(R"(INSERT INTO attempts (digest, window, count) VALUES (?1, ?2, 0)
                          ON CONFLICT (digest) DO UPDATE SET window = ?2, count = 0 WHERE attempts.window <= ?3)",
                       {DigestOf(call, kind, target), call.Now + seconds, call.Now}) > 0;
}

void Forget(Call& call, std::string_view kind, std::string_view target) {
    call.Db.Run("DELETE FROM attempts WHERE digest = ?", {DigestOf(call, kind, target)});
}

std::string NetworkOfPeer(std::string_view peer) {
    return PrefixOf(peer, Width::Subscriber);
}

std::string WideNetworkOfPeer(std::string_view peer) {
    auto prefixes = Prefixes::Of(peer);
    // IPv4's subscriber is its line, the address.
    return std::move(
        prefixes.At[static_cast<std::size_t>(prefixes.IsOwn(Width::Subscriber) ? Width::Site : Width::Line)]);
}

std::string SiteOfPeer(std::string_view peer) {
    return SiteOf(peer);
}

std::string Pair(std::string_view first, std::string_view second) {
    return fmt::format("{}\n{}", first, second);
}

} // namespace Corvel::Server::Attempts

namespace Corvel::Server {

ShareOfAll::ShareOfAll(Call& call, std::string_view kind, int perHour)
    : _call(call),
      _site(Attempts::SiteOfPeer(call.Peer)),
      _sharedKind(kind),
      _keptKind(fmt::format("{}-kept", kind)),
      _madeKind(fmt::format("{}-made", kind)),
      _shared(AttemptRate::PerHour(_sharedKind, perHour - perHour / 4)),
      _kept(AttemptRate::PerHour(_keptKind, perHour / 4)) {}

bool ShareOfAll::HasRoom(std::string_view meaning) {
    if (Attempts::WaitOf(_call, _shared, "") == 0 ||
        (!Attempts::IsRemembered(_call, _madeKind, _site) && Attempts::WaitOf(_call, _kept, "") == 0)) {
        return true;
    }
    // Kept in the database with the refusal, so that the servers of a community say it once between them.
    if (const auto said = fmt::format("{}-said", _sharedKind); !Attempts::IsRemembered(_call, said, "")) {
        Attempts::Remember(_call, said, "", 60 * 60);
        fmt::print(stderr, "corvel-server: {}\n", meaning);
    }
    return false;
}

void ShareOfAll::Take() {
    const bool keptForIt = Attempts::WaitOf(_call, _shared, "") > 0 &&
                           !Attempts::IsRemembered(_call, _madeKind, _site) && Attempts::WaitOf(_call, _kept, "") == 0;
    Attempts::Add(_call, keptForIt ? _kept : _shared, "");
    Attempts::Remember(_call, _madeKind, _site, 60 * 60);
}

} // namespace Corvel::Server
