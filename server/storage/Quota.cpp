#include "server/storage/Quota.h"

#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Settings.h"
#include "server/core/Standing.h"
#include "server/core/Status.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>

namespace Corvel::Server {
namespace {

std::atomic<int64_t> ToldAt = 0;
constexpr const char* FullText = "The server's disk is full, so it takes no changes until there is room.";

int64_t Steady() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t BoundOf(const Call& call) {
    return int64_t{call.Config.StorageMb} << 20;
}

void SayFull(const Call& call) {
    const int64_t now = Steady();
    if (auto told = ToldAt.load(); (told == 0 || now - told >= 60 * 60) && ToldAt.compare_exchange_strong(told, now)) {
        fmt::print(stderr,
                   "corvel-server: the database takes more than storage_mb ({} MiB) of server.conf: no player may "
                   "keep more than before until there is room; raise it, or make room\n",
                   call.Config.StorageMb);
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

std::atomic<int64_t> ToldSharedAt = 0;

void SayShared(const Call& call) {
    const int64_t now = Steady();
    if (auto told = ToldSharedAt.load();
        (told == 0 || now - told >= 60 * 60) && ToldSharedAt.compare_exchange_strong(told, now)) {
        fmt::print(stderr,
                   "corvel-server: accounts younger than a day, or that played on fewer than two days, keep as much "
                   "as they may of storage_mb ({} MiB) of server.conf: they keep no more than before, and the rest "
                   "stays for the regular players\n",
                   call.Config.StorageMb);
    }
}

/// What the saver stands at: the accounts below regulars share part of `storage_mb` (`Standing::HasRoom`), so that a
/// crowd of new accounts never fills it for the players of standing.
Standing::Level LevelOf(Call& call) {
    return call.Standings.OfAccount(call.UserId);
}

bool IsFull(Call& call) {
    const int64_t bound = BoundOf(call);
    if (bound <= 0 || call.Db.Bytes() <= bound || call.Db.Bytes() - KeptForSignIns(call) <= bound) {
        return false;
    }
    SayFull(call);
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
    if (const auto level = LevelOf(call); MayReachItsShare(call, level)) {
        _keptBefore = Usage().Number(1);
        if (!Standing::HasRoom({.Of = level, .UpToItsLevel = call.Standings.KeptBelowRegular(call)}, BoundOf(call))) {
            SayShared(call);
            _before = _keptBefore;
        }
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
            SayShared(_call);
            throw Refusal(StatusCode::Unavailable, FullText);
        }
        // Counted at once, as the whole is, so that saves at the same moment cannot pass the share together.
        _call.Standings.AddKeptBelowRegular(growth);
    }
    if (!_call.Db.MayGrow(growth, bound) && !_call.Db.MayGrow(growth, bound + KeptForSignIns(_call))) {
        SayFull(_call);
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
