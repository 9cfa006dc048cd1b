#include "server/storage/Quota.h"

#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Settings.h"
#include "server/core/Standing.h"
#include "server/core/Status.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace Corvel::Server {
namespace {

constexpr const char* FullText = "The server's disk is full, so it takes no changes until there is room.";

int64_t Steady() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t BoundOf(const Call& call) {
    return int64_t{call.Config.StorageMb} << 20;
}

/// What the log says when a save is refused as on a full disk, each at most once an hour.
enum class Notice { Full, Shared, SiteShared };
constexpr const char* NoticeTexts[] = {
    "the database takes more than storage_mb ({} MiB) of server.conf: no player may keep more than before until "
    "there is room; raise it, or make room",
    "accounts younger than a day, or that played on fewer than two days, keep as much as they may of storage_mb ({} "
    "MiB) of server.conf: they keep no more than before, and the rest stays for the regular players",
    "new accounts made from one network keep as much as they may of storage_mb ({} MiB) of server.conf: they keep no "
    "more than before, and the rest stays for other networks' players",
};
std::atomic<int64_t> ToldAt[std::size(NoticeTexts)] = {};

void Say(Notice notice, const Call& call) {
    const int64_t now = Steady();
    auto& toldAt = ToldAt[static_cast<std::size_t>(notice)];
    if (auto told = toldAt.load(); (told == 0 || now - told >= 60 * 60) && toldAt.compare_exchange_strong(told, now)) {
        fmt::print(stderr, "corvel-server: {}\n",
                   fmt::format(fmt::runtime(NoticeTexts[static_cast<std::size_t>(notice)]), call.Config.StorageMb));
    }
}

/// What signing in keeps: the sessions and the counted tries, which strangers' sign-ins make and which are bounded
/// apart. A save is never refused for them, so they are left out of what `storage_mb` bounds. Read only once the
/// data looks past its bound, since it walks those tables.
int64_t KeptForSignIns(Call& call) {
    if (call.Db.IsShared()) {
        return call.Db.Number("SELECT pg_total_relation_size('sessions') + pg_total_relation_size('attempts')");
    }
    return call.Db.Number("SELECT coalesce(sum(pgsize), 0) FROM dbstat WHERE aggregate = 1 AND name IN "
                          "(SELECT name FROM sqlite_schema WHERE tbl_name IN ('sessions', 'attempts'))");
}

/// What the accounts below regulars that were made on the saver's site (an IPv4 /24, an IPv6 /48) keep in both stores
/// together, so that one network's crowd of new accounts leaves other newcomers room: none for an account made before
/// sites were kept.
std::optional<int64_t> KeptBySiteOf(Call& call) {
    const auto site = call.Db.First("SELECT site FROM users WHERE id = ?", {call.UserId});
    if (!site || site->Text(0).empty()) {
        return std::nullopt;
    }
    return call.Db.Number(
        R"(SELECT coalesce((SELECT sum(length(value)) FROM documents JOIN users ON users.id = documents.user
                             WHERE users.site = ?1 AND (users.created > ?2 OR users.days_played < ?3)), 0)
                + coalesce((SELECT sum(length(data)) FROM synced_objects JOIN users ON users.id = synced_objects.user
                             WHERE users.site = ?1 AND (users.created > ?2 OR users.days_played < ?3)), 0))",
        {site->Text(0), call.Now - Standing::RegularAgeSeconds, Standing::RegularDays});
}

/// Whether the accounts of the saver's site may keep `growth` more: the same part that strangers of one site hold of
/// any bound (`Standing::SiteShareOf`). Measured only once the data could be past it.
bool SiteHasRoom(Call& call, int64_t bound, int64_t growth) {
    const auto share = Standing::SiteShareOf(bound);
    if (call.Db.Bytes() + growth <= share) {
        return true;
    }
    const auto kept = KeptBySiteOf(call);
    return !kept || *kept + growth <= share;
}

