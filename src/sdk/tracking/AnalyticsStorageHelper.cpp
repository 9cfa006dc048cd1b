/*
 * Reads and writes the SDK's counters, level, high score and launch dates in the local save.
 * Counters pass through a small cache that `Get` checks against the change number of the
 * preferences, while the other values are read from the store on each call. `CountAppLaunch` is
 * meant to run once per launch, before anyone asks for the days of absence, because it works them
 * out from the last active day and then overwrites that day.
 */
#include "sdk/tracking/AnalyticsStorageHelper.h"

#include "core/storage/VandorStorage.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/data/codec/Guid.h"
#include "engine/runtime/UntilShutdown.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Corvel::Sdk {
namespace {

/// In the order of `AnalyticsCounter`.
constexpr auto CounterKeys = std::to_array<std::string_view>({
    "QuorvinTallix_GameCount",
    "QuorvinTallix_SuccessfulGameCount",
    "QuorvinTallix_AppLaunchCount",
    "Activity_Days",
    "FsCount",
    "RvCount",
    "AoCount",
    "NativeAds_Ad_Count",
    "MRec_Ad_Count",
    "Audio_Ad_Count",
    "QuorvinTallix_FSShownCount",
    "QuorvinTallix_RVShownCount",
    "QuorvinTallix_AOShownCount",
    "CrossPromoCount",
    "BackupFSCount",
    "BackupRVCount",
});
// The last enumerator is 15, so 16 keys are required. This catches a missing or surplus key but
// not two in the wrong order, which would swap their counters.
static_assert(CounterKeys.size() == static_cast<std::size_t>(AnalyticsCounter::BackupRewardedVideosShown) + 1);

constexpr std::string_view LevelKey = "QuorvinTallix_Level";
constexpr std::string_view HighScoreKey = "QuorvinTallix_HighScore";
constexpr std::string_view FirstLaunchKey = "QuorvinTallix_FirstAppLaunchDate";
/// In days since the Unix epoch.
constexpr std::string_view LastActiveKey = "QuorvinTallix_LastActiveDate";
constexpr std::string_view GameRoundKey = "GameRoundId";
constexpr std::string_view RvUsedKey = "RvUsed";

// Held in memory only, since the stored day it is derived from is replaced during the launch.
struct Absence {
    int Days = 0;
};

std::string_view KeyOf(AnalyticsCounter counter) {
    return CounterKeys[static_cast<std::size_t>(counter)];
}

/// A counter as last read, good while the preferences have not changed since. The games played are read by every
/// feature check, many times a frame.
struct ReadCounter {
    std::uint64_t Changes = 0;
    // Tells a slot that was never filled from one whose change number happens to match.
    bool IsRead = false;
    int Value = 0;
};

std::array<ReadCounter, CounterKeys.size()> readCounters;

} // namespace

int AnalyticsStorageHelper::Get(AnalyticsCounter counter) {
    ReadCounter& read = readCounters[static_cast<std::size_t>(counter)];
    // One changed preference makes the cached counters stale; each is read again when it is next
    // asked for.
    if (!read.IsRead || read.Changes != Preferences::Changes()) {
        read = {Preferences::Changes(), true, VandorStorage::GetInt(KeyOf(counter))};
    }
    return read.Value;
}

int AnalyticsStorageHelper::Increment(AnalyticsCounter counter, int amount) {
    const int count = Get(counter) + amount;
    // The cache is left alone here: the next `Get` relies on this write moving
    // `Preferences::Changes()`.
    VandorStorage::SetInt(KeyOf(counter), count);
    VandorStorage::Save();
    return count;
}

void AnalyticsStorageHelper::CountAppLaunch() {
    const DateTime now = DateTime::UtcNow();
    if (!GetFirstAppLaunchDate()) {
        // As text, because the store's integers end in 2038.
        VandorStorage::SetString(FirstLaunchKey, std::to_string(now.ToUnixSeconds()));
    }
    const int today = (now - DateTime::UnixEpoch()).Days();
    // Must come before the day is overwritten below. Last active on day 20000 and launched on
    // 20003 gives 3; no stored day gives 0, and so does a clock that was set back.
    Engine::UntilShutdown<Absence>().Days = std::max(today - VandorStorage::GetInt(LastActiveKey, today), 0);
    // Read without today as the fallback, so a store that has no day yet does not pass for one
    // already counted.
    if (VandorStorage::GetInt(LastActiveKey) != today) {
        VandorStorage::SetInt(LastActiveKey, today);
        Increment(AnalyticsCounter::ActivityDays);
    }
    // Runs on every launch, and its `Save` comes after the writes above, so it covers them too.
    Increment(AnalyticsCounter::AppLaunches);
}

std::optional<DateTime> AnalyticsStorageHelper::GetFirstAppLaunchDate() {
    const auto seconds = Numbers::TryParseInt64(VandorStorage::GetString(FirstLaunchKey)).value_or(0);
    // Missing or unreadable text becomes 0 and answers no date, which lets `CountAppLaunch` write
    // a new one.
    return seconds < 1 ? std::nullopt : std::optional(DateTime::FromUnixSeconds(seconds));
}

int AnalyticsStorageHelper::GetDaysSinceLastActive() {
    return Engine::UntilShutdown<Absence>().Days;
}

std::string AnalyticsStorageHelper::GetCurrentLevel() {
    return VandorStorage::GetString(LevelKey);
}

void AnalyticsStorageHelper::UpdateCurrentLevel(std::string_view level) {
    VandorStorage::SetString(LevelKey, level);
}

float AnalyticsStorageHelper::GetHighScore() {
    return VandorStorage::GetFloat(HighScoreKey);
}

bool AnalyticsStorageHelper::UpdateHighScore(float score) {
    // Strictly greater, so repeating the best score neither writes nor reports a new best.
    const bool isNewBest = score > GetHighScore();
    if (isNewBest) {
        VandorStorage::SetFloat(HighScoreKey, score);
    }
    return isNewBest;
}

std::string AnalyticsStorageHelper::GetGameRoundId() {
    return VandorStorage::GetString(GameRoundKey);
}

void AnalyticsStorageHelper::BeginGameRound() {
    VandorStorage::SetString(GameRoundKey, Guid::New().ToString());
}

bool AnalyticsStorageHelper::IsRvUsed() {
    return VandorStorage::GetBool(RvUsedKey);
}

void AnalyticsStorageHelper::SetRvUsed(bool isUsed) {
    VandorStorage::SetBool(RvUsedKey, isUsed);
}

} // namespace Corvel::Sdk
