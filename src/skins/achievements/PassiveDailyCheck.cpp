/*
 * Compares the UTC day of the last recorded connection with today, at start and whenever the app
 * regains focus or resumes, and tells the missions. The next day adds one consecutive day, a
 * longer gap clears the day scope, and the same day changes nothing. The time is recorded again
 * only when one of the first two happens, so several checks on one day count once.
 */
#include "skins/achievements/PassiveDailyCheck.h"

#include "core/services/ServiceController.h"
#include "core/storage/PreferencesSaver.h"
#include "core/time/ITimeController.h"
#include "engine/data/Numbers.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "meta/missions/MissionProgressController.h"

namespace Corvel {

void PassiveDailyCheck::OnServiceInitialize() {
    _isInitialized = true;
    CheckDailyReward();
}

void PassiveDailyCheck::OnApplicationFocus(bool focused) {
    // Focus may arrive before the service is initialised; OnServiceInitialize then runs the check
    // itself.
    if (focused && _isInitialized) {
        CheckDailyReward();
    }
}

void PassiveDailyCheck::OnApplicationPause(bool paused) {
    if (!paused && _isInitialized) {
        CheckDailyReward();
    }
}

void PassiveDailyCheck::CheckDailyReward() {
    // With no earlier connection there is nothing to compare, so the time is only recorded and no
    // day is counted.
    if (!Preferences::HasKey(PLAYER_PREFS_LAST_CONNECTION) && !Preferences::HasKey(PLAYER_PREFS_LAST_CONNECTIONV2)) {
        SetLastTimeAsNow();
        return;
    }
    const std::optional<DateTime> last = GetLastTime();
    if (!last) {
        Log::Warning("The last connection time cannot be read");
        return;
    }
    // The time is stored as local time and the day is judged by UTC: both are brought to UTC first, or a player far
    // from UTC would be a day off on one side of midnight.
    const DateTime today = _time->UtcNow().Date();
    // A last visit on Monday at 23:00 in UTC-5 is Tuesday 04:00 in UTC, so the day expected next
    // is Wednesday.
    const DateTime expected = last->ToUniversalTime().Date().AddDays(1);
    const auto missions = ServiceController::TryGet<MissionProgressController>();
    if (today == expected) {
        if (missions) {
            missions->RegisterProgress(MissionMetrics::ConsecutiveDays, 1);
        }
        SetLastTimeAsNow();
    } else if (today > expected) {
        if (missions) {
            missions->ClearScope(MissionScopes::Days);
        }
        SetLastTimeAsNow();
    }
}

std::optional<DateTime> PassiveDailyCheck::ReadLastTimeV2() {
    const std::string text = Preferences::GetString(PLAYER_PREFS_LAST_CONNECTIONV2);
    if (text.empty()) {
        // Reads as a very old visit, not as an unreadable one, so the check takes it for a gap and
        // records a fresh time.
        return DateTime::MinValue();
    }
    const auto binary = Numbers::TryParseInt64(text);
    return binary ? DateTime::TryFromBinary(*binary) : std::nullopt;
}

std::optional<DateTime> PassiveDailyCheck::GetLastTime() const {
    if (Preferences::HasKey(PLAYER_PREFS_LAST_CONNECTION)) {
        const std::string legacy = Preferences::GetString(PLAYER_PREFS_LAST_CONNECTION);
        // The old key is used up by this read, even though the method is const: a second call
        // answers from the newer key.
        Preferences::DeleteKey(PLAYER_PREFS_LAST_CONNECTION);
        if (const auto parsed = DateTime::TryParse(legacy)) {
            return parsed;
        }
    }
    return ReadLastTimeV2();
}

void PassiveDailyCheck::SetLastTimeAsNow() {
    Preferences::SetString(PLAYER_PREFS_LAST_CONNECTIONV2, std::to_string(_time->LocalNow().ToBinary()));
    PreferencesSaver::Save();
}

} // namespace Corvel
