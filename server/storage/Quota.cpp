#include "server/storage/Quota.h"

#include "server/core/Bounds.h"
#include "server/core/Call.h"
#include "server/core/Prefixes.h"
#include "server/core/Settings.h"
#include "server/core/Standing.h"
#include "server/core/Status.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
enum class Notice { Full, Shared, SiteShared, PrefixShared };
constexpr const char* NoticeTexts[] = {
    "the database takes more than storage_mb ({} MiB) of server.conf: no player may keep more than before until "
    "there is room; raise it, or make room",
    "accounts younger than a day, or that played on fewer than two days, keep as much as they may of storage_mb ({} "
    "MiB) of server.conf: they keep no more than before, and the rest stays for the regular players",
    "new accounts made from one network keep as much as they may of storage_mb ({} MiB) of server.conf: they keep no "
    "more than before, and the rest stays for other networks' players",
    "the data is near storage_mb ({} MiB) of server.conf, and the accounts made from one network keep a quarter of "
    "it: they keep no more than before, and the rest stays for other networks' players",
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

/// Which accounts a share of `storage_mb` weighs by prefix: those below regulars, or all.
enum class Group { BelowRegular, All };

/// The prefixes that an account's site (an IPv4 /24, an IPv6 /48) lies in, the site last: an IPv6 /48 in its /32 and
/// /40, an IPv4 /24 in its /16. An account made before sites were kept has none.
std::vector<std::string> PrefixesOfSite(std::string_view site) {
    if (site.empty()) {
        return {};
    }
    const auto prefixes = Prefixes::Of(site);
    return {prefixes[Width::Provider], prefixes[Width::Block], prefixes[Width::Site]};
}

/// What the accounts of a group keep in both stores together, by the site that each was made from: walked through
/// at most once a second, since it reads every object, and told at once of what the saves since added.
class KeptBySites {
public:
    std::map<std::string, int64_t> Of(Call& call, Group group) {
        auto& kept = _kept[static_cast<std::size_t>(group)];
        {
            const std::lock_guard lock(_mutex);
            if (kept.Measured && std::chrono::steady_clock::now() - *kept.Measured < std::chrono::seconds(1)) {
                return kept.BySite;
            }
        }
        const auto rows = group == Group::All ? call.Db.Query(R"(SELECT site, sum(bytes) FROM (
                        SELECT users.site AS site, length(value) AS bytes FROM documents
                        JOIN users ON users.id = documents.user
                        UNION ALL
                        SELECT users.site AS site, length(data) AS bytes FROM synced_objects
                        JOIN users ON users.id = synced_objects.user) AS kept
                      GROUP BY site)")
                                              : call.Db.Query(R"(SELECT site, sum(bytes) FROM (
                        SELECT users.site AS site, length(value) AS bytes FROM documents
                        JOIN users ON users.id = documents.user WHERE users.regular_since = 0
                        UNION ALL
                        SELECT users.site AS site, length(data) AS bytes FROM synced_objects
                        JOIN users ON users.id = synced_objects.user WHERE users.regular_since = 0)
                        AS kept
                      GROUP BY site)");
        std::map<std::string, int64_t> bySite;
        for (const auto& row : rows) {
            bySite[row.Text(0)] = row.Number(1);
        }
        const std::lock_guard lock(_mutex);
        kept.BySite = bySite;
        kept.Measured = std::chrono::steady_clock::now();
        return bySite;
    }

    void Add(Group group, const std::string& site, int64_t bytes) {
        const std::lock_guard lock(_mutex);
        _kept[static_cast<std::size_t>(group)].BySite[site] += bytes;
    }

private:
    struct Kept {
        std::map<std::string, int64_t> BySite;
        std::optional<std::chrono::steady_clock::time_point> Measured;
    };
    std::mutex _mutex;
    std::array<Kept, 2> _kept;
};

KeptBySites keptBySites;

std::string SiteOfSaver(Call& call) {
    const auto site = call.Db.First("SELECT site FROM users WHERE id = ?", {call.UserId});
    return site ? site->Text(0) : std::string();
}

/// The most that one prefix of the saver's site holds of what the group keeps, at any width.
int64_t HeldByPrefixOf(Call& call, Group group, const std::string& site) {
    const auto prefixes = PrefixesOfSite(site);
    if (prefixes.empty()) {
        return 0;
    }
    std::vector<int64_t> held(prefixes.size(), 0);
    for (const auto& [other, bytes] : keptBySites.Of(call, group)) {
        const auto ofOther = PrefixesOfSite(other);
        for (std::size_t width = 0; width < prefixes.size() && width < ofOther.size(); ++width) {
            held[width] += ofOther[width] == prefixes[width] ? bytes : 0;
        }
    }
    return std::ranges::max(held);
}

