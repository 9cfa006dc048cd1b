/*
 * Lists, domain by domain, which stored keys make up the progression that the tool swaps. Each
 * constructor registers single values with Property, pairing a name with a storage key, and
 * open-ended families of keys with Dictionary and TrackPrefix. The value type chosen decides how a
 * key is read, written and reset, so it has to match the way the owning feature stores that key.
 * There is no other logic here: reading and writing are left to the base class and the value
 * types.
 */
#include "qa/savestate/SaveStateDelegates.h"

#include "economy/Currency.h"
#include "engine/data/Enum.h"

#include <fmt/format.h>

namespace Corvel {
namespace {

/// The key under which a saved-data model keeps one of its values.
std::string ModelKey(std::string_view prefix, std::string_view name) {
    // For example, "WorldV3" and "QuestIndex" give "Quorvin_WorldV3_QuestIndex". The result has to
    // equal the model's own key exactly, or a different entry is read and written.
    return fmt::format("Quorvin_{}_{}", prefix, name);
}

std::string CurrencyKey(Currency currency) {
    // The key depends on the enumerator's name, so renaming a currency also changes which stored
    // entry is meant.
    return "Currency." + Enum::Name(currency);
}

} // namespace

AchievementsSaveStateDelegate::AchievementsSaveStateDelegate() {
    auto& rareSkins = Dictionary<IntSaveStateValue>("RareSkinProgress");
    // A reset removes these keys instead of writing 0 to them, so no trace of a rare skin's
    // progress is left in storage.
    rareSkins.SetResetBehavior(DictionarySaveStateValueBase::ResetBehavior::DeleteKey);
    // The date prefix itself begins with the rare-skin prefix: a key such as "rsm_latest_day_x"
    // matches "rsm_" too. That is why both are passed; the dates are not part of the integer
    // progress.
    TrackPrefix(rareSkins, std::string(RareSkinKeyPrefix), std::string(RareSkinDateKeyPrefix));
    Dictionary<IntSaveStateValue>("AchievementsProgress");
    Property<StringSaveStateValue>("WeeklyMissions", "WeeklyMissions");
}

CharactersSaveStateDelegate::CharactersSaveStateDelegate() {
    Dictionary<IntSaveStateValue>("Levels");
    // The reference is held until the TrackPrefix call at the end, so that the card counts are
    // registered after the float levels.
    auto& cardCounts = Dictionary<IntSaveStateValue>("CardCounts");
    Property<StringSaveStateValue>("SelectedCharacter", "CharactersDataModel.SelectedCharacterId");
    Property<IntSaveStateValue>("DiscoveredPowers", "CharactersDataModel.DiscoveredPowersId");
    Property<IntSaveStateValue>("NewCharChestsOpened", "PowersChestController.NewCharChestsOpened");
    Property<StringSaveStateValue>("CachedChestJson", "PowersChestController.CachedChestJson");
    // A flag, but handled as an integer: its text is "0" or "1", not "true" or "false" as with
    // BoolSaveStateValue.
    Property<IntSaveStateValue>("TutorialAlreadySeenFlag", "cp_tuto_screen");
    auto& floatLevels = Dictionary<FloatSaveStateValue>("FloatLevels");
    // The float levels are tried first, so that a key lands in one dictionary only.
    TrackPrefix(floatLevels, "CharactersDataModel.CharacterFloatLevel_");
    TrackPrefix(cardCounts, "CharactersDataModel.CharacterCardCount_");
}

CurrencySaveStateDelegate::CurrencySaveStateDelegate() {
    // Amounts are carried as text, so they are copied without being parsed, and a reset deletes
    // the key instead of storing a zero.
    Property<StringSaveStateValue>("CoinsAmount", CurrencyKey(Currency::CO));
    Property<StringSaveStateValue>("GemsAmount", CurrencyKey(Currency::GE));
    Property<StringSaveStateValue>("XpAmount", CurrencyKey(Currency::XP));
    // Any of them opens the season, whatever the countries that it asks for.
    Property<StringSaveStateValue>("SeasonPointsAmount", CurrencyKey(Currency::PNT_CHPT_1));
}

EventsSaveStateDelegate::EventsSaveStateDelegate() {
    // The rank is text while the step is a whole number; a schema's value for the step has to
    // parse as an integer or it is not written.
    Property<StringSaveStateValue>("XPRoadCurrentRank", "Corvel.XPRoad.CurrentRank");
    Property<IntSaveStateValue>("XPRoadCurrentStep", "Corvel.XPRoad.CurrentStep");
    Property<IntSaveStateValue>("XPRoadFTUEComplete", "Corvel.XPRoad.FTUEComplete");
    Property<StringSaveStateValue>("XPRoadLastRankUpDateTime", "Corvel.XPRoad.LastRankUpDateTime");
    // The cached values describe what was last shown on a visit. They travel with the rank and
    // step so that a swapped state does not sit beside the cache of another one.
    Property<IntSaveStateValue>("XPRoadCachedStepOnHomeVisited", "Corvel.XPRoad.CachecdStep_OnHomeVisited");
    Property<IntSaveStateValue>("XPRoadCachedXpOnHomeVisited", "Corvel.XPRoad.CachedXp_OnHomeVisited");
    Property<FloatSaveStateValue>("XPRoadCachedStepProgressOnHomeVisited",
                                  "Corvel.XPRoad.CachedStepProgress_OnHomeVisited");
    Property<StringSaveStateValue>("XPRoadCachedRankOnXPRoadVisited", "Corvel.XPRoad.CachedRank_OnXPRoadVisited");
    Property<IntSaveStateValue>("XPRoadCachedXpOnXPRoadVisited", "Corvel.XPRoad.CachedXp_OnXPRoadVisited");
    Property<FloatSaveStateValue>("XPRoadCachedTotalProgressOnXPRoadVisited",
                                  "Corvel.XPRoad.CachedTotalProgress_OnXPRoadVisited");
    // One integer is kept per key, and the number of keys depends on the stored data, so they are
    // found by prefix. The reset behaviour is left at its default, which writes 0 and keeps the
    // keys.
    TrackPrefix(Dictionary<IntSaveStateValue>("XPRoadCompletedSteps"), "XPRoadStepData_");
}

FirstWeekSaveStateDelegate::FirstWeekSaveStateDelegate() {
    // These names end in "Key" but stand for the values; the storage keys are the second
    // arguments.
    Property<IntSaveStateValue>("CurrentStepKey", "FTUE.CurrentStep");
    Property<IntSaveStateValue>("LaunchedGamesKey", "FTUE.Games");
    Property<IntSaveStateValue>("EligibleKey", "FTUE.Eligible");
    Property<IntSaveStateValue>("EligibilityCheckedKey", "FTUE.EligibilityChecked");
    Property<IntSaveStateValue>("ExtraRewardKey", "FTUE.ExtraReward");
    Property<IntSaveStateValue>("HighlightKey", "FTUE.Highlight");
}

JourneySaveStateDelegate::JourneySaveStateDelegate() {
    // The whole model is one text under one key, copied without being parsed, so a schema has to
    // supply it complete.
    Property<StringSaveStateValue>("JourneyState", "JourneyDataModel");
}

MissionsV2SaveStateDelegate::MissionsV2SaveStateDelegate() {
    // AchievementsSaveStateDelegate uses this name too. They do not clash, because a backup groups
    // its values by delegate first.
    Property<StringSaveStateValue>("AchievementsProgress", "mv2_ach_prg");
}

MultiplayerSaveStateDelegate::MultiplayerSaveStateDelegate() {
    Property<StringSaveStateValue>("GamesPlayedWithFriends", "GamesPlayedWithFriends");
}

PlayerSaveStateDelegate::PlayerSaveStateDelegate() {
    // The storage key works out as "Quorvin_PlayerProfile_PLAYER_PREFS_PLAYER_NAME".
    Property<StringSaveStateValue>("PlayerName", ModelKey("PlayerProfile", "PLAYER_PREFS_PLAYER_NAME"));
}

RedeemableCodesSaveStateDelegate::RedeemableCodesSaveStateDelegate() {
    Property<StringSaveStateValue>("UsedCodes", "rdm_ued");
}

SkinsSaveStateDelegate::SkinsSaveStateDelegate() {
    auto& unlocked = Dictionary<BoolSaveStateValue>("UnlockedSkins");
    // Locked skins end up with no key after a reset, rather than a stored 0.
    unlocked.SetResetBehavior(DictionarySaveStateValueBase::ResetBehavior::DeleteKey);
    TrackPrefix(unlocked, "UNLOCKED_SKIN_");
    Property<StringSaveStateValue>("CurrentSkin", "CURRENT_SKIN");
}

StatisticsSaveStateDelegate::StatisticsSaveStateDelegate() {
    // This counter is kept in the engine's preferences and not through VandorStorage, hence its
    // own value type.
    Property<IntPreferencesSaveStateValue>("SessionCount", std::string(SessionCountKey));
    // Written out in full because ModelKey cannot produce it: that always starts with "Quorvin_".
    Property<IntSaveStateValue>("GameCount", "QuorvinTallix_GameCount");
    Property<IntSaveStateValue>("StatKills", ModelKey("Statistics", "TotalKills"));
    Property<IntSaveStateValue>("StatDeaths", ModelKey("Statistics", "TotalDeaths"));
    Property<IntSaveStateValue>("StatInstantWins", ModelKey("Statistics", "InstantWins"));
}

WorldLeagueSaveStateDelegate::WorldLeagueSaveStateDelegate() {
    Property<IntSaveStateValue>("Crowns", ModelKey("WorldLeague", "wl_crowns"));
    // Its key is used bare, whereas the crowns are stored under "Quorvin_WorldLeague_wl_crowns".
    Property<BoolSaveStateValue>("IntroSeen", "wl_revealed");
}

WorldSaveStateDelegate::WorldSaveStateDelegate() {
    // One text holds the model's state, and the entries below are stored beside it. A test
    // progression should set them together, so that the text and the separate counters describe
    // the same point in the game.
    Property<StringSaveStateValue>("WorldState", "WorldStateModel");
    Property<IntSaveStateValue>("CurrentCountryProgressInt", ModelKey("WorldV3", "CurrentCountryProgressInt"));
    Property<IntSaveStateValue>("QuestIndex", ModelKey("WorldV3", "QuestIndex"));
    Property<IntSaveStateValue>("TotalCountriesConqueredCount", ModelKey("WorldV3", "TotalCountriesConqueredCount"));
    Property<IntSaveStateValue>("CurrentCountryGamesStarted", ModelKey("WorldV3", "CurrentCountryGamesStarted"));
    Property<IntSaveStateValue>("WorldCompletedCount", ModelKey("WorldV3", "WorldCompletedCount"));
    // The name and the key differ here and on the next property. Schemas and backups use the
    // first, storage the second.
    Property<BoolSaveStateValue>("IsInWorldCompletedMode", ModelKey("WorldV3", "HasUserCompletedWorld"));
    Property<BoolSaveStateValue>("IsOverrideFillingCountryActive", ModelKey("WorldV3", "OverrideFillingCountryActive"));
    Property<FloatSaveStateValue>("WorldDominationProgress", ModelKey("WorldV3", "WorldDominationProgress"));
    Property<StringSaveStateValue>("CurrentCountryCode", ModelKey("WorldV3", "CurrentCountryCode"));
    Property<StringSaveStateValue>("LastFillingCountryCode", ModelKey("WorldV3", "LastFillingCountryCode"));
    Property<StringSaveStateValue>("OverrideFillingCountryTarget", ModelKey("WorldV3", "OverrideFillingCountryTarget"));
    // A 64-bit number stored as text, so a reset leaves "0" rather than removing the key.
    Property<LongSaveStateValue>("LastClaimDate", ModelKey("WorldV3", "LastClaimDate"));
}

} // namespace Corvel
