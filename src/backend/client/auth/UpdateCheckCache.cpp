/*
 * Stores one update answer in the preferences, as five separate keys, and judges whether it is
 * still young enough to use. Persist writes the keys, TryRead puts them together again if the
 * version matches, and IsFresh weighs the age of the result against two lifetimes.
 */
#include "backend/client/auth/UpdateCheckCache.h"

#include "engine/data/Enum.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Corvel::Backend {
namespace {

constexpr std::string_view VersionKey = "nakama.update_check.cached_version";
constexpr std::string_view UrlKey = "nakama.update_check.cached_url";
constexpr std::string_view ActionKey = "nakama.update_check.cached_action";
constexpr std::string_view TimeKey = "nakama.update_check.cached_at";
constexpr std::string_view TtlKey = "nakama.update_check.cached_ttl_minutes";

DateTime ReadTime() {
    // Ticks are 64-bit and so are stored as text. Text that does not parse gives 0, and a number
    // out of range gives the earliest date, so that a damaged entry looks very old.
    const std::int64_t ticks = Numbers::TryParseInt64(Preferences::GetString(TimeKey)).value_or(0);
    return ticks < 0 || ticks > DateTime::MaxValue().Ticks() ? DateTime::MinValue() : DateTime::FromTicks(ticks);
}

} // namespace

bool UpdateCheckCacheEntry::IsFresh(int ttlMinutes) const {
    if (!TtlMinutesAtWrite) {
        return false;
    }
    const bool wasForEver = *TtlMinutesAtWrite < 1;
    // A caller who asks for no limit gets a fresh entry just when it was written without one; an
    // entry written for 60 minutes is then stale.
    if (ttlMinutes < 1) {
        return wasForEver;
    }
    // Written for 60 and asked with 30, the limit is min(30, 60) = 30 minutes. Written for ever
    // and asked with 30, it is 30 as well, since a stored 0 must not win the minimum.
    return AgeMinutes() < (wasForEver ? ttlMinutes : std::min(ttlMinutes, *TtlMinutesAtWrite));
}

std::optional<UpdateCheckCacheEntry> UpdateCheckCache::TryRead(std::string_view currentVersion) {
    const auto action =
        Enum::FromNumber<UpdateCheckAction>(Preferences::GetInt(ActionKey)).value_or(UpdateCheckAction::Force);
    if (Preferences::GetString(VersionKey) != currentVersion || action == UpdateCheckAction::None) {
        return std::nullopt;
    }
    // A missing key must stay apart from a stored 0: the first is never fresh, the second means no
    // limit.
    const auto ttl = Preferences::HasKey(TtlKey) ? std::optional(Preferences::GetInt(TtlKey)) : std::nullopt;
    return UpdateCheckCacheEntry{{Preferences::GetString(UrlKey), action}, ReadTime(), ttl};
}

void UpdateCheckCache::Persist(std::string_view version, const UpdateCheckResponse& response, int ttlMinutes) {
    Preferences::SetString(VersionKey, version);
    Preferences::SetString(UrlKey, response.UpdateUrl);
    Preferences::SetInt(ActionKey, static_cast<int>(response.Action));
    Preferences::SetString(TimeKey, std::to_string(DateTime::UtcNow().Ticks()));
    Preferences::SetInt(TtlKey, std::max(0, ttlMinutes));
    Preferences::SaveInBackground();
}

void UpdateCheckCache::Clear() {
    for (const std::string_view key : {VersionKey, UrlKey, ActionKey, TimeKey, TtlKey}) {
        Preferences::DeleteKey(key);
    }
    Preferences::SaveInBackground();
}

} // namespace Corvel::Backend