/// Whether the saver's accounts below regulars may keep `growth` more: the prefixes of its site, at every width,
/// each hold the same part that strangers of one site hold of any bound (`Standing::SiteShareOf`), so that a crowd of
/// new accounts from one /48 or /32, or one IPv4 /24 or /16, leaves other newcomers room. Measured only once the data
/// could be past it.
bool PrefixBelowRegularHasRoom(Call& call, int64_t bound, int64_t growth) {
    const auto share = Standing::SiteShareOf(bound);
    if (call.Db.Bytes() + growth <= share) {
        return true;
    }
    return HeldByPrefixOf(call, Group::BelowRegular, SiteOfSaver(call)) + growth <= share;
}

/// Whether the saver may keep `growth` more of the whole, at any level: in its last eighth, what the prefix that holds
/// the most holds gives way first, so that a crowd of any standing from one prefix never fills it for the players of
/// others, and a newcomer's first save finds its room.
bool PrefixOfAllHasRoom(Call& call, int64_t bound, int64_t growth) {
    if (call.Db.Bytes() + growth <= bound - bound / 8) {
        return true;
    }
    return HeldByPrefixOf(call, Group::All, SiteOfSaver(call)) + growth <= bound / 4;
}

/// Whether the saver keeps nothing yet in either store: its first save, which never waits for its level's share.
bool IsFirstSave(Call& call) {
    return call.Db.Number(R"(SELECT NOT EXISTS (SELECT 1 FROM documents WHERE user = ?1)
                                AND NOT EXISTS (SELECT 1 FROM synced_objects WHERE user = ?1))",
                          {call.UserId}) != 0;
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
    const int64_t bound = BoundOf(call);
    if (bound <= 0) {
        return;
    }
    const auto level = LevelOf(call);
    // Read at every save, so that the measure of what its prefixes keep is told what it adds as soon as it is made.
    _prefixesBefore = Usage().Number(1);
    if (!PrefixOfAllHasRoom(call, bound, 1)) {
        Say(Notice::PrefixShared, call);
        _before = _prefixesBefore;
        return;
    }
    if (level == Standing::Level::Regular) {
        return;
    }
    if (MayReachItsShare(call, level) && !IsFirstSave(call)) {
        _keptBefore = Usage().Number(1);
        if (!Standing::HasRoom({.Of = level, .UpToItsLevel = call.Standings.KeptBelowRegular(call)}, bound)) {
            Say(Notice::Shared, call);
            _before = _keptBefore;
            return;
        }
    }
    if (!PrefixBelowRegularHasRoom(call, bound, 1)) {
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
    const auto site = SiteOfSaver(_call);
    if (!PrefixOfAllHasRoom(_call, bound, growth)) {
        Say(Notice::PrefixShared, _call);
        throw Refusal(StatusCode::Unavailable, FullText);
    }
    if (level != Standing::Level::Regular) {
        if (!IsFirstSave(_call)) {
            const auto below = _call.Standings.KeptBelowRegular(_call);
            if (!Standing::HasRoom({.Of = level, .Taking = growth, .UpToItsLevel = below}, bound)) {
                Say(Notice::Shared, _call);
                throw Refusal(StatusCode::Unavailable, FullText);
            }
        }
        if (!PrefixBelowRegularHasRoom(_call, bound, growth)) {
            Say(Notice::SiteShared, _call);
            throw Refusal(StatusCode::Unavailable, FullText);
        }
        // Counted at once, as the whole is, so that saves at the same moment cannot pass the share together.
        _call.Standings.AddKeptBelowRegular(growth);
        keptBySites.Add(Group::BelowRegular, site, growth);
    }
    keptBySites.Add(Group::All, site, growth);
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
    if (_prefixesBefore && usage.Number(1) > *_prefixesBefore && !MustAdmit()) {
        // Told at once, so that the saves until they are measured again cannot pass a prefix's share together.
        const auto site = SiteOfSaver(_call);
        const auto growth = usage.Number(1) - *_prefixesBefore;
        keptBySites.Add(Group::All, site, growth);
        if (LevelOf(_call) != Standing::Level::Regular) {
            keptBySites.Add(Group::BelowRegular, site, growth);
        }
    }
    if (_keptBefore && usage.Number(1) > *_keptBefore && !MustAdmit()) {
        // Counted at once, so that the saves until it is measured again cannot pass the share together.
        _call.Standings.AddKeptBelowRegular(usage.Number(1) - *_keptBefore);
    }
}

} // namespace Corvel::Server