/// What the saver stands at: the accounts below regulars share part of `storage_mb` (`Standing::HasRoom`), so that a
/// crowd of new accounts never fills it for the players of standing.
Standing::Level LevelOf(const Call& call) {
    return call.Level;
}

bool IsFull(Call& call) {
    const int64_t bound = BoundOf(call);
    if (bound <= 0 || call.Db.Bytes() <= bound || call.Db.Bytes() - KeptForSignIns(call) <= bound) {
        return false;
    }
    Say(Notice::Full, call);
    return true;
}

/// Whether what the saver's level may keep together could be reached now, which is then measured.
bool MayReachItsShare(Call& call, Standing::Level level) {
    const int64_t bound = BoundOf(call);
    return bound > 0 && level != Standing::Level::Regular && call.Db.Bytes() > Standing::ShareOf(level, bound);
}

} // namespace

StoreQuota::StoreQuota(Call& call, Sql usage) : _call(call), _usage(usage) {
    if (IsFull(call)) {
        _before = Usage().Number(1);
        return;
    }
    const auto level = LevelOf(call);
    if (MayReachItsShare(call, level)) {
        _keptBefore = Usage().Number(1);
        if (!Standing::HasRoom({.Of = level, .UpToItsLevel = call.Standings.KeptBelowRegular(call)}, BoundOf(call))) {
            Say(Notice::Shared, call);
            _before = _keptBefore;
            return;
        }
    }
    if (BoundOf(call) > 0 && level != Standing::Level::Regular && !SiteHasRoom(call, BoundOf(call), 1)) {
        Say(Notice::SiteShared, call);
        _before = Usage().Number(1);
    }
}

bool StoreQuota::MustAdmit() const {
    return _call.Db.IsShared() && BoundOf(_call) > 0 && !_before;
}

void StoreQuota::Admit(int64_t growth) const {
    if (growth <= 0) {
        return;
    }
    const auto level = LevelOf(_call);
    const int64_t bound = BoundOf(_call);
    if (level != Standing::Level::Regular) {
        const auto below = _call.Standings.KeptBelowRegular(_call);
        if (!Standing::HasRoom({.Of = level, .Taking = growth, .UpToItsLevel = below}, bound)) {
            Say(Notice::Shared, _call);
            throw Refusal(StatusCode::Unavailable, FullText);
        }
        if (!SiteHasRoom(_call, bound, growth)) {
            Say(Notice::SiteShared, _call);
            throw Refusal(StatusCode::Unavailable, FullText);
        }
        // Counted at once, as the whole is, so that saves at the same moment cannot pass the share together.
        _call.Standings.AddKeptBelowRegular(growth);
    }
    if (!_call.Db.MayGrow(growth, bound) && !_call.Db.MayGrow(growth, bound + KeptForSignIns(_call))) {
        Say(Notice::Full, _call);
        throw Refusal(StatusCode::Unavailable, FullText);
    }
}

Row StoreQuota::Usage() const {
    return _call.Db.First(_usage, {_call.UserId}).value();
}

void StoreQuota::Require() const {
    const Row usage = Usage();
    const bool isNew = _call.Now - usage.Number(2) < NewUserSeconds;
    RequireAtMost(usage.Number(0), MaxObjectsPerUser, "The number of stored objects");
    RequireAtMost(usage.Number(1), isNew ? MaxBytesPerNewUser : MaxBytesPerUser, "The size of the stored objects");
    if (_before && usage.Number(1) > *_before) {
        throw Refusal(StatusCode::Unavailable, FullText);
    }
    if (_keptBefore && usage.Number(1) > *_keptBefore && !MustAdmit()) {
        // Counted at once, so that the saves until it is measured again cannot pass the share together.
        _call.Standings.AddKeptBelowRegular(usage.Number(1) - *_keptBefore);
    }
}

} // namespace Corvel::Server
