/*
 * Ties an achievement to the skin it unlocks: it listens to counters, reports progress towards an
 * objective and unlocks the skin on validation. Validate records the achievement in the
 * preferences and then calls OnValidation, which the kinds at the end override to give the unlock
 * a source text of their own. Without the achievement service the counters read zero and no
 * listener is registered.
 */
#include "skins/achievements/SkinAchievement.h"

#include "core/services/ServiceController.h"
#include "engine/data/DateTime.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/data/Preferences.h"
#include "engine/runtime/Log.h"
#include "engine/text/Localization.h"
#include "skins/SkinController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace Corvel {

namespace {

// Empty text counts as blank too. The letter is taken as unsigned because isspace is undefined for
// negative values.
bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char letter) { return std::isspace(letter) != 0; });
}

/// "12.50%" as "12,50%", as the scores read in the achievement texts.
std::string PercentText(int scoreTimesHundred) {
    // Dividing by a double keeps the hundredths: 1234 becomes 12.34, where whole-number division
    // would lose the 34.
    std::string text = fmt::format("{:.2f}", scoreTimesHundred / 100.0);
    std::ranges::replace(text, '.', ',');
    return text + "%";
}

} // namespace

Handle<AchievementManager> SkinAchievement::GetAchievementManager() {
    return ServiceController::TryGet<Corvel::AchievementManager>();
}

Handle<SkinController> SkinAchievement::GetSkinController() {
    return ServiceController::TryGet<Corvel::SkinController>();
}

int SkinAchievement::Counter(AchievementKeys key) const {
    const auto service = GetAchievementManager();
    return service ? service->GetData(key) : 0;
}

std::string SkinAchievement::ValidationKey() const {
    // The id is part of the saved key, so changing an achievement's id makes it count as not
    // validated.
    return FormatText(KEY_ACHIEVEMENT_VALIDATED, achievementId);
}

void SkinAchievement::Initialize() {
    // The names must be filled in first, as SetListener goes through them. They are appended
    // without clearing, so this is meant to run once per object.
    SetKeysToUse();
    SetListener();
}

void SkinAchievement::SetKeysToUse() {
    for (const AchievementKeys key : keysToUse) {
        keysString.push_back(Enum::Name(key));
    }
}

void SkinAchievement::SetListener() {
    if (const auto service = GetAchievementManager()) {
        for (const std::string& key : keysString) {
            service->StartListening(key, [this] { CheckValidation(); });
        }
    }
}

void SkinAchievement::DeleteListener() {
    if (const auto service = GetAchievementManager()) {
        for (const std::string& key : keysString) {
            service->StopListening(key, [this] { CheckValidation(); });
        }
    }
}

bool SkinAchievement::IsValidated() const {
    return Preferences::HasKey(ValidationKey());
}

int SkinAchievement::GetCurrentState() const {
    // The saved validation wins over the counter: with an objective of 10 and a counter at 3, a
    // validated achievement still answers 10.
    return IsValidated() ? objective : GetRealCurrentState();
}

std::string SkinAchievement::GetDescription() const {
    Log::Info("[LOC] GetParameterValue GetDescription " + achievementId);
    const std::string translated = Localization::TryTranslate(achievementId).value_or("");
    // A translation that is missing or only spaces gives way to the achievement's own description.
    return IsBlank(translated) ? description : translated;
}

void SkinAchievement::CheckValidation() const {
    if (objective == -1) {
        return;
    }
    // The service is switched off, so nothing is ever validated from here.
    const auto service = GetAchievementManager();
    if (!service || !service->EnableAchievements()) {
        return;
    }
}

void SkinAchievement::Validate() {
    if (IsValidated()) {
        return;
    }
    // Written before the unlock, so that a repeated call stops at the check above. Only the
    // presence of the key is tested, not the date in it.
    Preferences::SetString(ValidationKey(), DateTime::UtcNow().ToString("d"));
    OnValidation();
}

void SkinAchievement::UnlockWithSource(const std::string& unlockSource) const {
    if (const auto skins = GetSkinController()) {
        // The skin is also put on at once; the other options keep their defaults.
        skins->UnlockSkin(unlockableSkin, unlockSource, {.SetAsCurrent = true});
    }
}

void SkinAchievement::OnValidation() {
    UnlockWithSource(achievementId + "_" + std::to_string(objective));
}

namespace SkinAchievementKinds {

std::string ConsecutiveDays::GetStringCurrentState() const {
    return std::to_string(GetRealCurrentState()) + "d";
}

std::string ConsecutiveDays::GetDescription() const {
    // There is no fallback to the description here: a missing translation gives an empty text.
    return Localization::TryTranslate(achievementId).value_or("");
}

void ConsecutiveDays::OnValidation() {
    // Seven days give "ConsecutiveDays_7d", with the suffix from GetStringCurrentState.
    UnlockWithSource("ConsecutiveDays_" + GetStringCurrentState());
}

void KillXPlayer::OnValidation() {
    // Validate has saved the key by now, so GetCurrentState would answer the objective. The real
    // state keeps the number reached: 12 for an objective of 10 gives "KillXPlayers_12".
    UnlockWithSource("KillXPlayers_" + std::to_string(GetRealCurrentState()));
}

void Kingslayer::OnValidation() {
    // No underscore before the number, as in MapXpc: 3 gives "Kingslayer3".
    UnlockWithSource("Kingslayer" + std::to_string(GetRealCurrentState()));
}

std::string MapXpc::GetStringCurrentState() const {
    return PercentText(GetRealCurrentState());
}

float MapXpc::GetPercent() const {
    return static_cast<float>(GetCurrentState()) / static_cast<float>(objective * 100);
}

void MapXpc::OnValidation() {
    // The state goes in as the raw number of hundredths: 1250, shown to the player as "12,50%",
    // gives "MapXpc1250".
    UnlockWithSource("MapXpc" + std::to_string(GetRealCurrentState()));
}

void Multikill::OnValidation() {
    UnlockWithSource("MultiKill_" + std::to_string(GetRealCurrentState()));
}

void PacificMapXpc::OnValidation() {
    UnlockWithSource("PacificMapXpc_" + std::to_string(GetRealCurrentState()));
}

void PlayerRanking::OnValidation() {
    UnlockWithSource("PlayerRanking_" + std::to_string(GetRealCurrentState()));
}

void Revive::OnValidation() {
    UnlockWithSource("Revive_" + std::to_string(GetRealCurrentState()));
}

void TimeOutsideZone::OnValidation() {
    UnlockWithSource("TimeOutsideZone_" + std::to_string(GetRealCurrentState()));
}

} // namespace SkinAchievementKinds

} // namespace Corvel
